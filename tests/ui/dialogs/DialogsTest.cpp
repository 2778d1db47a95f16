/*
 * Exercises the program's dialogs with real Qt widgets, along with the text, error and folder
 * rules around them. A modal call blocks until its dialog closes, so a test first registers an
 * action with whenOpen and then makes the call; the action runs inside the open dialog, checks it
 * and has to close it. Error reporting is tested against FakeDialogs, which records texts instead
 * of opening boxes. The save dialog also moves the process's current folder, which the fixture of
 * its tests puts back afterwards.
 */
#include "ErrorReport.h"
#include "LinePrompt.h"
#include "QtUserDialogs.h"
#include "testing/DialogAnswerer.h"
#include "testing/FakeDialogs.h"
#include "testing/ScopedEnv.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quenmark::ui {
namespace {

using quenmark::testing::ScopedEnv;
using testing::FakeDialogs;

// ---------------------------------------------------------------- texts

TEST(ApplicationTitle, FileNameUpToFirstDotWithLaterLettersLowered) {
    // The folder part goes first, then everything from the first dot on; the first letter stays as
    // it is and the rest is lowered. "QUENMARK.EXE" becomes "QUENMARK" and then "Quenmark", while
    // ".hidden" has nothing before its dot.
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/quenmark", "quenmark"},
        {"QUENMARK.EXE", "Quenmark"},
        {"/opt/x/Foo.Bar.baz", "Foo"},
        {"/home/a.b/ReadMe", "Readme"}, // dots in folders do not count
        {"/x/.hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title))
            << c.path;
}

TEST(ErrorBoxText, FullStopUnlessEmptyOrEndingAtOrBelowFullStop) {
    // The last character's code decides. Space, "!", ")", ",", "-" and "." have codes up to that
    // of the full stop (0x2E) and end the text as it is; "/" (0x2F), digits, ":" and letters lie
    // above it and get a full stop added.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"a", "a."},
        {"a.", "a."},
        {"a!", "a!"},
        {"a ", "a "},
        {"a)", "a)"},
        {"a-", "a-"},
        {"a,", "a,"},
        {"a/", "a/."},
        {"a:", "a:."},
        {"a0", "a0."},
        {"Cannot create file /t/x.txt", "Cannot create file /t/x.txt."},
        {"\xc3\xa9", "\xc3\xa9."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << c.message;
}

TEST(RunGuarded, ShowsEachKindOfFailureOnceAndSwallowsIt) {
    // The expected texts end in a full stop that the thrown ones lack, so reporting must pass them
    // through the error box rule. A thrown int carries no text and gets a fixed one.
    const struct {
        const char* name;
        std::function<void()> handler;
        QString shown;
    } cases[] = {
        {"user error", [] { throw UserError(QStringLiteral("There is no printer")); },
         QStringLiteral("There is no printer.")},
        {"std exception in UTF-8", [] { throw std::runtime_error("Fehler \xc3\xbc"); },
         QStringLiteral("Fehler \u00fc.")},
        {"no std exception", [] { throw 42; }, QStringLiteral("Unknown error.")},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that exactly one error means this handler's failure was
        // shown once.
        FakeDialogs dialogs;
        EXPECT_NO_THROW(runReportingErrors(dialogs, c.handler)) << c.name;
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.name;
        EXPECT_EQ(dialogs.errors[0], c.shown) << c.name;
    }
}

TEST(RunGuarded, QuietWhenTheHandlerSucceedsAndSurvivesAFailingErrorBox) {
    FakeDialogs dialogs;
    bool ran = false;
    runReportingErrors(dialogs, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.errors.empty());

    // Here showing the error fails as well. That second exception must not escape either, since
    // callers count on nothing coming through.
    dialogs.onCall = [](const char*) { throw std::bad_alloc(); };
    EXPECT_NO_THROW(runReportingErrors(dialogs, [] { throw std::runtime_error("x"); }));
}

// ---------------------------------------------------------------- dialogs

// Drives modal dialogs through the answerer, around a window of its own.
class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept small and near the corner: a dialog centred on this window would sit around (110,
        // 60), which the check for the screen's centre would notice.
        window_.setGeometry(10, 10, 200, 100);
        window_.show();
    }

    // Call this before the modal call it is meant for, since that call does not return while the
    // dialog is open. T is the class of the dialog to wait for.
    template <typename T> void whenOpen(std::function<void(T&)> action) {
        answerer_.whenOpen<T>(std::move(action));
    }

    static void press(QWidget& target, Qt::Key key) { QTest::keyClick(&target, key); }
    static void click(QWidget& dialog, const char* name) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        // A fatal assertion leaves only this helper. The calling action goes on, with the button
        // not pressed.
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // A fixed dialog: the close box alone.
    static void expectCloseBoxOnly(const QWidget& dialog) {
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // With this flag Qt shows just the title bar buttons asked for and adds no default ones,
        // so the close box stands alone.
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(dialog.windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static void expectCentredOnScreen(const QWidget& dialog) {
        // The frame counts as part of the dialog. Two pixels of tolerance cover rounding, such as
        // one pixel off in both directions.
        const QPoint offset = dialog.frameGeometry().center() - screenArea().center();
        EXPECT_LE(offset.manhattanLength(), 2)
            << "centre off by " << offset.x() << "," << offset.y();
    }

    QWidget window_;
    // Declared after window_ and so destroyed before it; the parent pointer held here stays valid
    // throughout.
    QtUserDialogs dialogs_{&window_};

private:
    testing::DialogAnswerer answerer_;
};

using LinePromptTest = ModalTest;

TEST_F(LinePromptTest, OpensCentredWithTheTextSelectedAndOkReturnsTheEdit) {
    whenOpen<LinePrompt>([this](LinePrompt& prompt) {
        EXPECT_EQ(prompt.objectName(), "LinePrompt");
        EXPECT_EQ(prompt.windowTitle(), "Flash interval");
        EXPECT_EQ(prompt.parentWidget(), &window_);
        expectCentredOnScreen(prompt);
        expectCloseBoxOnly(prompt);
        auto* edit = prompt.findChild<QLineEdit*>("edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->accessibleName(), "Speed");
        EXPECT_EQ(edit->maxLength(), 255);
        EXPECT_EQ(edit->selectedText(), "31");
        EXPECT_EQ(prompt.focusWidget(), edit);
        QTest::keyClicks(edit, "250"); // replaces the selection
        // Return inside the edit must act as OK without the button being clicked.
        press(*edit, Qt::Key_Return);
    });
    EXPECT_EQ(LinePrompt::ask(&window_, "Flash interval", "Speed", "31"), QString("250"));
}

TEST_F(LinePromptTest, CancelEscAndCloseBoxGiveNothing) {
    // The close box counts as a cancel just like the button and Esc.
    const std::function<void(LinePrompt&)> ways[] = {
        [](LinePrompt& p) { click(p, "cancel"); },
        [](LinePrompt& p) { press(*p.findChild<QLineEdit*>("edit"), Qt::Key_Escape); },
        [](LinePrompt& p) { p.close(); },
    };
    for (const auto& way : ways) {
        whenOpen<LinePrompt>([&way](LinePrompt& prompt) {
            // The edit is changed first, so a cancel that returned either the typed "II,3" or the
            // initial "I,1" would show up.
            QTest::keyClicks(prompt.findChild<QLineEdit*>("edit"), "II,3");
            way(prompt);
        });
        EXPECT_EQ(LinePrompt::ask(&window_, "Select Verse", "Verse", "I,1"), std::nullopt);
    }
}

TEST_F(LinePromptTest, AskLinePassesUtf8BothWaysAndKeepsOnly255Characters) {
    whenOpen<LinePrompt>([](LinePrompt& prompt) {
        EXPECT_EQ(prompt.windowTitle(), QString::fromUtf8("Vers \xc3\xa9"));
        auto* edit = prompt.findChild<QLineEdit*>("edit");
        EXPECT_EQ(edit->text(), QString::fromUtf8("\xc3\xbc"));
        // QLineEdit cuts the 300 characters down to its maximum length. The limit counts
        // characters, not bytes: the 255 that remain take 510 bytes in UTF-8.
        edit->setText(QString(300, QChar(u'\u00e9')));
        click(prompt, "ok");
    });
    const auto answer = dialogs_.askLine("Vers \xc3\xa9", "Verse", "\xc3\xbc");
    ASSERT_TRUE(answer);
    EXPECT_EQ(QString::fromUtf8(*answer), QString(255, QChar(u'\u00e9')));
}

using MessageBoxTest = ModalTest;

TEST_F(MessageBoxTest, PlainMessageIsCentredTitledWithoutIconAndClosedByEnterOrEsc) {
    // Forty words make about 200 characters, enough to need wrapping if the box is to stay within
    // half the screen's width. The tags must appear as typed.
    const QString longText =
        "File saved as <b>" + QStringList(40, QStringLiteral("word")).join(u' ') + "</b>";
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Without this flag the test would pass with no check made if no box opened at all.
        bool seen = false;
        whenOpen<QMessageBox>([&](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.windowTitle(), applicationTitle(QCoreApplication::applicationFilePath()));
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.textFormat(), Qt::PlainText); // file names are not markup
            EXPECT_EQ(box.buttons().size(), 1);
            EXPECT_LE(box.width(), screenArea().width() / 2);
            expectCentredOnScreen(box);
            expectCloseBoxOnly(box);
            press(box, key);
        });
        dialogs_.plainMessage(longText);
        EXPECT_TRUE(seen);
    }
}

TEST_F(MessageBoxTest, ErrorAndSystemBoxesCarryTheirCaptionIconAndOwner) {
    whenOpen<QMessageBox>([this](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), applicationTitle(QCoreApplication::applicationFilePath()));
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        // Angle brackets from a file name have to survive, which is why the text format is checked
        // as well.
        EXPECT_EQ(box.text(), "Cannot create file <x>.");
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.parentWidget(), &window_);
        press(box, Qt::Key_Escape);
    });
    dialogs_.errorBox("Cannot create file <x>.");

    // The owner must be the one passed in. With nullptr the box has no parent at all and does not
    // fall back to the window that dialogs_ was made with.
    for (QWidget* owner : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(&window_)}) {
        whenOpen<QMessageBox>([owner](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Help");
            EXPECT_EQ(box.text(), "readme.txt not found!");
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.parentWidget(), owner);
            EXPECT_EQ(box.buttons().size(), 1);
            expectCloseBoxOnly(box);
            press(box, Qt::Key_Return);
        });
        dialogs_.systemMessage("readme.txt not found!", "Help", owner);
    }
}

