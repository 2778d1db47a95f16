/*
 * Drives a text display widget in an exposed window and checks the conversion between stored
 * colour numbers and QColor. The display tests feed lines in through the fixture and read back
 * offsets, text, scroll position, palette entries or RTF. Positions are flat character offsets in
 * which a line break counts as two, CR and LF, and most expected numbers follow from that.
 * Repaints and palette changes arrive through the event loop, so the tests that watch them run
 * events before they look. The clipboard and the application palette are shared by the whole
 * process, unlike the widget, which is new for each test.
 */
#include "DisplayArea.h"

#include "BookText.h"
#include "Colors.h"
#include "testing/RunTool.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFocusEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using quenmark::ui::DisplayArea;
using quenmark::ui::FindOptions;
namespace settings = quenmark::settings;

namespace {

// Runs what is queued, and what that queues in turn, without waiting for any timer.
void deliverPendingEvents() {
    // A queued call handled in one round may post further events, which the next round picks up.
    // The fixed count keeps the helper from looping forever if events keep being posted.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// GoogleTest builds a new fixture object per test, so caret, colours, font and update depth start
// afresh with the widget.
class DisplayAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The small size is what makes 40 short lines overflow and long lines wrap; the scroll
        // tests depend on it.
        display.resize(300, 200);
        display.show();
        // Paint and scroll bar visibility checks need a window that is really on screen. A fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    }

    // Replaces the text by clearing and then appending line by line, so it takes the incremental
    // path, with a break after every line. An empty list leaves the display empty.
    void show(const std::vector<std::string>& lines) {
        display.clear();
        for (const std::string& line : lines)
            display.appendLine(line);
    }

    // Hands over all lines in one replaceLines call, the bulk path, as opposed to the repeated
    // appendLine in show().
    void showWholeBook() {
        const auto& lines = quenmark::book::wholeBookLines();
        display.replaceLines(std::span<const std::string_view>(lines.data(), lines.size()));
    }

    QScrollBar& scroll() { return *display.verticalScrollBar(); }

    DisplayArea display;
};

} // namespace

TEST_F(DisplayAreaTest, CountsEachBreakAsTwoCharacters) {
    show({"abc"});
    EXPECT_EQ(display.textLength(), 5);
    EXPECT_EQ(display.caret(), 5);
    EXPECT_EQ(display.selectionLength(), 0);

    // 2+2 for "ab", 0+2 for the empty line and 3+2 for "cde" make 11. The caret ends up behind the
    // last break.
    show({"ab", "", "cde"});
    EXPECT_EQ(display.textLength(), 11);
    EXPECT_EQ(display.caret(), 11);
    EXPECT_EQ(display.plainText(), QStringLiteral("ab\r\n\r\ncde\r\n"));

    display.clear();
    EXPECT_EQ(display.textLength(), 0);
    EXPECT_EQ(display.caret(), 0);
}

TEST_F(DisplayAreaTest, CaretAndSelectionRoundTripAcrossLines) {
    show({"ab", "", "cde"}); // a0 b1 CR2 LF3 | CR4 LF5 | c6 d7 e8 CR9 LF10 | 11
    // One request and what must be read back. Offsets that fall inside a break or outside the text
    // are adjusted, so the expected values can differ from the requested ones: caret 50 becomes
    // 11, the text length, and -4 becomes 0.
    struct Case {
        int caret;
        int length;
        int expectedCaret;
        int expectedLength;
        const char* expectedText;
    };
    const Case cases[] = {
        {0, 2, 0, 2, "ab"},     {1, 6, 1, 6, "b\r\n\r\nc"},
        {7, 2, 7, 2, "de"},     {6, 5, 6, 5, "cde\r\n"},
        {2, 2, 2, 2, "\r\n"},   {3, 1, 4, 2, "\r\n"}, // inside a break: the next line starts there
        {2, 1, 2, 2, "\r\n"},                         // ending inside a break takes the whole break
        {9, 100, 9, 2, "\r\n"}, {50, 3, 11, 0, ""},
        {-4, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "caret " << c.caret << " length " << c.length);
        // Setting the caret must drop the selection left by the previous case. The length then
        // extends forward from the caret, and caret() keeps reporting the start of the selection:
        // caret 9 with length 100 stays at 9 and is cut to the 2 characters left.
        display.setCaret(c.caret);
        EXPECT_EQ(display.selectionLength(), 0);
        display.setSelectionLength(c.length);
        EXPECT_EQ(display.caret(), c.expectedCaret);
        EXPECT_EQ(display.selectionLength(), c.expectedLength);
        EXPECT_EQ(display.selectedPlainText(), QString::fromLatin1(c.expectedText));
    }
}

