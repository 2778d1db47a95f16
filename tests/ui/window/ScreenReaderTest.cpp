// What a screen reader learns from the main window: clean names, each new text
// as a description change of the focused widget, and safe answers to stale offsets.
#include "BookText.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "FlashTimer.h"
#include "Unit1.h"
#include "testing/BookQtText.h"
#include "testing/WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVersionNumber>
#include <gtest/gtest.h>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

// Drives a shown and activated main window by key presses, timer signals and menu actions, and
// reads the outcome back through Qt's accessibility interfaces. The fixture makes a form for each
// test and lets its activation settle before the test body runs. The checks cover the description
// of whichever widget has the focus, the names of menu items and tool buttons, and the text
// interface of the display. That interface is compared with the display's own text, cursor and
// scroll bar, so both views of the same text have to agree.
class ScreenReaderTest : public WindowTest {
protected:
    // The window is activated and the events run before any test body, because toldAfter() reads
    // QApplication::focusWidget(), which is null while no widget has the focus.
    void SetUp() override {
        WindowTest::SetUp();
        form = newForm();
        form->show();
        form->activateWindow();
        QApplication::processEvents();
    }

    // What the focused widget describes once the step and the event loop have run.
    // NOTE: offscreen, Qt delivers no accessibility events; the AT-SPI test hears them.
    static QString toldAfter(const std::function<void()>& step) {
        step();
        QApplication::processEvents();
        // The focus is looked up after the step, not before, so a step that moved it would be
        // judged by the widget that has it now.
        return QApplication::focusWidget()->accessibleDescription();
    }

    static QString verse(int chapter, int verse) {
        return quenmark::testing::decodedLine(book::verseDisplayLine(chapter, verse));
    }

    std::unique_ptr<TForm1> form;
};

// The steps form a chain, each starting from the position the one before left. From {1, 4}, N
// gives verse 1,5 and the timer's tick 1,6, then Home goes back to 0,0. Reordering them changes
// the expected verses.
TEST_F(ScreenReaderTest, TheFocusedWidgetDescribesEachNewText) {
    auto* panel = form->findChild<QWidget*>("bg");
    ASSERT_EQ(QApplication::focusWidget(), panel);
    form->reader().setPosition({1, 4});
    const QString heading = quenmark::testing::decodedLine(book::wholeBookLines().front());
    const QString notes = quenmark::testing::decodedLine(book::commentaryLines().front());
    struct Step {
        const char* what;
        std::function<void()> run;
        QString told;
    };
    // Qt's bridge sends description changes without their text before 6.5: there, and only
    // there, a notification widget carries each text as well.
    const bool heraldNeeded = QLibraryInfo::version() < QVersionNumber(6, 5);
    // findChild() gives null when there is no such widget, so the assertion checks both
    // directions: the herald must exist below 6.5 and must be absent from 6.5 on.
    auto* herald = form->findChild<QWidget*>("ReadingHerald");
    ASSERT_EQ(herald != nullptr, heraldNeeded) << "Qt " << qVersion();
    for (const Step& step : {
             Step{"N", [&] { quenmark::ui::testing::pressKey(*form, Qt::Key_N); }, verse(1, 5)},
             Step{"flash tick",
                  [&] { emit form->findChild<FlashTimer*>(QStringLiteral("Timer1"))->timeout(); },
                  verse(1, 6)},
             Step{"Home", [&] { quenmark::ui::testing::pressKey(*form, Qt::Key_Home); },
                  verse(0, 0)},
             Step{"whole book", [&] { form->commands().action(Command::All1)->trigger(); },
                  heading},
             Step{"commentary", [&] { form->commands().action(Command::TheComment1)->trigger(); },
                  notes},
         }) {
        const QString told = toldAfter(step.run);
        // Only the beginning is compared, since a long text is told as its first line followed by
        // more, while the expected value holds just that line.
        EXPECT_TRUE(told.startsWith(step.told)) << step.what << ": " << told.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), panel) << step.what;
        if (herald) {
            QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(herald);
            EXPECT_EQ(notice->role(), QAccessible::Notification);
            // The herald has to carry exactly what the focused widget describes, including
            // whatever follows the first line of a long text.
            EXPECT_EQ(notice->text(QAccessible::Name), told) << step.what;
        }
    }
    // A long text is told by its first line and its length, not read out whole.
    EXPECT_LT(toldAfter([&] { form->commands().action(Command::All1)->trigger(); }).size(), 80);

    // Another widget with the focus borrows the text and gives its own back after.
    auto* button = form->findChild<QToolButton*>("TBItem1");
    button->setFocus();
    // The expected verse is one on from the 0,0 that Home reached; showing the whole book and the
    // commentary in between must not have moved the reading position.
    EXPECT_EQ(toldAfter([&] { button->click(); }), verse(0, 1));
    panel->setFocus();
    // No events are run after the focus moves, so the button's own empty description has to be
    // back as part of the focus change itself.
    EXPECT_TRUE(button->accessibleDescription().isEmpty());
}

