#pragma once
// The book's lines as Windows-1252 bytes, and the verses of each chapter. The definitions are
// generated at build time from the text files, which alone say how many lines and verses
// there are.
#include <array>
#include <span>
#include <string_view>

namespace quenmark::book::data {
using Lines = std::span<const std::string_view>;
extern const Lines kHeading;
extern const Lines kChapter1;
extern const Lines kChapter2;
extern const Lines kChapter3;
extern const Lines kCommentary;
// The numbered lines at the top of each chapter; the lines after them are no verses.
extern const std::array<int, 3> kVerseCounts;
} // namespace quenmark::book::data
