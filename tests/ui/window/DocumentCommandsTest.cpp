// Whole book, commentary, find, print, save, select all and copy, driven through
// the main window with the dialogs answered by a fake.
#include "BookText.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "FindDialog.h"
#include "FlashTimer.h"
#include "Unit1.h"
#include "testing/AsNobody.h"
#include "testing/BookQtText.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <csignal>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::as_nobody::whereRefusable;
using quenmark::testing::decodedLine;
using quenmark::ui::testing::WindowTest;

namespace {

// NOTE: a spooler address that leads nowhere, so that no printer of the machine
// running the tests is found; CUPS reads it once, before the first printer query.
const bool kNoSpooler = qputenv("CUPS_SERVER", "/nonexistent/quenmark-test/cups.sock");

} // namespace

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The expected text of the book, built from the book's own lines rather than from the display. The
// strings carry no line breaks; crlfText() adds them for comparison with the display.
QStringList wholeBook() {
    QStringList lines;
    for (std::string_view line : book::wholeBookLines())
        lines << decodedLine(line);
    return lines;
}

// The display's text for these lines: each ended by CR LF.
QString crlfText(const QStringList& lines) {
    // The last line gets its CR LF too, so two lines of 18 and 4 characters make 26, and the text
    // ends in an empty block.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// unrtf's text output has no form for the few characters beyond Latin-1 (curly
// quotes, dashes): there it only shows one character of its own.
bool unrtfShows(const QString& line, const QString& shown) {
    // A substitute takes the place of exactly one character, so lines of different length cannot
    // match.
    if (line.size() != shown.size())
        return false;
    // A difference is forgiven only where the expected character lies above U+00FF. An accented
    // letter such as U+00E9 is within Latin-1 and has to come back unchanged.
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] != shown[i] && line[i].unicode() <= 0xFF)
            return false;
    return true;
}

// Every test here starts with a small window on screen and triggers its commands through run().
// Dialog answers are queued in dialogs beforehand and its records examined afterwards. The Find
// helpers work on the dialog's widgets by object name and need the Find command to have been run
// first.
class DocumentCommandsTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNoSpooler);
        WindowTest::SetUp();
        form = newForm();
        // Kept small so that the book is far longer than the view and scrolling can be checked.
        form->resize(400, 300);
        form->show();
        // Focus, activation and scrolling are tested on a real window, so the test waits until it
        // is on screen. A failed ASSERT in SetUp() keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        // The window goes first. Then the current directory, which Save moves into the temporary
        // folder and which belongs to the whole process, is put back for the tests that follow.
        form.reset();
        QDir::setCurrent(startDirectory);
    }

    DisplayArea& display() { return form->display(); }
    QString shown() { return display().plainText(); }
    // The command has run by the time trigger() returns, so answers to its dialogs must be queued
    // before this call.
    void run(Command command) { form->commands().action(command)->trigger(); }

    static void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                      const QString& text = {}) {
        quenmark::ui::testing::pressKey(*window, key, modifiers, text);
    }

    // Null until the Find command has created the dialog.
    FindDialog* findDialog() { return form->findChild<FindDialog*>(QStringLiteral("FindDialog1")); }
    template <typename T> T* inDialog(const char* name) {
        return findDialog()->findChild<T*>(QLatin1String(name));
    }
    // Sets the text and every option, so that nothing remains from an earlier search.
    void setSearch(const QString& text, bool matchCase = false, bool wholeWord = false,
                   bool up = false) {
        inDialog<QLineEdit>("findText")->setText(text);
        inDialog<QCheckBox>("matchCase")->setChecked(matchCase);
        inDialog<QCheckBox>("wholeWord")->setChecked(wholeWord);
        // The two radio buttons exclude each other, so it is enough to check the wanted one.
        inDialog<QRadioButton>(up ? "up" : "down")->setChecked(true);
    }
    // Presses Find Next; the match's position, or -1 after the end message.
    int findNext() {
        // A search that finds nothing shows up only as a new system message, so the count is taken
        // before the click and compared after it.
        const size_t messages = dialogs.systemMessages.size();
        inDialog<QPushButton>("findNext")->click();
        if (dialogs.systemMessages.size() == messages)
            return display().caret();
        EXPECT_EQ(dialogs.systemMessages.size(), messages + 1);
        const auto& message = dialogs.systemMessages.back();
        EXPECT_EQ(message.text, "End of document reached.");
        EXPECT_EQ(message.caption, "Quenmark");
        EXPECT_EQ(message.owner, nullptr);
        // After the end message the caret is back at the start with nothing selected, which makes
        // the next search begin again from the top.
        EXPECT_EQ(display().caret(), 0);
        EXPECT_EQ(display().selectionLength(), 0);
        return -1;
    }

    // Queues the path as the answer to the save dialog, runs Save and returns the full path. It
    // does not check whether the save succeeded.
    QString saveTo(const QString& name) {
        QString path = dir.filePath(name);
        dialogs.saveAnswers.push_back(path);
        run(Command::Save1);
        return path;
    }
    static QByteArray contents(const QString& path) {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // googletest makes a new fixture object for each test, so this is read before the test body
    // can move the current directory.
    const QString startDirectory = QDir::currentPath();
    std::unique_ptr<TForm1> form;
};