TEST_F(DisplayAreaTest, InsertsLinesAsLiteralWindows1252Text) {
    // The input is raw bytes in Windows-1252: E9 is é, 80 is the euro sign, 93 and 94 are the
    // curly quotes. The markup and the entity must come out unchanged, which fails if the text is
    // ever interpreted as HTML.
    show({"a <b>b</b> &amp; <br>", "caf\xe9 \x80 \x93x\x94"});
    EXPECT_EQ(display.plainText(), QStringLiteral("a <b>b</b> &amp; <br>\r\ncafé € “x”\r\n"));
    // Two lines and the empty block that follows the last break.
    EXPECT_EQ(display.document()->blockCount(), 3);
}

TEST_F(DisplayAreaTest, NestedUpdatesRepaintOnlyAtTheOutermostEnd) {
    int paints = 0;
    // Counts paint events on their way to the viewport, which is where a scroll area receives
    // them.
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++*count;
            // Returning false passes the event on, so the viewport still paints normally.
            return false;
        }
    } counter(&paints);
    display.viewport()->installEventFilter(&counter);

    display.beginUpdate();
    display.beginUpdate();
    display.clear();
    display.appendLine("one");
    // Closes the inner level only, so the display must still report that it is updating.
    display.endUpdate();
    EXPECT_TRUE(display.updating());
    display.appendLine("two");
    // Asks for a repaint outright, so a count of zero shows that painting is held back and not
    // merely that nothing requested it.
    display.viewport()->update();
    QApplication::processEvents();
    EXPECT_EQ(paints, 0);
    // The text is already current inside the update, (3+2) + (3+2) = 10; only the painting waits.
    EXPECT_EQ(display.textLength(), 10);
    display.endUpdate();
    EXPECT_FALSE(display.updating());
    // The repaint is delivered by the event loop some time after the outer end, hence the wait
    // instead of an immediate check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0; }, 2000));

    display.endUpdate(); // unbalanced: ignored
    EXPECT_FALSE(display.updating());
    display.appendLine("three");
    // The surplus end must leave the display usable: "three" adds 5+2 to the 10 characters before
    // it.
    EXPECT_EQ(display.textLength(), 17);
}

// A clear in the middle of an update drops both the text from before the update and the lines
// appended within it. What remains is "two" and its break, 5 characters in 2 blocks, with the view
// at the top.
TEST_F(DisplayAreaTest, ClearInsideAnUpdateLeavesOnlyTheLinesAfterIt) {
    show({"before"});
    display.beginUpdate();
    display.appendLine("one");
    display.clear();
    EXPECT_EQ(display.textLength(), 0);
    display.appendLine("two");
    display.endUpdate();
    EXPECT_EQ(display.plainText(), QStringLiteral("two\r\n"));
    EXPECT_EQ(display.caret(), 5);
    EXPECT_EQ(display.document()->blockCount(), 2);
    EXPECT_EQ(scroll().value(), 0);
}

TEST_F(DisplayAreaTest, ScrollsOnlyWhereAsked) {
    showWholeBook();
    // Checks the reported length against the real text on a large input, where an error in
    // counting breaks would add up.
    EXPECT_EQ(display.textLength(), display.plainText().size());
    // Without overflow the minimum and maximum scroll positions coincide and the comparisons below
    // would prove nothing.
    ASSERT_GT(scroll().maximum(), 0);
    EXPECT_EQ(scroll().value(), 0) << "appending keeps the view at the top";
    EXPECT_EQ(display.caret(), display.textLength());

    display.setCaret(display.textLength());
    display.scrollCaretIntoView();
    EXPECT_EQ(scroll().value(), scroll().maximum());
    display.setCaret(0);
    EXPECT_EQ(scroll().value(), scroll().maximum()) << "setting the caret does not scroll";
    display.scrollCaretIntoView();
    EXPECT_EQ(scroll().value(), 0);

    display.setCaret(display.textLength() / 2);
    EXPECT_EQ(scroll().value(), 0);
    // Unlike setCaret, setting a selection length brings the selection into view. The caret is at
    // the middle of the text, so the bar must stop somewhere between its two ends.
    display.setSelectionLength(4);
    EXPECT_GT(scroll().value(), 0);
    EXPECT_LT(scroll().value(), scroll().maximum());

    // Inside an update the scroll waits for its end and then uses the caret as it is.
    display.beginUpdate();
    display.clear();
    showWholeBook();
    display.setCaret(0);
    // The view was left part way down, so ending at 0 shows that the request made during the
    // update was carried out at its end.
    display.scrollCaretIntoView();
    display.endUpdate();
    EXPECT_EQ(display.caret(), 0);
    EXPECT_EQ(scroll().value(), 0);
}

