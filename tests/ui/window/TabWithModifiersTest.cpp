// Tab and Shift+Tab move the focus; Tab held with Ctrl or Alt is a key like any other.
#include "Unit1.h"
#include "testing/WindowTest.h"

#include <QApplication>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

using TabWithModifiersTest = WindowTest;

TEST_F(TabWithModifiersTest, OnlyTabAndShiftTabMoveTheFocus) {
    // Pressed as a keyboard does: the modifiers go down first and are keys too. A third key
    // fills the key buffer, which then names no verse and starts empty again.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool movesFocus;
        std::array<int, 3> keyBuffer;
    } cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true, {}},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, true, {16, 0, 0}},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, false, {17, 9, 0}},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false, {}},
        {"Alt+Tab", Qt::Key_Tab, Qt::AltModifier, false, {18, 9, 0}},
        {"Alt+Shift+Tab", Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, false, {}},
    };
    auto form = newForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    auto* panel = form->findChild<QWidget*>("bg");
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setFocus();
        form->reader().keyBuffer().clear();
        QTest::keyClick(panel, c.key, c.modifiers);
        // As after any key the key handler sees, the panel has the focus.
        EXPECT_EQ(form->focusWidget() != panel, c.movesFocus);
        EXPECT_EQ(form->reader().keyBuffer().contents(), c.keyBuffer);
    }
}

} // namespace