TEST_F(DocumentCommandsTest, WholeBookAtTheTopAndCommentaryWithTheCaretAtItsEnd) {
    // Noted now to prove at the end that showing other text leaves the reading position where it
    // was.
    const auto position = form->reader().position();
    QStringList commentary;
    for (std::string_view line : book::commentaryLines())
        commentary << decodedLine(line);

    run(Command::TheComment1);
    EXPECT_EQ(shown(), crlfText(commentary));
    EXPECT_EQ(display().caret(), display().textLength());
    EXPECT_EQ(display().selectionLength(), 0);

    // The caret and the view are deliberately taken to the end first. Otherwise the checks for the
    // top after All1 could pass without the command doing anything about them.
    display().setCaret(display().textLength());
    display().scrollCaretIntoView();
    run(Command::All1);
    EXPECT_EQ(shown(), crlfText(wholeBook()));
    EXPECT_EQ(shown().count(QStringLiteral("\r\n")),
              static_cast<qsizetype>(book::wholeBookLines().size()));
    EXPECT_EQ(display().caret(), 0);
    EXPECT_EQ(display().selectionLength(), 0);
    EXPECT_EQ(display().verticalScrollBar()->value(), 0);
    // A range above zero shows that the view could have been elsewhere; without it, a scroll value
    // of 0 would prove nothing.
    EXPECT_GT(display().verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(display().updating());

    // Neither moves the reading position.
    EXPECT_EQ(form->reader().position().chapter, position.chapter);
    EXPECT_EQ(form->reader().position().verse, position.verse);
}

// The whole book comes on show without laying out every line first: the lines below the
// view are left to idle time, and the view stays at the top once they are done.
TEST_F(DocumentCommandsTest, WholeBookLeavesTheLinesBelowTheViewToIdleTime) {
    // A block that has not been laid out yet has no lines in its layout.
    const auto laidOut = [](const QTextBlock& block) { return block.layout()->lineCount() > 0; };
    for (const Command command : {Command::All1, Command::Find1}) {
        SCOPED_TRACE(commandName(command));
        // Replaces the text first, so that the second command does not meet the book already laid
        // out by the first round.
        press(form.get(), Qt::Key_N, {}, QStringLiteral("n"));
        QApplication::processEvents();
        run(command);
        const QTextDocument& document = *display().document();
        EXPECT_TRUE(laidOut(document.firstBlock()));
        // The text ends with a line break, so the last block is empty and the one before it holds
        // the last real line. No events may be processed between the command and this check, as
        // idle time would lay the line out.
        EXPECT_FALSE(laidOut(document.lastBlock().previous()));
        EXPECT_EQ(display().caret(), 0);
        EXPECT_EQ(display().verticalScrollBar()->value(), 0);
        EXPECT_GT(display().verticalScrollBar()->maximum(), 0);

        // qWaitFor() runs the event loop, which gives the window the idle time it needs to finish
        // the layout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return laidOut(document.lastBlock()); }, 5000));
        EXPECT_EQ(display().caret(), 0);
        EXPECT_EQ(display().verticalScrollBar()->value(), 0);
        EXPECT_GT(display().verticalScrollBar()->maximum(), display().height());
    }
}

TEST_F(DocumentCommandsTest, FindDialogOpensOnceTakesItsOwnKeysAndKeepsItsPlace) {
    // Starts from the commentary, so that the book seen below must have been brought up by Find.
    run(Command::TheComment1);
    press(form.get(), Qt::Key_F, Qt::ControlModifier);
    FindDialog* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(shown(), crlfText(wholeBook()));
    EXPECT_EQ(display().caret(), 0);

    auto* text = inDialog<QLineEdit>("findText");
    EXPECT_EQ(text->maxLength(), 255);
    EXPECT_FALSE(inDialog<QCheckBox>("matchCase")->isChecked());
    EXPECT_FALSE(inDialog<QCheckBox>("wholeWord")->isChecked());
    EXPECT_TRUE(inDialog<QRadioButton>("down")->isChecked());
    EXPECT_FALSE(inDialog<QPushButton>("findNext")->isEnabled());

    // Keys typed in the dialog are text, not the reader's keys or shortcuts.
    text->setFocus();
    // N, A and Ctrl+S all mean something to the main window. Typed into the dialog they must leave
    // the verse, the text on show and the save requests untouched.
    const auto position = form->reader().position();
    press(dialog, Qt::Key_N, {}, QStringLiteral("n"));
    press(dialog, Qt::Key_A, {}, QStringLiteral("a"));
    press(dialog, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(text->text(), "na");
    EXPECT_TRUE(inDialog<QPushButton>("findNext")->isEnabled());
    EXPECT_EQ(form->reader().position().verse, position.verse);
    EXPECT_EQ(shown(), crlfText(wholeBook()));
    EXPECT_TRUE(dialogs.saveRequests.empty());

    // Open again: the same dialog, in front, with its choices.
    inDialog<QCheckBox>("matchCase")->setChecked(true);
    run(Command::Find1);
    EXPECT_EQ(form->findChildren<FindDialog*>().size(), 1);
    EXPECT_TRUE(dialog->isVisible());
    // The window system activates windows in its own time, so this waits instead of checking at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 1000));

    // Closed and opened again: where it was, choices kept.
    dialog->move(123, 77);
    inDialog<QPushButton>("cancel")->click();
    EXPECT_FALSE(dialog->isVisible());
    run(Command::Find1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->pos(), QPoint(123, 77));
    EXPECT_EQ(text->text(), "na");
    EXPECT_TRUE(inDialog<QCheckBox>("matchCase")->isChecked());
}

TEST_F(DocumentCommandsTest, FindGoesForwardWithTheDialogsChoices) {
    run(Command::Find1);
    // "Cedar" at 0, "cedars" at 6, "CEDAR" at 13; the second line starts at 20.
    const std::string_view lines[] = {"Cedar cedars CEDAR", "xaaa"};
    struct Case {
        const char* text;
        bool matchCase, wholeWord, up;
        std::vector<int> found; // successive Find Next results; -1 is the end message
    };
    // The first line takes 18 characters and CR LF two more, so "xaaa" starts at 20 and "aa"
    // matches at 21 and 22. Whole word rejects "cedars" at 6 because of its s. A match at the
    // caret itself counts for the first search, hence the 0; after an end message the search finds
    // the first match again.
    const Case cases[] = {
        {"CEDAR", false, false, false, {0, 6, 13, -1, 0}},
        {"CEDAR", true, false, false, {13, -1, 13}},
        {"cedar", false, true, false, {0, 13, -1}},
        {"ceda", false, true, false, {-1, -1}},
        {"cedar", true, true, false, {-1}},
        // One past the match's start, so overlapping matches are found too.
        {"aa", false, false, false, {21, 22, -1, 21}},
        // The direction choice does not matter.
        {"CEDAR", false, false, true, {0, 6, 13, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << (c.matchCase ? " case" : "")
                                          << (c.wholeWord ? " word" : "") << (c.up ? " up" : ""));
        // Text and caret are put back for every row, because the previous row leaves its own caret
        // and selection.
        display().replaceLines(lines);
        display().setCaret(0);
        setSearch(QString::fromLatin1(c.text), c.matchCase, c.wholeWord, c.up);
        for (int expected : c.found) {
            // Each search starts from where the last one stopped, so a wrong position ends the
            // test at once instead of upsetting the results after it.
            ASSERT_EQ(findNext(), expected);
            if (expected >= 0) {
                EXPECT_EQ(display().selectionLength(), qstrlen(c.text));
                // Compared in lower case, since a search that ignores case selects the text as the
                // book spells it.
                EXPECT_EQ(display().selectedPlainText().toLower(), QString(c.text).toLower());
            }
        }
    }
}

TEST_F(DocumentCommandsTest, FindInTheWholeBookSelectsEndsAndStartsAgain) {
    const QString book = crlfText(wholeBook());
    // The length of the heading as the display counts it, CR LF included. Positions from here on
    // belong to the text after the heading.
    const qsizetype headingEnd =
        crlfText(
            QStringList(wholeBook().mid(0, static_cast<qsizetype>(book::headingLines().size()))))
            .size();
    // A word of the heading that the chapters use again: the heading's is found first.
    QString headingWord;
    for (const QString& word :
         book.left(headingEnd).split(QRegularExpression(QStringLiteral("\\W+")))) {
        // Looks for the word again beyond the heading, ignoring case as the search will. Words
        // under three letters are passed over.
        if (word.size() >= 3 && book.indexOf(word, headingEnd, Qt::CaseInsensitive) >= 0) {
            headingWord = word;
            break;
        }
    }
    ASSERT_FALSE(headingWord.isEmpty()) << "no heading word occurs again in the book";
    // The last line that occurs only once, far down the book.
    QString once;
    for (const QString& line : wholeBook()) {
        // No break here, so the last fitting line wins. The limit of 255 is what the dialog's text
        // field accepts, and ignoring case in the count makes sure the search has a single place
        // to stop.
        if (line.size() >= 8 && line.size() <= 255 && book.count(line, Qt::CaseInsensitive) == 1)
            once = line;
    }
    ASSERT_FALSE(once.isEmpty());

    run(Command::TheComment1); // the caret is at the end now
    run(Command::Find1);
    setSearch(headingWord);
    // The caret stood at the end of the commentary. Finding the heading's word, and not the end
    // message, shows that opening Find brought the caret back to the top.
    const int first = findNext();
    EXPECT_EQ(first, book.indexOf(headingWord, 0, Qt::CaseInsensitive));
    EXPECT_LT(first, headingEnd);

    display().setCaret(0);
    setSearch(once);
    const int at = static_cast<int>(book.indexOf(once));
    EXPECT_EQ(findNext(), at);
    EXPECT_EQ(display().selectedPlainText(), once);
    // Scrolled into view and drawn: the display has the focus.
    // The layout of a long text may still settle in idle time; the match must end up in view.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return display().viewport()->rect().contains(display().cursorRect().center()); },
        5000));
    EXPECT_GT(display().verticalScrollBar()->value(), 0);
    EXPECT_EQ(form->focusWidget(), &display());

    // The line occurs once: the second press reaches the end, the third starts from the top and
    // finds the same place. That makes one message in total.
    EXPECT_EQ(findNext(), -1);
    EXPECT_EQ(findNext(), at);
    EXPECT_EQ(dialogs.systemMessages.size(), 1u);
}

TEST_F(DocumentCommandsTest, FindWithoutItsDialogOnlySaysSo) {
    const QString before = shown();
    // Called directly, without the command that would have created the dialog. The call must
    // report this and leave the text alone.
    form->Find();
    ASSERT_EQ(dialogs.systemMessages.size(), 1u);
    EXPECT_EQ(dialogs.systemMessages[0].text, "Dynamic Cast Failed!");
    EXPECT_EQ(dialogs.systemMessages[0].caption, "Quenmark");
    EXPECT_EQ(dialogs.systemMessages[0].owner, nullptr);
    EXPECT_EQ(shown(), before);
}

TEST_F(DocumentCommandsTest, PrintWithoutADefaultPrinterFailsBeforeItsDialog) {
    const QString before = shown();
    // The spooler address set at the top of the file leaves no default printer to find. The error
    // has to come before a printer is asked for, and the text on show must not change.
    run(Command::Print1);
    EXPECT_EQ(dialogs.errors,
              std::vector<QString>{"There is no default printer currently selected."});
    EXPECT_EQ(dialogs.printerRequests, 0);
    EXPECT_EQ(shown(), before);
}

TEST_F(DocumentCommandsTest, SaveWritesTheWholeBookAsRichTextAndMovesTheCurrentDirectory) {
    // Cancel: nothing changes.
    const QString verse = shown();
    // No answer is queued, so this first call counts as a cancelled dialog.
    run(Command::Save1);
    EXPECT_EQ(shown(), verse);
    EXPECT_TRUE(dialogs.plainMessages.empty());

    std::vector<std::string> calls;
    // Records the order of the dialog calls. Exactly two may appear, the file choice and the final
    // message; a question about replacing a file would show up as a third.
    dialogs.onCall = [&](const char* call) { calls.emplace_back(call); };
    const QString path = saveTo(QStringLiteral("book.txt"));
    EXPECT_EQ(calls, (std::vector<std::string>{"chooseSaveFile", "plainMessage"}));
    EXPECT_EQ(dialogs.plainMessages, std::vector<QString>{"File saved as " + path});
    // The current directory is reported with symbolic links resolved, so the expected path has to
    // be resolved too.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(shown(), crlfText(wholeBook()));
    // The content is rich text even though the chosen name ends in .txt.
    EXPECT_EQ(contents(path), display().toRtf());

    // unrtf reads back every line, accented letters included.
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    ASSERT_TRUE(unrtf.waitForFinished(30000)) << "unrtf (Debian package unrtf) did not run";
    ASSERT_EQ(unrtf.exitCode(), 0);
    // unrtf writes Latin-1, after a header that ends in a line of hyphens.
    QStringList lines = QString::fromLatin1(unrtf.readAllStandardOutput()).split(u'\n');
    const qsizetype body = lines.indexOf(QStringLiteral("-----------------"));
    ASSERT_GE(body, 0);
    lines = lines.mid(body + 1);
    QStringList expected = wholeBook();
    expected << QString(); // after the last line's break
    // The loop below indexes both lists by the same number, so their sizes must agree first.
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(unrtfShows(expected[i], lines[i]))
            << "line " << i << ": " << lines[i].toStdString();

    // The name comes back next time; an existing file is replaced without asking.
    calls.clear();
    // The display and the current directory are both reset, so that the second Save has to bring
    // back the book and move the directory by itself.
    display().clear();
    ASSERT_TRUE(QDir::setCurrent(startDirectory));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    dialogs.saveAnswers.push_back(path);
    run(Command::Save1);
    // The name offered at each of the three calls: none for the cancelled one, none for the first
    // real save since nothing had been saved yet, then the path saved before.
    EXPECT_EQ(dialogs.saveRequests, (std::vector<QString>{QString(), QString(), path}));
    EXPECT_EQ(calls, (std::vector<std::string>{"chooseSaveFile", "plainMessage"}));
    EXPECT_EQ(contents(path), display().toRtf());
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
}

TEST_F(DocumentCommandsTest, AFailedSaveReportsTheErrorAndLeavesTheOldFile) {
    // A folder that does not exist: the file cannot be created.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/book.txt"));
    dialogs.saveAnswers.push_back(missing);
    run(Command::Save1);
    EXPECT_EQ(dialogs.errors, std::vector<QString>{"Cannot create file " + missing + "."});
    EXPECT_TRUE(dialogs.plainMessages.empty());
    EXPECT_EQ(shown(), crlfText(wholeBook()));

    // Writing stops half-way (file size limit): the existing file stays whole.
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    rlimit saved{};
    // The old limit is kept because it applies to the whole process and must be restored.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, a write beyond the limit fails
    // with an error that Save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, which a process may raise again without privileges. 4096
    // bytes are too few for the book, so the write stops part of the way.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    dialogs.saveAnswers.push_back(path);
    run(Command::Save1);
    // Limit and handler are restored before the checks, since a failed ASSERT would return early
    // and leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // The list still holds the error from the missing folder at index 0, so this one is at index
    // 1.
    ASSERT_EQ(dialogs.errors.size(), 2u);
    EXPECT_TRUE(dialogs.errors[1].startsWith("Cannot write file " + path + ": "))
        << dialogs.errors[1].toStdString();
    EXPECT_TRUE(dialogs.plainMessages.empty());
    EXPECT_EQ(contents(path), "old contents");
    // The trailing * also catches a temporary file named after the target; none may be left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("kept.txt*")}, QDir::Files | QDir::Hidden),
              QStringList{"kept.txt"});
}