TEST_F(DisplayAreaTest, AppendingScrollsTheNewLinesIntoView) {
    // Where a line's top is in the view, in pixels from the view's top.
    const auto shownAt = [&](int line) {
        // A cursor built from a block stands at its start, and cursorRect gives viewport
        // coordinates, so a negative result means the line begins above the view.
        QTextCursor cursor(display.document()->findBlockByNumber(line));
        return display.cursorRect(cursor).top();
    };
    const int height = display.viewport()->height();

    // One line at a time below a full view: the view follows each to the bottom.
    show({});
    for (int line = 0; line < 40; ++line)
        display.appendLine("line " + std::to_string(line));
    ASSERT_GT(scroll().maximum(), 0);
    EXPECT_EQ(scroll().value(), scroll().maximum());
    EXPECT_EQ(display.caret(), display.textLength());

    // Back at the top, one more line brings the view down to it.
    display.setCaret(0);
    display.scrollCaretIntoView();
    ASSERT_EQ(scroll().value(), 0);
    display.appendLine("one more");
    EXPECT_EQ(scroll().value(), scroll().maximum());
    // Blocks count from 0: the loop filled 0 to 39, so "one more" is block 40. Its top must lie
    // above the lower edge of the view.
    EXPECT_LT(shownAt(40), height);

    // More lines than fit, in one update after a scrolled-back text: the first of them
    // at the top of the view, not the last.
    display.setCaret(0);
    display.scrollCaretIntoView();
    display.beginUpdate();
    for (int line = 0; line < 40; ++line)
        display.appendLine("more " + std::to_string(line));
    display.endUpdate();
    // Block 41 is the first line of this update. Its top must be within one line height of the
    // view's top, and since the 40 new lines do not fit, the bar stays short of its maximum.
    EXPECT_GE(shownAt(41), 0);
    EXPECT_LT(shownAt(41), display.fontMetrics().lineSpacing());
    EXPECT_LT(scroll().value(), scroll().maximum());

    // After a clear, a line taller than the view shows from its beginning.
    show({std::string(3000, 'W')});
    // The 3000 letters wrap into many rows of a single block. Following the end of the text would
    // hide the beginning, so the view has to stay at 0.
    EXPECT_GT(scroll().maximum(), 0);
    EXPECT_EQ(scroll().value(), 0);
}

