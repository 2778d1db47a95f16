#pragma once
// The code page's table, said once. Header-only, so that the book tool, which a cross build
// compiles for the build machine on its own, reads the same table as the program.
#include <array>

namespace quenmark::book {

// 0x80..0x9F, where the code page differs from Latin-1; 0 marks the five bytes it leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which this program reads as U+FFFD.
inline constexpr std::array<char32_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr bool isDefinedWindows1252Byte(unsigned char byte) noexcept {
    return byte < 0x80 || byte >= 0xA0 || kWindows1252High[byte - 0x80] != 0;
}

} // namespace quenmark::book
