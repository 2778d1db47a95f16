#pragma once
// The settings file's colour: a number that names a colour directly or one of the system's.
#include <cstdint>

namespace quenmark::settings {

// A colour is either direct, 0x00BBGGRR, or a system colour, 0x80000000 plus the index of a
// colour of the system's scheme. Any value that is not a system colour is used by its three
// low bytes.
using ColorValue = std::uint32_t;

inline constexpr ColorValue kSystemWindowColor = 0x80000005u;
inline constexpr ColorValue kSystemWindowTextColor = 0x80000008u;

constexpr bool isSystemColor(ColorValue color) noexcept {
    return (color >> 24) == 0x80u;
}
constexpr int systemColorIndex(ColorValue color) noexcept {
    return static_cast<int>(color & 0x00FFFFFFu);
}
constexpr int redOf(ColorValue color) noexcept {
    return static_cast<int>(color & 0xFFu);
}
constexpr int greenOf(ColorValue color) noexcept {
    return static_cast<int>((color >> 8) & 0xFFu);
}
constexpr int blueOf(ColorValue color) noexcept {
    return static_cast<int>((color >> 16) & 0xFFu);
}
constexpr ColorValue makeDirectColor(int red, int green, int blue) noexcept {
    return (static_cast<ColorValue>(red) & 0xFFu) | (static_cast<ColorValue>(green) & 0xFFu) << 8 |
           (static_cast<ColorValue>(blue) & 0xFFu) << 16;
}

} // namespace quenmark::settings