TEST_F(DisplayAreaTest, ScrollBarShowsExactlyWhenTheTextOverflows) {
    // The bar is put up before a long text is laid out; whatever that guess was, the
    // laid out text decides in the end.
    const std::vector<std::vector<std::string>> texts = {
        {"short"},
        {std::string(600, 'i')},          // narrow letters: more per line than guessed
        {std::string(600, 'W')},          // wide letters: fewer
        std::vector<std::string>(40, ""), // one line each
        {"short again"},
    };
    for (const auto& text : texts) {
        // The views point into the strings in texts, which live until the test ends.
        std::vector<std::string_view> lines(text.begin(), text.end());
        display.replaceLines(lines);
        display.document()->documentLayout()->documentSize(); // the rest of the layout
        QApplication::processEvents();
        // Whatever policy was set while the long text was being laid out, it must be back to
        // automatic afterwards, or the bar would stop following the text.
        EXPECT_EQ(display.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // Tied to the actual scroll range instead of a fixed answer, because how many rows 600
        // letters take depends on the font.
        EXPECT_EQ(scroll().isVisible(), scroll().maximum() > 0) << text.front().substr(0, 8);
    }
    showWholeBook();
    EXPECT_TRUE(scroll().isVisible());
    EXPECT_EQ(scroll().value(), 0);
}

// Searches cover length characters from start and return the offset of the first match that passes
// the options, or -1. The table pins down range limits, case, word boundaries and extreme numbers.
TEST_F(DisplayAreaTest, FindsForwardWithinTheRange) {
    show({"Alpha beta xa.a. alphabet", "BETA_x beta-gamma"});
    // A0 ... "beta" at 6, "xa.a." at 11, "a." at 12 and 14, "alphabet" at 17,
    // line two starts at 27: "BETA_x" 27, "beta" at 34, "gamma" at 39.
    struct Case {
        const char* text;
        int start;
        int length;
        bool matchCase;
        bool wholeWord;
        int expected;
    };
    // "beta" covers 6 to 9, so a range of 10 from 0 holds it and one of 9 does not. A length of -1
    // means up to the end of the text. Start and length of 2147483000 each would overflow an int
    // if added, and must simply find nothing.
    const Case cases[] = {
        {"alpha", 0, 100, false, false, 0},   {"alpha", 0, 100, true, false, 17},
        {"alpha", 0, 100, true, true, -1},    {"alpha", 1, 100, false, true, -1},
        {"BETA", 0, 100, false, false, 6},    {"BETA", 0, 100, true, false, 27},
        {"beta", 7, 100, false, true, 34}, // BETA_x: the underscore joins the word
        {"a.", 0, 100, false, true, 14},   // right after the rejected match at 12
        {"a.", 0, 100, false, false, 12},     {"beta", 0, 10, false, false, 6},
        {"beta", 0, 9, false, false, -1}, // the match must end inside the range
        {"beta", 6, 0, false, false, -1},     {"gamma", 30, 1000000, false, true, 39},
        {"gamma", 30, -1, false, false, 39},  {"gamma", 2147483000, 2147483000, false, false, -1},
        {"a\r\nb", 0, 100, false, false, -1}, {"", 0, 100, false, false, -1},
        {"delta", 0, 100, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.text << " from " << c.start << " over " << c.length
                     << (c.matchCase ? " case" : "") << (c.wholeWord ? " word" : ""));
        // The result is an offset in the whole text, not relative to start: "gamma" searched from
        // 30 is reported at 39.
        EXPECT_EQ(display.find(QString::fromLatin1(c.text), c.start, c.length,
                               FindOptions{c.matchCase, c.wholeWord}),
                  c.expected);
    }

    show({"caf\xc9 caf\xe9s caf\xe9"});
    // Ignoring case must also fold accented letters, so É at the end of the first word matches é.
    // With both options on, the word at 0 fails on case and "cafés" at 5 fails as a whole word,
    // which leaves 11.
    EXPECT_EQ(display.find(QStringLiteral("café"), 0, 100, FindOptions{false, false}), 0);
    EXPECT_EQ(display.find(QStringLiteral("café"), 0, 100, FindOptions{true, true}), 11);
}

TEST_F(DisplayAreaTest, CopyPutsPlainAndRichTextAndNothingWhenEmpty) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A marker to show that copying with no selection leaves the clipboard alone instead of
    // emptying it.
    clipboard->setText(QStringLiteral("untouched"));
    show({"first", "second"});
    display.copySelection();
    EXPECT_EQ(clipboard->text(), QStringLiteral("untouched"));

    display.setCaret(2);
    // From offset 2, the 8 characters are "rst", CR, LF and "sec". The clipboard's plain text has
    // a single newline for the break, although the display counts it as two.
    display.setSelectionLength(8);
    display.copySelection();
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("rst\nsec"));
    const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // The closing brace directly after "sec" shows that a selection ending within a line gets no
    // paragraph mark at its end.
    EXPECT_TRUE(rtf.contains("rst\\par\nsec}"));
    // The same bytes are offered under both type names, so programs that ask for either one can
    // paste the formatting.
    EXPECT_EQ(data->data(QStringLiteral("application/rtf")), rtf);

    display.selectEverything();
    // The caret reads as the start of the selection, so it is 0 after selecting everything.
    EXPECT_EQ(display.caret(), 0);
    EXPECT_EQ(display.selectionLength(), display.textLength());
}