using ColorDialogTest = ModalTest;

TEST_F(ColorDialogTest, OpensOnTheInitialColourAndReturnsTheChoiceOnlyOnOk) {
    whenOpen<QColorDialog>([](QColorDialog& dialog) {
        // Qt's own dialog is required here, as a native one has no widgets that could be inspected
        // or driven.
        EXPECT_TRUE(dialog.testOption(QColorDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.currentColor(), QColor(0x12, 0x34, 0x56));
        dialog.setCurrentColor(Qt::red);
        dialog.accept();
    });
    EXPECT_EQ(dialogs_.chooseColor(QColor(0x12, 0x34, 0x56)), QColor(Qt::red));

    whenOpen<QColorDialog>([](QColorDialog& dialog) {
        // Red is picked before Esc, so a cancel must drop the pick and must not hand back the
        // initial blue either.
        dialog.setCurrentColor(Qt::red);
        press(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs_.chooseColor(Qt::blue), std::nullopt);
}

TEST(ColorDialog, CustomColoursStartEmpty) {
    // Fills each slot with a colour that is not white, such as (3, 6, 9) for slot 3, so that the
    // reset has something to clear. Qt keeps these colours for the whole process, not per dialog.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(i, 2 * i, 3 * i));
    QtUserDialogs::resetCustomColors();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
}

using FontDialogTest = ModalTest;

// A family whose style list offers "Bold".
QString familyWithBold() {
    // Takes the first family with a style named exactly "Bold"; "Bold Italic" alone does not
    // count. With no such family the result is empty, which the caller treats as a failure.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::styles(family).contains(QStringLiteral("Bold")))
            return family;
    }
    return {};
}

TEST_F(FontDialogTest, OkReturnsTheFontWithTheColourPickedByItsButton) {
    const QString family = familyWithBold();
    ASSERT_FALSE(family.isEmpty()) << "no font with a bold face installed";
    whenOpen<QDialog>([this, family](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), "FontDialog");
        // The QFontDialog is a child of the outer dialog, which adds the colour button and has its
        // own OK.
        auto* fonts = dialog.findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        QFont chosen = fonts->currentFont();
        EXPECT_EQ(chosen.family(), family);
        EXPECT_TRUE(chosen.underline());
        // Starting from a face that is not bold proves that the bold in the result comes from the
        // choice made here.
        EXPECT_FALSE(chosen.bold()) << chosen.styleName().toStdString();
        EXPECT_FALSE(chosen.italic()) << chosen.styleName().toStdString();
        chosen.setStyleName(QStringLiteral("Bold")); // as a click in the style list
        fonts->setCurrentFont(chosen);
        // Registered from inside the open font dialog because the click on "color" blocks in a
        // second modal dialog. Once that one is accepted, the click returns and "ok" closes the
        // outer dialog.
        whenOpen<QColorDialog>([](QColorDialog& colors) {
            EXPECT_EQ(colors.currentColor(), QColor(Qt::darkBlue));
            colors.setCurrentColor(Qt::darkRed);
            colors.accept();
        });
        click(dialog, "color");
        click(dialog, "ok");
    });
    QFont font(family, 14);
    // Underline is not touched in the dialog, so it shows whether attributes of the initial font
    // survive the trip.
    font.setUnderline(true);
    const auto choice = dialogs_.chooseFont({font, Qt::darkBlue});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->font.family(), family);
    EXPECT_EQ(choice->font.pointSize(), 14);
    EXPECT_TRUE(choice->font.underline());
    EXPECT_TRUE(choice->font.bold());
    // Qt matches a style name before the weight: "Bold" would survive setBold(false).
    EXPECT_EQ(choice->font.styleName(), "");
    EXPECT_EQ(choice->color, QColor(Qt::darkRed));
}

