// The main window driven by object names, with the dialogs answered by a fake.
#include "BookText.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "FlashTimer.h"
#include "Settings.h"
#include "ShortcutMenu.h"
#include "Unit1.h"
#include "WindowMenu.h"
#include "WrappingMenuBar.h"
#include "testing/BookQtText.h"
#include "testing/DialogAnswerer.h"
#include "testing/WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <climits>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

// Starts the main window on the test's own settings file and drives it through actions, buttons
// and key presses. Destroying a form writes its settings, so tests that look at the file let go of
// the form first.
class MainWindowTest : public WindowTest {
protected:
    // The verse on display is still the one drawn at start-up; the seed fixes only the draws that
    // come after.
    std::unique_ptr<TForm1> makeForm(std::uint32_t seed = 7) {
        auto form = newForm();
        // Start-up drew one verse already; reseeding here gives tests a known sequence.
        form->reader().random().seed(seed);
        return form;
    }

    static void press(TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                      bool autoRepeat = false) {
        quenmark::ui::testing::pressKey(form, key, modifiers, {}, autoRepeat);
    }

    // Counted from the book itself, so the tests hold no number that an edit of the text would
    // break. The type matches QString::count.
    static qsizetype wholeBookLineCount() {
        return static_cast<qsizetype>(book::wholeBookLines().size());
    }
    static std::string shown(TForm1& form) { return form.display().plainText().toStdString(); }
    // The decoded line without a line break; the display adds "\r\n" after it.
    static std::string verseText(int chapter, int verse) {
        return quenmark::testing::decodedLine(book::verseDisplayLine(chapter, verse)).toStdString();
    }
};

} // namespace

TEST_F(MainWindowTest, BuildsTheNamedPartsWithTheirCaptions) {
    auto form = makeForm();
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), "Orvane [Tessarine]");
    for (const char* name :
         {"TBDock1", "TBToolbar1", "Toolbar", "TBDock2", "TBDock3", "TBDock4", "bg", "main",
          "StatusBar1", "Panel1", "PopupMenu1", "Timer1", "ch1", "ch2", "ch3", "comment"})
        EXPECT_NE(form->findChild<QObject*>(name), nullptr) << name;
    struct Item {
        Command command;
        const char* text;
        const char* shortcut; // shown in the menu's shortcut column
    };
    for (const Item& item :
         {Item{Command::Save1, "&Save", "Ctrl+S"}, Item{Command::Next1, "&Next", "N"},
          Item{Command::Print1, "&Print...", ""}, Item{Command::Halvenor1, "Halvenor", ""},
          Item{Command::Find1, "&Find...", "Ctrl+F"}}) {
        QAction* action = form->commands().action(item.command);
        ASSERT_NE(action, nullptr) << commandName(item.command);
        EXPECT_EQ(action->text(), item.text);
        // The shortcut is kept as a property for the menu to show, while the action's own shortcut
        // stays empty: the form routes the keys itself, and Qt would otherwise act on them as
        // well.
        EXPECT_EQ(action->property(kShownShortcut).toString(), item.shortcut);
        EXPECT_TRUE(action->shortcut().isEmpty()) << commandName(item.command);
    }
    auto* quorvel = form->findChild<QMenu*>("Quorvel1");
    ASSERT_NE(quorvel, nullptr);
    EXPECT_EQ(quorvel->title(), "&Online resouces...");
    // The display's context menu ends with the window menu's "Show Menu".
    auto* popup = form->findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(popup, nullptr);
    QStringList popupItems;
    // Separators carry no name worth comparing, so they stand as "-".
    for (QAction* item : popup->actions())
        popupItems << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    EXPECT_EQ(popupItems, (QStringList{"Selectall2", "Copy2", "-", "ShowMenu"}));

    // A screen reader names every picture button by its hint, and the display by its role.
    for (auto [name, spoken] : {std::pair{"TBItem2", "Prev"},
                                {"TBItem1", "Next"},
                                {"TBItem4", "Select"},
                                {"TBItem3", "Random"},
                                {"TBItem5", "Flash"},
                                {"main", "Verse text"}}) {
        auto* widget = form->findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->text(QAccessible::Name), spoken) << name;
    }

    auto* next = form->findChild<QToolButton*>("TBItem1");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->toolTip(), "Next");
    EXPECT_EQ(next->accessibleName(), "Next");
    EXPECT_FALSE(next->icon().isNull());
}