TEST_F(DisplayAreaTest, RtfCarriesFontColourAndEscapes) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    font.setBold(true);
    font.setItalic(true);
    display.setDisplayFont(font);
    // The colour table holds decimal components: 0x12, 0x34 and 0x56 become 18, 52 and 86.
    display.setTextColor(settings::makeDirectColor(0x12, 0x34, 0x56));
    show({"{a\\b}", "\x80 \xe9"});
    const QByteArray rtf = display.toRtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red18\\green52\\blue86;}"));
    // RTF gives font sizes in half points, so 16 points becomes fs32. Colour 1 is the first real
    // entry, since the table opens with an empty one. Braces and backslashes are escaped, and
    // bytes above ASCII are written as two hex digits.
    EXPECT_TRUE(rtf.contains("\\fs32\\b\\i\\cf1 \\{a\\\\b\\}\\par\n\\'80 \\'e9\\par\n}"));
    EXPECT_TRUE(rtf.endsWith("}\n"));

    // Characters outside the code page go as Unicode with a one-byte fallback.
    display.clear();
    display.insertPlainText(QStringLiteral("\u0142\u20ac"));
    // U+0142 is 322 in decimal and is followed by the fallback "?". The euro sign does exist in
    // the code page, as byte 80, so it takes the short form.
    EXPECT_TRUE(display.toRtf().contains("\\u322?\\'80}"));
}

// Lets an independent reader interpret the RTF, so that a mistake shared by the writer and the
// string checks elsewhere would still show. The sample includes accents, escaped characters and an
// empty line.
TEST_F(DisplayAreaTest, RtfRoundTripsThroughUnrtf) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        << "unrtf is missing (see tools/debian-packages-test.txt)";
    show({"Caf\xe9 \xe8 \xc2 {x} \\", "", "second line"});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("book.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(display.toRtf());
    // Closing flushes the buffered bytes to disk before the other process reads the file.
    file.close();

    const auto output =
        runTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), file.fileName()});
    ASSERT_TRUE(output.has_value());
    // unrtf writes its text output in an 8-bit character set.
    QStringList lines;
    for (const QString& line : QString::fromLatin1(*output).split(u'\n')) {
        // Lines starting with ### are unrtf's own remarks and not part of the document.
        if (!line.startsWith(QStringLiteral("###")))
            lines << line;
    }
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Café è Â {x} \\\n\nsecond line")))
        << text.toStdString();
}

TEST_F(DisplayAreaTest, SystemColoursFollowThePalette) {
    // The palette belongs to the application, so it is kept here to be put back at the end for the
    // tests that follow.
    const QPalette original = QApplication::palette();
    QSignalSpy background(&display, &DisplayArea::backgroundColorChanged);

    // The starting colours, set again: the panel around still learns of them.
    display.setBackgroundColor(settings::kSystemWindowColor);
    display.setTextColor(settings::kSystemWindowTextColor);
    // The signal must come even though the colour did not change, and setting the text colour must
    // not add another.
    ASSERT_EQ(background.size(), 1);
    EXPECT_EQ(background.at(0).at(0).value<QColor>(),
              QApplication::palette(&display).color(QPalette::Base));
    QPalette changed = original;
    changed.setColor(QPalette::Base, QColor(1, 2, 3));
    changed.setColor(QPalette::Text, QColor(4, 5, 6));
    QApplication::setPalette(changed);
    // The resolved colour is worked out from the current application palette at once, while the
    // widget's own palette catches up later.
    EXPECT_EQ(display.resolvedBackgroundColor(), QColor(1, 2, 3));
    // The display settles on the new palette once the change has gone round.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return display.palette().color(QPalette::Base) == QColor(1, 2, 3); }, 2000));
    EXPECT_EQ(display.palette().color(QPalette::Text), QColor(4, 5, 6));
    ASSERT_FALSE(background.isEmpty());
    EXPECT_EQ(background.last().at(0).value<QColor>(), QColor(1, 2, 3));

    // A direct colour stays put.
    display.setBackgroundColor(settings::makeDirectColor(200, 100, 50));
    EXPECT_EQ(background.last().at(0).value<QColor>(), QColor(200, 100, 50));
    // Taken before the second palette change, so that the comparison below shows that a fixed
    // background causes no further signal.
    const auto emitted = background.size();
    changed.setColor(QPalette::Base, QColor(7, 8, 9));
    QApplication::setPalette(changed);
    deliverPendingEvents(); // the display takes a palette change on a queued call
    EXPECT_EQ(display.palette().color(QPalette::Base), QColor(200, 100, 50));
    // The text still follows the system; it reads the same because only the Base entry was altered
    // this time.
    EXPECT_EQ(display.palette().color(QPalette::Text), QColor(4, 5, 6));
    EXPECT_EQ(background.size(), emitted);
    // The getter returns the stored colour number, not the resolved QColor, so a system value
    // would also come back as such.
    EXPECT_EQ(display.backgroundColor(), settings::makeDirectColor(200, 100, 50));

    QApplication::setPalette(original);
    deliverPendingEvents();
}

