/*
 * Checks the embedded book through its accessors: verse counts, lines by index, display lines with
 * a chapter numeral, the composed whole book and the commentary. Calls take chapters and verses
 * from zero, while the text numbers its verses from one. The BookText tests compute what depends
 * on the text's length from the text itself; the ShippedBook tests pin exact figures and are
 * compiled only when QUENMARK_SHIPPED_BOOK is nonzero.
 */
#include "BookText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace quenmark::book;

// Whatever text the build embeds: a chapter's verses are its lines numbered 1, 2, ... from the
// top, and its later lines are trailing lines, reached by the same index.
TEST(BookText, EachChapterCountsItsNumberedLinesAsVerses) {
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        const auto lines = chapterLines(chapter);
        int numbered = 0;
        // Stops at the first line that breaks the sequence: "1. a", "2. b", " " counts 2. The size
        // check comes first, so a chapter without trailing lines ends the loop before the index
        // runs out.
        while (numbered < static_cast<int>(lines.size()) &&
               lines[numbered].starts_with(std::to_string(numbered + 1) + ". "))
            ++numbered;
        EXPECT_EQ(verseCount(chapter), numbered) << chapter;
        for (std::size_t n = 0; n < lines.size(); ++n)
            EXPECT_EQ(verseLine(chapter, static_cast<int>(n)), lines[n]) << chapter << "," << n;
    }
}

TEST(BookText, IndicesOutsideAListGiveTheEmptyText) {
    std::vector<std::pair<int, int>> outside{{3, 0}, {-1, 0}};
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        outside.emplace_back(chapter, -1);
        // The size, not the verse count, is the first index outside: trailing lines are still
        // reachable past the last verse.
        outside.emplace_back(chapter, static_cast<int>(chapterLines(chapter).size()));
    }
    for (auto [chapter, verse] : outside)
        EXPECT_EQ(verseLine(chapter, verse), "") << chapter << "," << verse;
}

TEST(BookText, DisplayLineJoinsNumeralAndVerseWithoutBlank) {
    EXPECT_EQ(verseDisplayLine(0, 0).substr(0, 5), "I,1. ");
    EXPECT_EQ(verseDisplayLine(1, 4).substr(0, 5), "II,5.");
    // Built from the count because the prefix grows with its digits: 75 verses give "III,75. ",
    // eight characters.
    const std::string last = "III," + std::to_string(verseCount(2)) + ". ";
    EXPECT_EQ(verseDisplayLine(2, verseCount(2) - 1).substr(0, last.size()), last);
    // The verse line already carries its own "5. ", so only the numeral and comma go in front.
    EXPECT_EQ(verseDisplayLine(1, 4), std::string("II,") + std::string(verseLine(1, 4)));
}

// The heading, then each chapter after an empty line and its title, line for line.
TEST(BookText, WholeBookIsComposedInOrder) {
    const auto& lines = wholeBookLines();
    const auto heading = headingLines();
    std::vector<std::string_view> expected(heading.begin(), heading.end());
    const char* const titles[kChapterCount] = {"Chapter One", "Chapter Two", "Chapter Three"};
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        // The empty line also stands before the first chapter, which separates it from the
        // heading.
        expected.emplace_back("");
        expected.emplace_back(titles[chapter]);
        const auto text = chapterLines(chapter);
        expected.insert(expected.end(), text.begin(), text.end());
    }
    EXPECT_EQ(lines, expected);
}

TEST(BookText, CommentaryHasItsShape) {
    const auto lines = commentaryLines();
    ASSERT_EQ(lines.size(), 15u);
    for (std::size_t n : {2u, 4u, 10u, 12u, 14u})
        EXPECT_TRUE(lines[n - 1].empty()) << n;
    for (std::size_t n : {3u, 5u, 6u, 7u, 8u, 9u, 11u, 13u}) {
        EXPECT_FALSE(lines[n - 1].empty()) << n;
        EXPECT_LE(lines[n - 1].size(), 95u) << n;
    }
}

#if QUENMARK_SHIPPED_BOOK
TEST(ShippedBook, ChaptersHoldTheirVersesAndTrailingLines) {
    EXPECT_EQ(verseCount(0), 66);
    EXPECT_EQ(verseCount(1), 79);
    EXPECT_EQ(verseCount(2), 75);
    // Lines less verses leaves the trailing lines: 69 - 66 = 3 for chapter one, none for chapter
    // two, 77 - 75 = 2 for chapter three.
    EXPECT_EQ(chapterLines(0).size(), 69u);
    EXPECT_EQ(chapterLines(1).size(), 79u);
    EXPECT_EQ(chapterLines(2).size(), 77u);
    EXPECT_EQ(verseLine(0, 66), "");
    EXPECT_EQ(verseLine(0, 67), " ");
    EXPECT_EQ(verseLine(2, 76), " ");
}

TEST(ShippedBook, WholeBookIsComposedInOrder) {
    const auto& lines = wholeBookLines();
    // Three heading lines, then an empty line, a title and the text for each chapter: 3 + (2 + 69)
    // + (2 + 79) + (2 + 77) = 234.
    ASSERT_EQ(lines.size(), 234u);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Chapter One");
    EXPECT_EQ(lines[5].substr(0, 3), "1. ");
    // Chapter one's trailing lines, then the separator, then chapter two.
    EXPECT_EQ(lines[5 + 66], "");
    EXPECT_EQ(lines[5 + 67], " ");
    EXPECT_EQ(lines[5 + 68], " ");
    EXPECT_EQ(lines[5 + 69], "");
    EXPECT_EQ(lines[5 + 70], "Chapter Two");
    // Chapter two's last verse is followed directly by the separator.
    EXPECT_EQ(lines[76 + 78].substr(0, 4), "79. ");
    EXPECT_EQ(lines[76 + 79], "");
    EXPECT_EQ(lines[76 + 80], "Chapter Three");
    // Chapter three's text starts at 157, so its 75 verses end at 231 and its two trailing lines
    // close the book.
    EXPECT_EQ(lines[232], " ");
    EXPECT_EQ(lines[233], " ");
}

// The figures that the shipped text is written to.
TEST(ShippedBook, ReproducesItsFigures) {
    const auto& lines = wholeBookLines();
    // Counts two more than the length for each line, the last included. The size_t start value
    // sets the type of the running sum.
    const std::size_t characters = std::accumulate(
        lines.begin(), lines.end(), std::size_t{0},
        [](std::size_t sum, std::string_view line) { return sum + line.size() + 2; });
    EXPECT_EQ(characters, 31842u);

    std::size_t longest = 0;
    bool hasE8 = false;
    bool hasE9 = false;
    for (int chapter = 0; chapter < kChapterCount; ++chapter)
        for (int verse = 0; verse < verseCount(chapter); ++verse) {
            const auto line = verseLine(chapter, verse);
            longest = std::max(longest, line.size());
            // The embedded text is Windows-1252, where an accented letter is one byte, so a search
            // for a single char finds it.
            hasE8 = hasE8 || line.find('\xE8') != std::string_view::npos;
            hasE9 = hasE9 || line.find('\xE9') != std::string_view::npos;
        }
    EXPECT_EQ(longest, 886u);
    EXPECT_TRUE(hasE8);
    EXPECT_TRUE(hasE9);
    const auto heading = headingLines();
    EXPECT_TRUE(std::any_of(heading.begin(), heading.end(), [](std::string_view line) {
        return line.find('\xC2') != std::string_view::npos;
    }));
    EXPECT_EQ(heading[2].substr(0, 1), " ");
    EXPECT_EQ(heading[1].front(), '[');
}
#endif
