// After Find Next the main window is the active one again, so the match is drawn selected.
// Window activation needs a window system: tests/system/under_x.sh runs this on an X server.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "FindDialog.h"
#include "Unit1.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

using FindActivatesTheWindowTest = WindowTest;

// Pixels of the display drawn in the desktop's selection colour.
int selectionPixels(DisplayArea& display) {
    const QColor selection = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QImage shown = display.viewport()->grab().toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixelColor(x, y) == selection ? 1 : 0;
    }
    return count;
}

TEST_F(FindActivatesTheWindowTest, TheFoundTextIsDrawnSelected) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run on an X server (under_x.sh)";
    auto form = newForm();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 5000));
    form->commands().action(Command::Find1)->trigger();
    auto* dialog = form->findChild<FindDialog*>(QStringLiteral("FindDialog1"));
    ASSERT_NE(dialog, nullptr);
    // NOTE: QTest's wait for an active window counts a window whose transient child is active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 5000))
        << "the find dialog never became active";
    DisplayArea& display = form->display();
    EXPECT_EQ(selectionPixels(display), 0);

    dialog->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("the"));
    dialog->findChild<QPushButton*>(QStringLiteral("findNext"))->click();
    ASSERT_EQ(display.selectedPlainText().toLower(), "the");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form.get(); }, 2000));
    EXPECT_TRUE(display.hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectionPixels(display) > 0; }, 2000));
    EXPECT_TRUE(dialog->isVisible()) << "the find dialog stays open for the next search";
}

} // namespace
