// What the focused control still gets of a key once the window's key handler has seen it.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "Unit1.h"
#include "WindowMenu.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <array>
#include <gtest/gtest.h>
#include <vector>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

// The key presses other than a modifier alone that a widget itself receives, after every
// application filter.
class KeyLog : public QObject {
public:
    explicit KeyLog(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }
    std::vector<QKeyCombination> presses;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Alt && key->key() != Qt::Key_Shift)
            presses.push_back(key->keyCombination());
        return false;
    }
};

// The next widget from this one that Tab could reach, by Qt's own focus chain.
QWidget* nextTabStop(QWidget* from, bool forward) {
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            w->window() == from->window())
            return w;
    return from;
}

class FocusKeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = newShownForm({320, 240});
        panel = form->findChild<QWidget*>("bg");
        ASSERT_NE(panel, nullptr);
    }

    // A key pressed and released on this widget, through the window system's path: each
    // event goes to whatever has the focus at that moment.
    void tap(QWidget& on, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        on.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form->windowHandle(), key, modifiers);
        QApplication::processEvents();
    }

    std::array<int, 3> keySlots() { return form->reader().keyBuffer().contents(); }

    std::unique_ptr<TForm1> form;
    QWidget* panel = nullptr;
};

TEST_F(FocusKeysTest, TheDisplayMovesItsCaretSelectsAndScrollsWithTheArrows) {
    DisplayArea& display = form->display();
    form->commands().action(Command::All1)->trigger();
    QApplication::processEvents();
    ASSERT_EQ(display.textCursor().blockNumber(), 0);
    QScrollBar& scroll = *display.verticalScrollBar();
    ASSERT_EQ(scroll.value(), 0);
    ASSERT_GT(scroll.maximum(), 0);

    tap(display, Qt::Key_Down);
    EXPECT_EQ(keySlots(), (std::array<int, 3>{40, 0, 0})) << "the key handler sees the arrow first";
    EXPECT_GT(display.textCursor().position(), 0) << "and the display moves its caret";
    form->reader().keyBuffer().clear();

    // NOTE: pressed alone, Shift is a key of its own that takes the focus to the panel; the
    // chord is sent here as one event to see what the display makes of it.
    const int line = display.textCursor().position();
    for (int i = 0; i < 2; ++i) {
        display.setFocus(Qt::OtherFocusReason);
        quenmark::ui::testing::pressKey(*form, Qt::Key_Right, Qt::ShiftModifier);
    }
    EXPECT_EQ(display.textCursor().selectionStart(), line);
    EXPECT_EQ(display.textCursor().selectionEnd(), line + 2);

    for (int i = 0; i < 40; ++i)
        tap(display, Qt::Key_Down);
    EXPECT_GT(scroll.value(), 0) << "the caret going down scrolls the text";
    const int down = scroll.value();
    tap(display, Qt::Key_Up);
    for (int i = 0; i < 40; ++i)
        tap(display, Qt::Key_Up);
    EXPECT_LT(scroll.value(), down);
    EXPECT_EQ(display.textCursor().blockNumber(), 0);
}

// The key press itself reaches the control that has the focus once the key handler has run
// (the panel: the handler takes the focus there); a focused button would be pressed by Space.
TEST_F(FocusKeysTest, AnAltChordReachesTheKeyHandlerOnceAndThenTheFocusedControl) {
    KeyLog log(*panel);
    tap(form->display(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(keySlots(), (std::array<int, 3>{18, 'Q', 0})) << "Alt, then Alt+Q";
    EXPECT_EQ(log.presses, (std::vector{QKeyCombination(Qt::AltModifier, Qt::Key_Q)}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FocusKeysTest, AltSpaceIsSpaceForTheKeyHandlerThenOpensTheWindowMenuAndNothingElse) {
    KeyLog log(*panel);
    form->reader().setPosition({1, 4});
    tap(*panel, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(form->reader().position(), (reader::Position{1, 5}));
    EXPECT_EQ(keySlots(), (std::array<int, 3>{18, ' ', 0}));
    EXPECT_TRUE(log.presses.empty()) << "the focused control got Alt+Space";
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_EQ(popup, form->windowMenu().menu());
    EXPECT_EQ(popup->pos(), form->mapToGlobal(QPoint(0, 0)));
    popup->close();
}

TEST_F(FocusKeysTest, ArrowsOnThePanelMoveTheFocusBothWaysAndFillNoSlot) {
    // A third stop besides the panel and the display, so that back and on differ.
    form->findChild<QWidget*>("TBItem1")->setFocusPolicy(Qt::StrongFocus);
    const auto from = [&](Qt::Key key) {
        tap(*panel, key);
        return form->focusWidget();
    };
    QWidget* forward = from(Qt::Key_Right);
    QWidget* back = from(Qt::Key_Left);
    EXPECT_EQ(forward, nextTabStop(panel, true));
    EXPECT_EQ(back, nextTabStop(panel, false));
    EXPECT_NE(forward, back);
    EXPECT_EQ(from(Qt::Key_Down), forward);
    EXPECT_EQ(from(Qt::Key_Up), back);
    EXPECT_EQ(keySlots(), (std::array<int, 3>{}));
}

} // namespace
