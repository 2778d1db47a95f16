#include "DocumentPositions.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

using quenmark::ui::FindOptions;
namespace ui = quenmark::ui;

namespace {

// As the display holds them: every line followed by a break, then an empty last line.
std::unique_ptr<QTextDocument> documentOf(const QStringList& lines) {
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    for (const QString& line : lines)
        cursor.insertText(line + QChar(QChar::ParagraphSeparator));
    return document;
}

// a0 b1 CR2 LF3 | CR4 LF5 | c6 d7 e8 CR9 LF10 | 11; in the document a0 b1 |2 |3 c4 d5 e6 |7 8.
const QStringList kLines = {QStringLiteral("ab"), QString(), QStringLiteral("cde")};

} // namespace

TEST(DocumentPositions, CountEachBreakAsTwo) {
    const auto document = documentOf(kLines);
    EXPECT_EQ(ui::crlfLength(*document), 11);
    EXPECT_EQ(ui::crlfText(*document), QStringLiteral("ab\r\n\r\ncde\r\n"));

    const std::pair<int, int> toCrlf[] = {{0, 0}, {2, 2}, {3, 4}, {4, 6}, {7, 9}, {8, 11}};
    for (const auto& [position, expected] : toCrlf)
        EXPECT_EQ(ui::toCrlf(*document, position), expected) << "document " << position;

    const std::pair<int, int> toDocument[] = {
        {0, 0},  {2, 2},                        // up to the CR
        {3, 3},  {5, 4},  {10, 8},              // between CR and LF: the next line's start
        {4, 3},  {6, 4},  {9, 7},      {11, 8}, // line starts and ends
        {-5, 0}, {12, 8}, {INT_MAX, 8}};        // clamped to the text
    for (const auto& [position, expected] : toDocument)
        EXPECT_EQ(ui::toDocument(*document, position), expected) << "CR LF " << position;
}

TEST(DocumentPositions, EmptyDocumentAndOneWithoutAFinalBreak) {
    const auto empty = documentOf({});
    EXPECT_EQ(ui::crlfLength(*empty), 0);
    EXPECT_EQ(ui::crlfText(*empty), QString());
    EXPECT_EQ(ui::toCrlf(*empty, 0), 0);
    EXPECT_EQ(ui::toDocument(*empty, 3), 0);
    EXPECT_EQ(ui::find(*empty, QStringLiteral("a"), 0, -1, {}), -1);

    QTextDocument plain(QStringLiteral("ab\ncd"));
    EXPECT_EQ(ui::crlfLength(plain), 6);
    EXPECT_EQ(ui::crlfText(plain), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(ui::toDocument(plain, 6), 5);
    EXPECT_EQ(ui::toCrlf(plain, 5), 6);
}

TEST(DocumentPositions, SelectionsFromTheirStart) {
    const auto document = documentOf(kLines);
    struct Case {
        int start; // document position
        int length;
        int expectedEnd; // document position
        int expectedLength;
        const char* expectedText;
    };
    const Case cases[] = {
        {0, 2, 2, 2, "ab"},     {1, 6, 5, 6, "b\r\n\r\nc"},
        {0, 3, 3, 4, "ab\r\n"}, // ending between CR and LF takes the whole break
        {7, 100, 8, 2, "\r\n"}, {8, 5, 8, 0, ""},
        {4, -3, 4, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " length " << c.length);
        QTextCursor cursor(document.get());
        cursor.setPosition(c.start);
        const QTextCursor selection = ui::selectFromStart(cursor, c.length);
        EXPECT_EQ(selection.selectionStart(), c.start);
        EXPECT_EQ(selection.selectionEnd(), c.expectedEnd);
        EXPECT_EQ(ui::crlfSelectionLength(selection), c.expectedLength);
        EXPECT_EQ(ui::crlfText(selection), QString::fromLatin1(c.expectedText));
    }
}

TEST(DocumentPositions, FindsForwardInTheCrLfText) {
    // O0 n1 e2 _3 t4 w5 o6 CR7 LF8 t9 w10 o11 -12 o13 n14 e15 _16 T17 w18 o19 _20 x21 CR22
    // LF23 x24 a25 .26 a27 .28 CR29 LF30
    const auto document = documentOf(
        {QStringLiteral("One two"), QStringLiteral("two-one Two_x"), QStringLiteral("xa.a.")});
    struct Case {
        const char* text;
        int start;
        int length;
        bool matchCase;
        bool wholeWord;
        int expected;
    };
    const Case cases[] = {
        {"two", 0, -1, false, false, 4},
        {"two", 5, -1, false, false, 9}, // a break counts as two
        {"Two", 0, -1, true, false, 17},
        {"two", 10, -1, false, true, -1}, // "Two_x": the underscore joins the word
        {"one", 0, -1, false, true, 0},
        {"one", 1, -1, false, true, 13},
        {"a.", 0, -1, false, true, 27}, // after the rejected match at 25
        {"o\r\nt", 0, -1, false, false, 6},
        {"two", 0, 7, false, false, 4},
        {"two", 0, 6, false, false, -1}, // the match must end inside the window
        {"two", 4, 0, false, false, -1},
        {"x", 20, INT_MAX, false, false, 21},
        {"one", -5, 3, false, false, 0},
        {"two", 1000, -1, false, false, -1},
        {"three", 0, -1, false, false, -1},
        {"", 0, -1, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.text << " from " << c.start << " over " << c.length
                     << (c.matchCase ? " case" : "") << (c.wholeWord ? " word" : ""));
        EXPECT_EQ(ui::find(*document, QString::fromLatin1(c.text), c.start, c.length,
                           FindOptions{c.matchCase, c.wholeWord}),
                  c.expected);
    }
}
