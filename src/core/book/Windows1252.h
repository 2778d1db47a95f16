#pragma once
// Conversion between the book's Windows-1252 bytes and UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace quenmark::book {

// Every byte maps to a code point; the five undefined bytes map to U+FFFD.
std::string windows1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold become '?'.
std::string utf8ToWindows1252(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t windows1252CodePoint(unsigned char byte);

// The Windows-1252 byte of one code point, or nothing when the code page has none.
std::optional<unsigned char> windows1252Byte(char32_t codePoint);

} // namespace quenmark::book