TEST_F(FontDialogTest, KeysInsideTheFontDialogAnswerForTheWholeDialog) {
    // QFontDialog is a dialog in its own right and would take Esc and Enter for itself, leaving
    // the outer one open. Return and the keypad's Enter are different keys in Qt, so both are
    // tried.
    const struct {
        const char* where;
        Qt::Key key;
        bool accepted;
    } cases[] = {
        {"list", Qt::Key_Escape, false},
        {"list", Qt::Key_Return, true},
        {"edit", Qt::Key_Return, true},
        {"edit", Qt::Key_Enter, true},
    };
    for (const auto& c : cases) {
        whenOpen<QDialog>([&c](QDialog& dialog) {
            auto* fonts = dialog.findChild<QFontDialog*>();
            // Compared as a string_view because == on two char pointers would compare addresses,
            // not texts.
            QWidget* target = std::string_view(c.where) == "list"
                                  ? static_cast<QWidget*>(fonts->findChild<QListView*>())
                                  : fonts->findChild<QLineEdit*>();
            ASSERT_NE(target, nullptr);
            press(*target, c.key);
        });
        const auto choice = dialogs_.chooseFont({QFont(), Qt::darkBlue});
        ASSERT_EQ(choice.has_value(), c.accepted) << c.where << " " << c.key;
        if (choice) {
            EXPECT_EQ(choice->color, QColor(Qt::darkBlue)); // untouched colour comes back
        }
    }
}

