#pragma once
// The book's text store and the texts composed from it for the display.
// All text is Windows-1252 bytes, one byte per character.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenmark::book {

inline constexpr int kChapterCount = 3;

// The verses of a chapter, as counted in its text; 0 for an index outside the book.
int verseCount(int chapter);

// The stored line of a chapter's list; the empty text outside the list.
std::string_view verseLine(int chapter, int verse);

// "I,", "II," or "III,"; empty outside the book.
std::string_view chapterNumeral(int chapter);

// The numeral immediately followed by the stored line, e.g. "II,5. ...".
std::string verseDisplayLine(int chapter, int verse);

// All lines of one chapter's list, its lines after the verses included.
std::span<const std::string_view> chapterLines(int chapter);

std::span<const std::string_view> headingLines();
std::span<const std::string_view> commentaryLines();

// Heading block, chapter headings and all chapter lists, in display order.
const std::vector<std::string_view>& wholeBookLines();

} // namespace quenmark::book