TEST_F(ScreenReaderTest, EveryControlHasACleanName) {
    // Menu items are named without the shortcut, which shows in its own column.
    for (auto [command, spoken] : {std::pair{Command::Next1, "Next"},
                                   {Command::Save1, "Save"},
                                   {Command::Find1, "Find..."},
                                   {Command::Halvenor1, "Halvenor"}}) {
        const char* name = commandName(command);
        QAction* action = form->commands().action(command);
        // value(0) yields null for an empty list, and qobject_cast turns anything but a menu into
        // null, so one assertion covers both. The menu must be the first object the action was
        // added to.
        auto* menu = qobject_cast<QMenu*>(action->associatedObjects().value(0));
        ASSERT_NE(menu, nullptr) << name;
        // Qt's menu interface has one child for each action, separators included, so the action's
        // index in the menu is also its child index.
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu)->child(
            static_cast<int>(menu->actions().indexOf(action)));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text(QAccessible::Name), spoken) << name;
    }
    // Every button, the ones that bring back what a narrow window hides included.
    for (auto* bar : {form->findChild<QWidget*>("TBToolbar1"),
                      static_cast<QWidget*>(form->findChild<QToolBar*>("Toolbar"))})
        for (auto* button : bar->findChildren<QToolButton*>()) {
            // findChildren() searches all depths, so buttons that Qt itself puts into a tool bar,
            // such as its extension button, are checked too.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << button->objectName().toStdString();
        }
}

TEST_F(ScreenReaderTest, OffsetsFromAnOlderTextAreAnsweredWithoutWarnings) {
    // Static because a lambda passed as a message handler must be a plain function pointer and so
    // can't capture a local. It outlives the test, hence the clear().
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    form->commands().action(Command::All1)->trigger();
    form->display().setCaret(272);
    form->commands().action(Command::Next1)->trigger(); // a verse far shorter than the book
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(&form->display())->textInterface();
    ASSERT_NE(text, nullptr);
    const int count = text->characterCount();
    // The accessible text counts a line break as one character, so the two-character breaks of
    // plainText() are folded before comparing.
    EXPECT_EQ(text->text(0, count), form->display().plainText().replace("\r\n", "\n"));
    int start = 0;
    int end = 0;
    // These are the end of the text, where a cursor may stand but no character is, then one past
    // it, the caret position from the longer text, and a negative offset.
    for (int offset : {count, count + 1, 272, -5}) {
        // What these calls return is not looked at; they count only through the warnings they
        // might raise, which the list collects.
        text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        text->textAfterOffset(offset, QAccessible::WordBoundary, &start, &end);
        text->textBeforeOffset(offset, QAccessible::CharBoundary, &start, &end);
        text->characterRect(offset);
        text->attributes(offset, &start, &end);
        // QTextCursor warns about a position outside the document, so a stale offset has to be
        // dealt with before it gets there. Either way the cursor must stay within 0 to count.
        text->setCursorPosition(offset);
        EXPECT_GE(text->cursorPosition(), 0) << offset;
        EXPECT_LE(text->cursorPosition(), count) << offset;
        text->setSelection(0, 0, offset);
        text->scrollToSubstring(offset, offset + 3);
    }
    // The earlier handler goes back before the check, so that later messages take their usual way
    // again.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

// The window is kept small so that the whole book can't fit, which the scrolling half of the test
// depends on.
TEST_F(ScreenReaderTest, TheDisplaysTextCountsFromItsFirstCharacterSelectsAndScrolls) {
    form->resize(300, 200);
    form->commands().action(Command::All1)->trigger();
    QApplication::processEvents();
    QTextEdit& display = form->display();
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(&display)->textInterface();
    ASSERT_NE(text, nullptr);
    // The end offset is exclusive: {3, 9} stands for the six characters from index 3 to index 8,
    // hence mid(3, 6).
    const QString all = display.toPlainText();
    for (auto [start, end] : {std::pair{0, 6}, {3, 9}, {100, 140}})
        EXPECT_EQ(text->text(start, end), all.mid(start, end - start)) << start;

    text->setSelection(0, 3, 9);
    EXPECT_EQ(display.textCursor().selectionStart(), 3);
    EXPECT_EQ(display.textCursor().selectionEnd(), 9);
    // Starting from -1 makes a selection() call that writes nothing fail the comparison.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 9));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_FALSE(display.textCursor().hasSelection());
    EXPECT_EQ(text->selectionCount(), 0);

    ASSERT_EQ(display.verticalScrollBar()->value(), 0);
    // Uses a cursor of its own, so asking doesn't move the display's caret or scroll it.
    // cursorRect() is in viewport coordinates and is compared with the viewport's rectangle
    // directly.
    const auto shown = [&](int offset) {
        QTextCursor at(display.document());
        at.setPosition(offset);
        return display.viewport()->rect().contains(display.cursorRect(at));
    };
    const int far = static_cast<int>(all.size()) / 2;
    // Without this the scroll check below would prove nothing, as the middle of the text might be
    // in view already.
    ASSERT_FALSE(shown(far));
    text->scrollToSubstring(far, far + 5);
    EXPECT_TRUE(shown(far));
    // Going back to the start tries the upward direction as well.
    text->scrollToSubstring(0, 5);
    EXPECT_TRUE(shown(0));
}

} // namespace