// Gives each test a temporary folder to save in and remembers the current folder, which a
// successful save changes for the whole process.
class SaveDialogTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        start_ = QDir::currentPath();
    }
    void TearDown() override {
        // Runs before folder_ is destroyed, so the process is no longer inside the temporary
        // folder when that is removed.
        QDir::setCurrent(start_);
        ModalTest::TearDown();
    }

    // Types name into the open save dialog and confirms it.
    std::optional<QString> save(const QString& name) {
        // Name and folder are captured by value, so the action depends on nothing local to save().
        whenOpen<QFileDialog>([name, folder = folder_.path()](QFileDialog& dialog) {
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
            // The last name chosen brings its folder along.
            EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder).absolutePath());
            auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(name);
            press(*edit, Qt::Key_Return);
        });
        // "last.txt" plays the part of the name chosen last time; its folder is where the dialog
        // must open.
        return dialogs_.chooseSaveFile(folder_.filePath("last.txt"));
    }

    QTemporaryDir folder_;
    QString start_;
};

TEST_F(SaveDialogTest, AddsTxtOnlyToANameWithoutDotAndMovesTheCurrentFolder) {
    // A dot anywhere in the name counts as an extension: "my.book" stays as typed and only "book"
    // gains ".txt".
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"book", "book.txt"}, {"book.rtf", "book.rtf"}, {"my.book", "my.book"}};
    for (const auto& c : cases) {
        // The save moves the current folder, so each round goes back first. Otherwise the check
        // after the first round would hold without any move.
        QDir::setCurrent(start_);
        EXPECT_EQ(save(c.typed), QDir(folder_.path()).absoluteFilePath(c.saved)) << c.typed;
        EXPECT_EQ(QDir::currentPath(), QDir(folder_.path()).absolutePath()) << c.typed;
    }
}