// Without focus the selection is hidden by giving the highlight the same colours as ordinary text:
// black behind, red in front. The events are sent directly, so the result does not hinge on the
// desktop granting focus.
TEST_F(DisplayAreaTest, SelectionShowsOnlyWithFocus) {
    display.setBackgroundColor(settings::makeDirectColor(0, 0, 0));
    display.setTextColor(settings::makeDirectColor(255, 0, 0));
    const QColor systemHighlight = QApplication::palette(&display).color(QPalette::Highlight);
    // If the system highlight were black too, the hidden and visible states could not be told
    // apart.
    ASSERT_NE(systemHighlight, QColor(Qt::black));

    QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&display, &lost);
    EXPECT_EQ(display.palette().color(QPalette::Highlight), QColor(Qt::black));
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&display, &in);
    EXPECT_EQ(display.palette().color(QPalette::Highlight), systemHighlight);
    // Losing focus to a popup, such as a context menu, must leave the selection visible.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&display, &popup);
    EXPECT_EQ(display.palette().color(QPalette::Highlight), systemHighlight);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&display, &out);
    EXPECT_EQ(display.palette().color(QPalette::Highlight), QColor(Qt::black));
    EXPECT_EQ(display.palette().color(QPalette::HighlightedText), QColor(Qt::red));
}

TEST_F(DisplayAreaTest, ClearKeepsFontAndColours) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(21);
    display.setDisplayFont(font);
    // Red is in the lowest byte of a colour number, so 255 is pure red and 0 is black.
    display.setTextColor(255);
    display.setBackgroundColor(0);
    show({"text"});
    display.clear();
    show({"more"});
    // The document's default font is checked as well as the display's own record of it, since new
    // text is laid out with the former.
    EXPECT_EQ(display.document()->defaultFont().pointSize(), 21);
    EXPECT_EQ(display.displayFont().pointSize(), 21);
    EXPECT_EQ(display.resolvedTextColor(), QColor(Qt::red));
    EXPECT_EQ(display.palette().color(QPalette::Base), QColor(Qt::black));
}

TEST(Colors, DirectAndSystemValues) {
    using quenmark::ui::fromQColor;
    using quenmark::ui::toQColor;
    // A hand-made palette with a different grey for each role, so a mix-up between two roles
    // shows, whatever the desktop theme.
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 1, 1));
    palette.setColor(QPalette::Text, QColor(2, 2, 2));
    palette.setColor(QPalette::Window, QColor(3, 3, 3));
    palette.setColor(QPalette::WindowText, QColor(4, 4, 4));
    palette.setColor(QPalette::Button, QColor(5, 5, 5));
    palette.setColor(QPalette::ButtonText, QColor(6, 6, 6));
    palette.setColor(QPalette::Highlight, QColor(7, 7, 7));
    palette.setColor(QPalette::HighlightedText, QColor(8, 8, 8));
    // Direct values hold blue, green and red from high to low: 0x00563412 is red 0x12, green 0x34,
    // blue 0x56. The 0x7F case shows that the top byte is ignored as long as its highest bit is
    // clear. With that bit set, the rest is an index to a palette role, and an index without a
    // role gives black.
    const std::pair<settings::ColorValue, QColor> cases[] = {
        {0x00000000u, QColor(0, 0, 0)},          {0x000000FFu, QColor(255, 0, 0)},
        {0x00563412u, QColor(0x12, 0x34, 0x56)}, {0x7F563412u, QColor(0x12, 0x34, 0x56)},
        {0x80000005u, QColor(1, 1, 1)},          {0x80000008u, QColor(2, 2, 2)},
        {0x80000004u, QColor(3, 3, 3)},          {0x80000007u, QColor(4, 4, 4)},
        {0x8000000Fu, QColor(5, 5, 5)},          {0x80000012u, QColor(6, 6, 6)},
        {0x8000000Du, QColor(7, 7, 7)},          {0x8000000Eu, QColor(8, 8, 8)},
        {0x80000019u, QColor(Qt::black)},        {0x80000040u, QColor(Qt::black)},
        {0x80FFFFFFu, QColor(Qt::black)},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(toQColor(value, palette), expected) << std::hex << value;

    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
    // A colour defined by hue must be converted to RGB first: hue 0 at full saturation and value
    // is pure red, 0xFF in the lowest byte.
    EXPECT_EQ(fromQColor(QColor::fromHsv(0, 255, 255)), 0x000000FFu);
}