TEST_F(DocumentCommandsTest, SavingOverAFileInAFolderThatTakesNoNewFileWritesItInPlace) {
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString path = locked + QStringLiteral("/book.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(200000, 'o')); // longer than the book: nothing of it may stay
    old.close();
    // Permission bits do not hold root back. When the tests run as root, the file is given to the
    // user nobody, and the temporary folder is opened so that this user can pass through it.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    }
    // Mode 0555 forbids new entries in the folder, but the file already there keeps its own
    // permissions and can still be written.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);

    // Saves twice, first over the existing file and then under a new name, and packs the outcome,
    // messages and errors into one string. It is compared only after the folder's mode has been
    // restored.
    const std::string outcome = whereRefusable([&] {
        dialogs.saveAnswers.push_back(path);
        run(Command::Save1);
        dialogs.saveAnswers.push_back(locked + QStringLiteral("/new.txt"));
        run(Command::Save1);
        std::string result = contents(path) == display().toRtf() ? "written" : "not written";
        for (const QString& message : dialogs.plainMessages)
            result += "\nmessage: " + message.toStdString();
        for (const QString& error : dialogs.errors)
            result += "\nerror: " + error.toStdString();
        return result;
    });
    // Write permission comes back before the checks, as the folder's contents could not be removed
    // without it when the temporary folder is cleaned up.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0755), 0);

    EXPECT_EQ(outcome, "written\nmessage: File saved as " + path.toStdString() +
                           "\nerror: Cannot create file " + locked.toStdString() + "/new.txt.");
    // Neither new.txt nor a temporary file, hidden ones included, may have appeared.
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"book.txt"});
}