TEST_F(SaveDialogTest, TakesAnExistingFileWithoutAskingAndCancelKeepsTheFolder) {
    QFile existing(folder_.filePath("old.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // A question about overwriting would be another modal dialog, and no action is registered to
    // answer it.
    EXPECT_EQ(save("old.txt"), existing.fileName());

    // The save just made has moved the current folder, so it is set back before checking that a
    // cancel leaves it alone.
    QDir::setCurrent(start_);
    whenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(dialogs_.chooseSaveFile(folder_.filePath("old.txt")), std::nullopt);
    EXPECT_EQ(QDir::currentPath(), start_);
}

TEST_F(SaveDialogTest, WithNoEarlierNameOpensWhereASaveCanSucceed) {
    // A home of the test's own, whose documents folder is the default one.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ScopedEnv homeEnv("HOME", home.path());
    // Qt looks for the user's folder settings under this path. The folder has not been created, so
    // the documents folder falls back to Documents under HOME.
    const ScopedEnv configEnv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    // The rows follow the order of preference: the current folder if saving there can work, then
    // the documents folder, then home.
    const struct {
        QString current;
        bool documentsExist;
        QString opens;
    } cases[] = {
        {folder_.path(), true, folder_.path()},
        // An installed copy starts in its data folder under /usr: not there.
        {QStringLiteral("/usr/share"), true, documents},
        {QStringLiteral("/usr/share"), false, home.path()},
    };
    for (const auto& c : cases) {
        // Creates or deletes the documents folder as the row asks; the last row needs the one used
        // before it gone. Deleting a folder that is not there also counts as success.
        ASSERT_TRUE(c.documentsExist ? QDir().mkpath(documents)
                                     : QDir(documents).removeRecursively());
        ASSERT_TRUE(QDir::setCurrent(c.current));
        QString opened;
        whenOpen<QFileDialog>([&opened](QFileDialog& dialog) {
            // Noted here and compared after the call, since the dialog is gone by then.
            opened = dialog.directory().absolutePath();
            dialog.reject();
        });
        EXPECT_EQ(dialogs_.chooseSaveFile(QString()), std::nullopt);
        EXPECT_EQ(opened, QDir(c.opens).absolutePath()) << c.current.toStdString();
    }
}

TEST_F(SaveDialogTest, LeavesNothingInQtsOwnSettingsFile) {
    QTemporaryDir config;
    const ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    // Points Qt's user settings at the empty folder as well, so that anything the file dialog
    // stored would land where the test looks.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());

    // Both endings are tried, a save and a cancel, because the dialog could store its state after
    // either.
    EXPECT_TRUE(save("book").has_value());
    whenOpen<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(dialogs_.chooseSaveFile(QString()), std::nullopt);

    const QDir written(config.path());
    EXPECT_TRUE(written.isEmpty())
        << written.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

TEST(SaveStartFolder, FirstFolderWhereAFileCanBeCreatedElseTheLast) {
    QTemporaryDir writable;
    const QString missing = writable.filePath("missing");
    const QString file = writable.filePath("file.txt");
    // Opening for writing creates the file, and the temporary QFile closes it at once. It exists
    // but is not a folder, so nothing can be created inside it.
    QFile(file).open(QIODevice::WriteOnly);
    const QString system = QStringLiteral("/usr/share");
    // When no entry is usable the last one is returned all the same, as in {missing, file}, so
    // callers cannot take the result as proof of a writable folder. An empty list gives an empty
    // name.
    const struct {
        QStringList folders;
        QString chosen;
    } cases[] = {
        {{writable.path(), missing}, writable.path()},
        {{missing, file, writable.path()}, writable.path()},
        {{system, writable.path()}, writable.path()}, // root could, but should not
        {{missing, file}, file},
        {{}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saveStartFolder(c.folders), c.chosen) << c.folders.join(' ').toStdString();
}

using PrintDialogTest = ModalTest;

TEST_F(PrintDialogTest, OffersNoPageRangeSelectionOrFileAndCancelGivesFalse) {
    QPrinter printer;
    // Set to a page range beforehand, so that AllPages in the dialog shows that the earlier
    // setting is not carried over.
    printer.setPrintRange(QPrinter::PageRange);
    whenOpen<QPrintDialog>([](QPrintDialog& dialog) {
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_EQ(dialog.printRange(), QAbstractPrintDialog::AllPages);
        // Nor the range and page set that Qt's dialog adds for CUPS: its range box (shown with
        // a CUPS printer) keeps "Print all" alone, and what shares a name with them elsewhere
        // stays.
        auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"));
        ASSERT_NE(range, nullptr);
        // isVisibleTo asks whether a widget would show if the range box did, so the check also
        // works while the box itself is hidden for lack of a CUPS printer.
        for (auto* choice : range->findChildren<QWidget*>())
            EXPECT_EQ(choice->isVisibleTo(range), choice->objectName() == QLatin1String("printAll"))
                << qPrintable(choice->objectName());
        // Two labels in Qt's dialog share this name. The one inside the range box must be hidden
        // and the other must stay, so hiding by name across the whole dialog would fail here.
        const QList<QLabel*> others = dialog.findChildren<QLabel*>(QStringLiteral("label_3"));
        ASSERT_EQ(others.size(), 2);
        for (auto* label : others)
            EXPECT_EQ(label->isVisibleTo(&dialog), !range->isAncestorOf(label))
                << qPrintable(label->text());
        dialog.reject();
    });
    EXPECT_FALSE(dialogs_.choosePrinter(printer));
}

// Catches what the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name through the meta-object system, so it has to remain
    // a slot called "open" that takes one QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

TEST(OpenExternally, LocalNamesBecomeAbsoluteFileUrlsAndWebAddressesStay) {
    UrlCatcher catcher;
    // Both schemes are caught, so the test starts no browser or other program.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    QtUserDialogs dialogs(nullptr);
    dialogs.openExternally("readme.txt");
    dialogs.openExternally("https://example.org/a b?x=1");
    // The catcher lives on this test's stack, so Qt must forget it before the function ends.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(scheme);

    ASSERT_EQ(catcher.urls.size(), 2);
    // A bare file name is resolved against the current folder; a relative URL would mean nothing
    // to another program.
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(QDir::current().absoluteFilePath("readme.txt")));
    EXPECT_EQ(catcher.urls[1], QUrl("https://example.org/a b?x=1"));
}

} // namespace
} // namespace quenmark::ui

#include "DialogsTest.moc"
