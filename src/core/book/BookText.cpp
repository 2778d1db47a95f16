/*
 * Answers lookups by chapter and verse, both counted from 0, from the generated line lists, and
 * joins those lists into one view of the book. A chapter index outside the book gives an empty
 * text, an empty span or 0 instead of an error, so callers need no check first. Apart from the
 * composed display line, texts are handed out as views, not copies.
 */
#include "BookText.h"

#include "BookData.h"

#include <array>
#include <type_traits>

namespace quenmark::book {

namespace {

// Ties the generated counts to kChapterCount, so an index that passes validChapter is also in
// range for kVerseCounts.
static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(data::kVerseCounts)>> ==
              kChapterCount);
constexpr std::array<std::string_view, kChapterCount> kNumerals{"I,", "II,", "III,"};
constexpr std::array<std::string_view, kChapterCount> kChapterHeadings{"Chapter One", "Chapter Two",
                                                                       "Chapter Three"};

bool validChapter(int chapter) {
    return chapter >= 0 && chapter < kChapterCount;
}

} // namespace

int verseCount(int chapter) {
    return validChapter(chapter) ? data::kVerseCounts[chapter] : 0;
}

std::span<const std::string_view> chapterLines(int chapter) {
    switch (chapter) {
    case 0:
        return data::kChapter1;
    case 1:
        return data::kChapter2;
    case 2:
        return data::kChapter3;
    default:
        return {};
    }
}

// The bound is the whole list, not verseCount, so an index past the last verse still reaches the
// lines after it.
std::string_view verseLine(int chapter, int verse) {
    const auto lines = chapterLines(chapter);
    if (verse < 0 || static_cast<std::size_t>(verse) >= lines.size())
        return {};
    return lines[static_cast<std::size_t>(verse)];
}

std::string_view chapterNumeral(int chapter) {
    return validChapter(chapter) ? kNumerals[chapter] : std::string_view{};
}

// With a valid chapter but a verse outside its list, the numeral alone remains, e.g. "II,".
std::string verseDisplayLine(int chapter, int verse) {
    std::string line(chapterNumeral(chapter));
    line += verseLine(chapter, verse);
    return line;
}

std::span<const std::string_view> headingLines() {
    return data::kHeading;
}

std::span<const std::string_view> commentaryLines() {
    return data::kCommentary;
}

// Built on the first call and shared by later ones; an empty line precedes each chapter heading.
const std::vector<std::string_view>& wholeBookLines() {
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> all(data::kHeading.begin(), data::kHeading.end());
        for (int chapter = 0; chapter < kChapterCount; ++chapter) {
            all.emplace_back();
            all.push_back(kChapterHeadings[chapter]);
            const auto list = chapterLines(chapter);
            all.insert(all.end(), list.begin(), list.end());
        }
        return all;
    }();
    return lines;
}

} // namespace quenmark::book