TEST_F(DocumentCommandsTest, SaveDuringFlashModeSavesTheBookAndFlashGoesOn) {
    dialogs.lineAnswers.push_back("5");
    run(Command::Flash1);
    ASSERT_TRUE(form->reader().flashOn());
    const auto position = form->reader().position();

    const QString path = saveTo(QStringLiteral("flash.txt"));
    EXPECT_EQ(contents(path), display().toRtf());
    EXPECT_EQ(shown(), crlfText(wholeBook()));
    EXPECT_TRUE(form->reader().flashOn());

    // The timer's signal is emitted by hand, so the test need not wait for the interval. Flash
    // must then move to another verse and replace the saved book on the display with it.
    emit form->findChild<FlashTimer*>(QStringLiteral("Timer1"))->timeout();
    EXPECT_TRUE(form->reader().flashOn());
    EXPECT_NE(form->reader().position().verse, position.verse);
    EXPECT_EQ(shown(), decodedLine(book::verseDisplayLine(form->reader().position().chapter,
                                                          form->reader().position().verse)) +
                           QStringLiteral("\r\n"));
}

TEST_F(DocumentCommandsTest, SelectAllAndCopyFillTheClipboardOnlyWithASelection) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text, so that a copy without a selection can be seen to leave the clipboard as it
    // was.
    clipboard->setText(QStringLiteral("untouched"));
    run(Command::All1);
    display().setCaret(5);
    press(form.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "untouched");

    // Select all must not move the keyboard focus, so the widget holding it is remembered.
    QWidget* focus = form->focusWidget();
    run(Command::Selectall1);
    EXPECT_EQ(form->focusWidget(), focus);
    EXPECT_EQ(display().caret(), 0);
    EXPECT_EQ(display().selectionLength(), display().textLength());

    press(form.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    // The plain text on the clipboard breaks lines with a single LF, unlike the display's CR LF.
    // join() puts breaks only between lines, so the last one is added.
    EXPECT_EQ(data->text(), wholeBook().join(u'\n') + u'\n');
    // The same rich text is offered under two type names, for programs that look for either.
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), display().toRtf());
    EXPECT_EQ(data->data(QStringLiteral("application/rtf")), display().toRtf());
}

} // namespace