// A button shares its menu item's handler; clicking it does what the item does.
TEST_F(MainWindowTest, EachButtonDoesWhatItsVerseItemDoes) {
    auto form = makeForm();
    struct Case {
        const char* button;
        const char* answer; // for the dialog the command asks, or null
        reader::Position expected;
    };
    for (const Case& c : {Case{"TBItem1", nullptr, {1, 5}}, Case{"TBItem2", nullptr, {1, 3}},
                          Case{"TBItem4", "iii,4", {2, 3}}}) {
        // Each case starts from the same verse. Positions count from 0 and the text typed from 1,
        // so "iii,4" is {2, 3}.
        form->reader().setPosition({1, 4});
        if (c.answer)
            dialogs.lineAnswers.push_back(std::string(c.answer));
        auto* button = form->findChild<QToolButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        EXPECT_EQ(form->reader().position(), c.expected) << c.button;
    }
    // Flash mode has to be on first, or the check after the Random click would prove nothing.
    dialogs.lineAnswers.push_back(std::string("1"));
    form->findChild<QToolButton*>("TBItem5")->click();
    EXPECT_TRUE(form->reader().flashOn());
    const auto before = form->reader().position();
    form->findChild<QToolButton*>("TBItem3")->click();
    EXPECT_FALSE(form->reader().flashOn()); // Random stops flash mode, as its item does
    EXPECT_NE(form->reader().position(), before);
}

TEST_F(MainWindowTest, FirstRunShowsARandomVerseWithTheDefaultLook) {
    auto form = makeForm();
    const auto values = form->collectSettings();
    EXPECT_EQ(values.color, 0u);
    EXPECT_EQ(values.fontColor, 255u);
    EXPECT_EQ(values.fontName, "Arial");
    EXPECT_EQ(values.fontSize, 16);
    EXPECT_TRUE(values.stayOnTop);
    EXPECT_TRUE(values.toolBar);
    EXPECT_TRUE(values.statusBar);
    EXPECT_EQ(form->size(), QSize(200, 200));
    EXPECT_EQ(form->pos(), QPoint(2, 2));
    // Shown, the wrapped menu bar makes the window no taller.
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(200, 200));
    EXPECT_EQ(form->display().caret(), 0);
    EXPECT_EQ(form->reader().keyBuffer().contents(), (std::array<int, 3>{}));
    const auto position = form->reader().position();
    // The expected text is built from the position the form reports, so the check holds for
    // whatever verse was drawn.
    EXPECT_EQ(shown(*form), verseText(position.chapter, position.verse) + "\r\n");
}

TEST_F(MainWindowTest, StartUpDrawsTheVerseFromTheSeededGenerator) {
    // Seeding with a fixed clock value: the first verse follows the generator exactly.
    TForm1 form(quenmark::ui::testing::testOptions(settingsFile, dialogs)); // as if seeded with 1
    // Worked out by hand: the draws 130 and 10982, chapter 130 % 3, verse 10982 % its verses.
    EXPECT_EQ(form.reader().position(), (reader::Position{1, 10982 % book::verseCount(1)}));
}

TEST_F(MainWindowTest, StartUpOpensOnAnotherVerseInAnotherSecond) {
    // Seeded from the clock: starts in three different seconds do not all open on one verse.
    std::set<std::pair<int, int>> opened;
    std::time_t last = 0;
    for (int start = 0; start < 3; ++start) {
        // Waits for a second that differs from the last start; the first pass goes straight on,
        // since `last` is 0.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::time(nullptr) != last; }, 5000));
        last = std::time(nullptr);
        auto options = quenmark::ui::testing::testOptions(settingsFile, dialogs);
        options.seedFromClock = true;
        TForm1 form(options);
        opened.emplace(form.reader().position().chapter, form.reader().position().verse);
    }
    // Two different seconds may draw the same verse by chance, so only three alike count as a
    // failure.
    EXPECT_GT(opened.size(), 1u) << "every start opened on the same verse";
}

