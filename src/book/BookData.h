#pragma once
// The book's lines as Windows-1252 bytes; the definitions are generated at build time.
#include <array>
#include <string_view>

namespace quenmark::book::data {
extern const std::array<std::string_view, 3> kHeading;
extern const std::array<std::string_view, 69> kChapter1;
extern const std::array<std::string_view, 79> kChapter2;
extern const std::array<std::string_view, 77> kChapter3;
extern const std::array<std::string_view, 15> kCommentary;
} // namespace quenmark::book::data