TEST_F(MainWindowTest, RoutesKeysToShortcutsOrTheKeyBuffer) {
    auto form = makeForm();
    auto& reader = form->reader();
    // The steps below build on each other: every position expected follows from the one before,
    // and the buffer is emptied where a leftover key would spoil the next sequence.
    reader.setPosition({0, 0});

    press(*form, Qt::Key_N); // shortcut: never reaches the key buffer
    EXPECT_EQ(reader.position(), (reader::Position{0, 1}));
    EXPECT_EQ(reader.keyBuffer().contents(), (std::array<int, 3>{}));

    press(*form, Qt::Key_N, Qt::ShiftModifier); // no shortcut: the key buffer gets N
    EXPECT_EQ(reader.position(), (reader::Position{0, 1}));
    // The buffer holds virtual key codes in order of arrival: 78 is N, and 35 further down is End.
    EXPECT_EQ(reader.keyBuffer().contents(), (std::array<int, 3>{78, 0, 0}));
    reader.keyBuffer().clear();

    press(*form, Qt::Key_N, {}, true); // auto-repeat clicks again
    press(*form, Qt::Key_N, {}, true);
    EXPECT_EQ(reader.position(), (reader::Position{0, 3}));

    press(*form, Qt::Key_P);
    EXPECT_EQ(reader.position(), (reader::Position{0, 2}));
    // End has its effect and is recorded too, unlike a shortcut.
    press(*form, Qt::Key_End);
    EXPECT_EQ(reader.position(), (reader::Position{2, 74}));
    EXPECT_EQ(reader.keyBuffer().contents(), (std::array<int, 3>{35, 0, 0}));
    reader.keyBuffer().clear();

    // The third key completes the buffer and is decoded at once: 2 is the chapter and 05 the
    // verse, so II,5, or {1, 4} counted from 0. The 0 comes from the keypad and must read like the
    // one on the main keys.
    for (Qt::Key key : {Qt::Key_2, Qt::Key_0, Qt::Key_5})
        press(*form, key, key == Qt::Key_0 ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(reader.position(), (reader::Position{1, 4}));
    EXPECT_EQ(shown(*form).substr(0, 6), "II,5. ");

    // The buffer is empty again after the verse number, so Home, Space and Return are its three
    // keys. Home goes to the first verse and the other two each advance by one.
    press(*form, Qt::Key_Home);
    press(*form, Qt::Key_Space);
    EXPECT_EQ(reader.position(), (reader::Position{0, 1}));
    press(*form, Qt::Key_Return); // advances, and as the third key decodes to nothing
    EXPECT_EQ(reader.position(), (reader::Position{0, 2}));
    EXPECT_EQ(reader.keyBuffer().contents(), (std::array<int, 3>{}));
}

TEST_F(MainWindowTest, CtrlReachesTheKeyBufferBeforeTheShortcutRuns) {
    auto form = makeForm();
    std::vector<std::array<int, 3>> buffersAtSave;
    // The fake reports each call as it is made, which lets the test see the buffer at the moment
    // the command runs.
    dialogs.onCall = [&](const char* call) {
        if (std::string(call) == "chooseSaveFile")
            buffersAtSave.push_back(form->reader().keyBuffer().contents());
    };
    press(*form, Qt::Key_Control, Qt::ControlModifier);
    press(*form, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(buffersAtSave.size(), 1u);
    // 17 is the Ctrl key, pressed before S; the S itself was taken as a shortcut and left no
    // trace.
    EXPECT_EQ(buffersAtSave[0], (std::array<int, 3>{17, 0, 0}));
}

TEST_F(MainWindowTest, ShortcutsWorkWithTheMenuBarHidden) {
    auto form = makeForm();
    form->commands().action(Command::HideMenu)->trigger();
    EXPECT_TRUE(form->findChild<QWidget*>("TBToolbar1")->isHidden());
    // The last entry of the window menu is "Show Menu", whose check mark follows the bar.
    EXPECT_FALSE(form->windowMenu().menu()->actions().last()->isChecked());

    form->reader().setPosition({1, 0});
    press(*form, Qt::Key_N);
    EXPECT_EQ(form->reader().position(), (reader::Position{1, 1}));
    // Queued before the key, because the command asks for the verse while it runs.
    dialogs.lineAnswers.push_back(std::string("iii,4"));
    press(*form, Qt::Key_S);
    EXPECT_EQ(form->reader().position(), (reader::Position{2, 3}));
    press(*form, Qt::Key_A);
    // Each line of the whole book ends in "\r\n", so counting these counts the lines.
    EXPECT_EQ(form->display().plainText().count(QStringLiteral("\r\n")), wholeBookLineCount());

    // "Show Menu" brings the bar back and checks itself again.
    EXPECT_TRUE(form->windowMenu().systemCommand(kShowMenuCommand));
    EXPECT_FALSE(form->findChild<QWidget*>("TBToolbar1")->isHidden());
    EXPECT_FALSE(form->commands().action(Command::HideMenu)->isChecked());
    auto* showMenu = form->findChild<QAction*>("ShowMenu");
    ASSERT_NE(showMenu, nullptr);
    EXPECT_TRUE(showMenu->isChecked());
    // A command number the window menu does not know is reported as not handled.
    EXPECT_FALSE(form->windowMenu().systemCommand(999));
}

TEST_F(MainWindowTest, FlashRunsFromTheWindowTimerAndStopsOnNext) {
    auto form = makeForm();
    auto* timer = form->findChild<FlashTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    dialogs.lineAnswers.push_back(std::string("1"));
    press(*form, Qt::Key_F);
    ASSERT_EQ(dialogs.lineCalls.size(), 1u);
    EXPECT_EQ(dialogs.lineCalls[0].caption, "Flash interval");
    EXPECT_TRUE(timer->isActive());
    const auto before = form->reader().position();
    // The first tick comes after the timer's first 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->reader().position() != before; }, 10000));
    // Once a verse has been flashed, the wait follows the length of its text; with the answer 1
    // the two numbers are equal.
    EXPECT_EQ(timer->interval(), static_cast<std::uint32_t>(form->display().textLength()));
    // Space, which also advances, leaves flash mode running; N ends it.
    press(*form, Qt::Key_Space);
    EXPECT_TRUE(timer->isActive());
    press(*form, Qt::Key_N);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowTest, ExitWritesTheSettingsAndASecondStartShowsThem) {
    {
        // The block ends the form's life before the file is read, since the settings are written
        // when the form is destroyed.
        auto form = makeForm();
        form->display().setBackgroundColor(0x00336699);
        form->commands().action(Command::Toolbar1)->trigger();
        EXPECT_TRUE(form->findChild<QToolBar*>("Toolbar")->isHidden());
        form->move(40, 50);
        form->resize(320, 240);
    }
    const std::string text = savedSettings();
    // 0x00336699 as a decimal number: 51 * 65536 + 102 * 256 + 153 = 3368601.
    EXPECT_NE(text.find("Color=3368601"), std::string::npos) << text;
    EXPECT_NE(text.find("Tool Bar=0"), std::string::npos) << text;

    auto again = makeForm();
    const auto values = again->collectSettings();
    EXPECT_EQ(values.color, 0x00336699u);
    EXPECT_FALSE(values.toolBar);
    EXPECT_TRUE(again->findChild<QToolBar*>("Toolbar")->isHidden());
    EXPECT_EQ(values.window, (settings::WindowRect{40, 50, 320, 240}));
}

TEST_F(MainWindowTest, AStoredLookIsAppliedBoldAndItalicLast) {
    // The size and the empty face come together with bold and italic, so a step that rebuilt the
    // font after the style was set would lose the style and be noticed here.
    storeSettings("Bold=1\nItalic=1\nFont Name=\nFont Size=24\n"
                  "Stay on Top=0\nStatus Bar=0\nLeft=-5000\nTop=-5000\n");
    auto form = makeForm();
    const QFont font = form->display().displayFont();
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.family(), "Arial") << "an empty face keeps the face";
    EXPECT_EQ(form->collectSettings().fontSize, 24);
    EXPECT_FALSE(form->staysOnTop());
    EXPECT_FALSE(form->commands().action(Command::Stayontop1)->isChecked());
    EXPECT_TRUE(form->findChild<QStatusBar*>("StatusBar1")->isHidden());
    EXPECT_EQ(form->pos(), QPoint(-5000, -5000)) << "a place off every screen is kept";
}

TEST_F(MainWindowTest, FontSizesFollowTheHeightFormulaAtTheEdges) {
    constexpr int kDefault = 0; // drawn at the application font's size
    struct Case {
        const char* size;
        int drawnPixels; // character height, or kDefault
        int cellPixels;  // for a positive height: the face's cell height instead
        int readBack;
    };
    // At 96 dpi a size is multiplied by 96 / 72: 16 gives 21.33, so 21, and 1 gives 1.33, so 1.
    // 1610612736 gives 2147483648, one more than an int holds, and is drawn at INT_MAX.
    const Case cases[] = {
        {"16", 21, 0, 16},
        {"1", 1, 0, 1},
        {"100000", 133333, 0, 100000},
        {"0", kDefault, 0, 0},
        {"-16", 0, 21, -16},
        {"-1", 0, 1, -1},
        {"1610612736", INT_MAX, 0, 1610612736},
        // Beyond the heights an int holds, the size given is still the size kept.
        {"2147483647", INT_MAX, 0, 2147483647},
        {"-2147483648", 0, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        storeSettings(std::string("Font Size=") + c.size + "\n");
        auto form = makeForm();
        // The pixel numbers above are worked out for this resolution.
        ASSERT_EQ(form->screenDpi(), 96);
        const QFont font = form->display().displayFont();
        if (c.cellPixels != 0) {
            // For the huge cell the metrics are not compared; it is enough that the font has some
            // pixel size.
            if (c.cellPixels < 1000) {
                EXPECT_NEAR(QFontMetricsF(font).height(), c.cellPixels, 1.0);
            }
            EXPECT_GT(font.pixelSize(), 0);
        } else if (c.drawnPixels == kDefault) {
            // The unit of the application font is left open, so both fonts are resolved to points
            // before they are compared.
            EXPECT_EQ(QFontInfo(font).pointSize(), QFontInfo(QApplication::font()).pointSize());
        } else {
            EXPECT_EQ(font.pixelSize(), c.drawnPixels);
        }
        EXPECT_EQ(form->collectSettings().fontSize, c.readBack);
    }
}

TEST_F(MainWindowTest, ASizePastTheDesktopIsBoundedToItAndThePlaceIsKept) {
    // The frame of the offscreen platform's windows.
    const QSize frame = [this] {
        // How thick the frame is shows only once a window is up, so a trial window is opened and
        // measured. The settings it writes on closing are replaced by each case's own.
        auto form = makeForm();
        form->show();
        return form->frameGeometry().size() - form->size();
    }();
    // The bound is on the window without its frame, so the largest outer size is the desktop plus
    // the frame. Each side is bounded by itself: in the second case the width of 300 stays while
    // the height is cut.
    const QSize largest = QGuiApplication::primaryScreen()->virtualSize() + frame;
    struct Case {
        const char* settings;
        QSize expected;
    };
    const Case cases[] = {
        {"Width=100000\nHeight=100000\nLeft=30000\nTop=-30000\n", largest},
        {"Width=300\nHeight=2147483647\nLeft=30000\nTop=-30000\n", {300, largest.height()}},
        {"Width=300\nHeight=250\nLeft=30000\nTop=-30000\n", {300, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        storeSettings(c.settings);
        {
            // Destroyed at the end of the block, which writes the settings read below.
            auto form = makeForm();
            form->show();
            // The window fits its frame once the window manager has added it.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return form->frameGeometry().size() == c.expected; }, 10000))
                << form->frameGeometry().width() << "x" << form->frameGeometry().height();
        }
        const settings::Settings saved = settings::loadSettings(settingsFile);
        // The sizes stored are those of the whole window, frame included.
        EXPECT_EQ(QSize(saved.window.width, saved.window.height), c.expected);
        // NOTE: the offscreen platform moves a window as tall as the desktop down by its frame.
        EXPECT_EQ(saved.window.left, 30000) << "a place off every screen is kept";
        EXPECT_NEAR(saved.window.top, -30000, frame.height());
    }
}

TEST_F(MainWindowTest, ARefusedSettingsWriteLandsInTheErrorBox) {
    // A path under a regular file cannot be created, even by root.
    const auto blocker = std::filesystem::path(dir.path().toStdString()) / "file";
    // The stream is a temporary, so the file is written and closed by the end of the statement.
    // The settings path then lies beneath it, as if it were a folder.
    std::ofstream(blocker) << "x";
    settingsFile = blocker / "Quenmark.ini";
    // Start-up has to cope with a path that cannot be read; the write then fails as the form is
    // destroyed here.
    makeForm().reset();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].toStdString(), "Unable to write to " + settingsFile.string() + ".");
}

TEST_F(MainWindowTest, NoShortcutWhileAModalDialogIsOpen) {
    auto form = makeForm();
    form->reader().setPosition({0, 0});
    QDialog modal(form.get());
    ui::testing::DialogAnswerer answerer;
    // Runs inside the dialog's own event loop, after exec() has opened it. It must reject the
    // dialog, or exec() would not return.
    answerer.whenOpen<QDialog>([&](QDialog& open) {
        EXPECT_EQ(&open, &modal);
        // One key is a shortcut and the other goes to the buffer, so both routes are tried.
        press(*form, Qt::Key_N);
        press(*form, Qt::Key_Home);
        open.reject();
    });
    modal.exec();
    EXPECT_EQ(form->reader().position(), (reader::Position{0, 0}));
    EXPECT_EQ(form->reader().keyBuffer().contents(), (std::array<int, 3>{}));
    // The same key works once the dialog has gone, so it was the dialog that held it back.
    press(*form, Qt::Key_N);
    EXPECT_EQ(form->reader().position(), (reader::Position{0, 1}));
}

TEST_F(MainWindowTest, TabMovesTheFocusWithoutReachingTheKeyBuffer) {
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // A known starting point, so that a move of the focus can be seen.
    form->findChild<QWidget*>("bg")->setFocus();
    QWidget* before = form->focusWidget();
    press(*form, Qt::Key_Tab);
    EXPECT_NE(form->focusWidget(), before);
    EXPECT_EQ(form->reader().keyBuffer().contents(), (std::array<int, 3>{}));
    press(*form, Qt::Key_5);
    EXPECT_EQ(form->focusWidget()->objectName(), "bg") << "a key gives the focus to the panel";
    // 53 is the key code of 5, and it is the first entry: the Tab left none behind.
    EXPECT_EQ(form->reader().keyBuffer().contents(), (std::array<int, 3>{53, 0, 0}));
}

TEST_F(MainWindowTest, TheMenuBarWrapsItsTitlesAndPushesTheRestDown) {
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto& bar = form->menuBarWidget();
    auto* panel = form->findChild<QWidget*>("bg");
    struct Case {
        int width;
        int minRows;
        int maxRows;
    };
    std::map<int, int> panelTop;
    // 800 pixels hold all titles in one row and 200 need two. At 120 the number may vary, hence
    // the range.
    for (const Case& c : {Case{800, 1, 1}, Case{200, 2, 2}, Case{120, 3, 6}}) {
        form->resize(c.width, 300);
        QCoreApplication::processEvents();
        // Titles in one row share their top edge, so the number of different tops is the number of
        // rows.
        std::set<int> rows;
        for (int i = 0; i < bar.count(); ++i) {
            const QRect place = bar.title(i)->geometry();
            EXPECT_TRUE(bar.title(i)->isVisible()) << c.width << " " << i;
            EXPECT_TRUE(bar.rect().contains(place.topLeft())) << c.width << " " << i;
            EXPECT_TRUE(bar.rect().contains(place.bottomLeft())) << c.width << " " << i;
            rows.insert(place.top());
        }
        EXPECT_GE(static_cast<int>(rows.size()), c.minRows) << c.width;
        EXPECT_LE(static_cast<int>(rows.size()), c.maxRows) << c.width;
        // The bar is as high as its rows, and the button bar and the panel sit below them.
        EXPECT_GE(
            form->findChild<QWidget*>("Toolbar")->mapTo(form.get(), QPoint()).y(),
            bar.mapTo(form.get(), QPoint(0, bar.title(bar.count() - 1)->geometry().bottom())).y())
            << c.width;
        // Measured in the form's coordinates, so the positions at different widths can be
        // compared: more rows must push the panel further down.
        panelTop[c.width] = panel->mapTo(form.get(), QPoint()).y();
    }
    EXPECT_LT(panelTop[800], panelTop[200]);
    EXPECT_LT(panelTop[200], panelTop[120]);

    // Assistive technology sees a menu bar of menu items, each holding its menu.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::MenuBar);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Menu bar");
    QStringList names;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* item = accessible->child(i);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_TRUE(item->state().hasPopup);
        // Has to hold before child(0) is used.
        ASSERT_EQ(item->childCount(), 1);
        EXPECT_EQ(item->child(0)->role(), QAccessible::PopupMenu);
        names << item->text(QAccessible::Name);
    }
    // The spoken names are free of the ampersand that marks an underlined letter.
    EXPECT_EQ(names, (QStringList{"File", "Edit", "Search", "Verse", "Options", "Help"}));
}

TEST_F(MainWindowTest, TheMouseOpensAndClosesEachMenuAtEveryWidth) {
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    auto& bar = form->menuBarWidget();
    const QStringList menus{"File1", "Edit1", "Search1", "Verse1", "Options1", "Help1"};
    // The loops below index `menus` by title, so the counts must agree.
    ASSERT_EQ(bar.count(), menus.size());
    auto openTitle = [&]() -> QString {
        return bar.openMenu() ? bar.openMenu()->objectName() : QString();
    };
    // Through the window, as the window system delivers a click: an open menu sees it first.
    auto click = [&](int index) {
        const MenuTitle& title = *bar.title(index);
        // The click is aimed at the native window, so the middle of the title is mapped to the
        // form's coordinates first.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          title.mapTo(form.get(), title.rect().center()));
        QCoreApplication::processEvents();
    };
    for (const int width : {800, 200, 120}) {
        SCOPED_TRACE(width);
        form->resize(width, 300);
        QCoreApplication::processEvents();
        // Titles read in order, row by row, none over another.
        for (int i = 1; i < bar.count(); ++i) {
            const QRect before = bar.title(i - 1)->geometry();
            const QRect place = bar.title(i)->geometry();
            EXPECT_TRUE(place.top() > before.bottom() ||
                        (place.top() == before.top() && place.left() > before.right()))
                << i;
            // Compares with every earlier title, not just the one before, because a title may also
            // run into the row above.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(place.intersects(bar.title(j)->geometry())) << i << " " << j;
        }
        for (int i = 0; i < bar.count(); ++i) {
            click(i);
            EXPECT_EQ(openTitle(), menus[i]) << "a click on a title opens its menu";
            EXPECT_TRUE(bar.openMenu() && bar.openMenu()->isVisible()) << i;
            // An open menu sees the mouse press first and closes on it; the title must not take
            // the same click as a request to open it again.
            click(i);
            EXPECT_EQ(openTitle(), "") << "a click on the open menu's title closes it";
        }
    }
}

TEST_F(MainWindowTest, TheKeyboardWorksTheMenuBarAndShowsWhereItIs) {
    auto form = makeForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
    form->resize(200, 300);
    auto& bar = form->menuBarWidget();
    auto* panel = form->findChild<QWidget*>("bg");
    panel->setFocus();
    const auto position = form->reader().position();

    // Keys go where the window system sends them: the open menu, else the focus widget.
    auto send = [&](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                          : form->focusWidget()             ? form->focusWidget()
                                                            : form.get();
        // A press with no menu open goes through the helper the other tests use. Releases, and
        // keys meant for an open menu, are sent straight to the target.
        if (type == QEvent::KeyPress && !QApplication::activePopupWidget()) {
            quenmark::ui::testing::pressKey(*form, key, modifiers);
        } else {
            // Letters carry their lower-case character as text, as they would without Shift; the
            // other keys carry none.
            const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
            QKeyEvent event(type, key, modifiers,
                            letter ? QString(QChar(key).toLower()) : QString());
            QApplication::sendEvent(target, &event);
        }
        QCoreApplication::processEvents();
    };
    auto tap = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        send(QEvent::KeyPress, key, modifiers);
        // When Alt comes up it is no longer held, so its release carries no modifier.
        send(QEvent::KeyRelease, key, key == Qt::Key_Alt ? Qt::NoModifier : modifiers);
    };
    auto openTitle = [&]() -> QString {
        return bar.openMenu() ? bar.openMenu()->objectName() : QString();
    };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int highlighted; // -1: nothing highlighted
        const char* open;
    };
    // Each step starts from the state the last one left, so the order matters. The titles are
    // numbered 0 to 5; Left from 0 goes round to 5.
    const Step steps[] = {
        {Qt::Key_Alt, Qt::AltModifier, 0, ""}, // Alt tap: "File" highlighted
        {Qt::Key_Left, {}, 5, ""},             // round to "Help"
        {Qt::Key_Right, {}, 0, ""},
        {Qt::Key_Right, {}, 1, ""},
        {Qt::Key_Down, {}, 1, "Edit1"},
        {Qt::Key_Right, {}, 2, "Search1"}, // inside a menu: on to the next one
        {Qt::Key_Left, {}, 1, "Edit1"},
        {Qt::Key_Escape, {}, 1, ""}, // the menu closes, its title stays highlighted
        {Qt::Key_Escape, {}, -1, ""},
        {Qt::Key_F10, {}, 0, ""},
        {Qt::Key_Return, {}, 0, "File1"},
        {Qt::Key_Escape, {}, 0, ""},
        {Qt::Key_V, {}, 3, "Verse1"}, // a letter opens the menu it underlines
        {Qt::Key_Escape, {}, 3, ""},
        {Qt::Key_Alt, Qt::AltModifier, -1, ""}, // a second Alt tap leaves
        {Qt::Key_O, Qt::AltModifier, 4, "Options1"},
        {Qt::Key_Right, {}, 4, "Options1"}, // Right on "Color" opens that submenu
        {Qt::Key_Left, {}, 4, "Options1"},  // and Left closes it again
        {Qt::Key_Escape, {}, 4, ""},
        {Qt::Key_Escape, {}, -1, ""},
    };
    for (const Step& step : steps) {
        tap(step.key, step.modifiers);
        EXPECT_EQ(bar.highlighted(), step.highlighted) << step.key;
        EXPECT_EQ(openTitle(), step.open) << step.key;
        // With a title highlighted and no menu open, the title itself must hold the focus.
        if (step.highlighted >= 0 && !*step.open) {
            EXPECT_EQ(form->focusWidget(), bar.title(step.highlighted)) << step.key;
        }
    }
    // Leaving the bar by Escape gives back the focus taken from the panel at the start.
    EXPECT_EQ(form->focusWidget(), panel) << "the keyboard goes back where it was";
    EXPECT_EQ(form->reader().position(), position) << "the menu took every key";

    // A plain letter inside an open menu chooses its item.
    tap(Qt::Key_V, Qt::AltModifier);
    ASSERT_EQ(openTitle(), "Verse1");
    // Plain A shows the whole book from the panel as well; here the open menu takes it, closes and
    // leaves nothing highlighted.
    tap(Qt::Key_A);
    EXPECT_EQ(openTitle(), "");
    EXPECT_EQ(bar.highlighted(), -1);
    EXPECT_EQ(form->display().plainText().count(QStringLiteral("\r\n")), wholeBookLineCount());

    // With the bar hidden, the keyboard cannot reach it.
    form->commands().action(Command::HideMenu)->trigger();
    // Both keys that reached the bar before are tried, the Alt tap and F10.
    tap(Qt::Key_Alt, Qt::AltModifier);
    tap(Qt::Key_F10);
    EXPECT_EQ(bar.highlighted(), -1);
}
