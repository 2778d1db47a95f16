#pragma once
// The window's pictures as drawn when the program was built, at the sizes the first frame,
// the menus and the window icon ask for at scales 1 and 2: drawing them at start-up parsed
// their SVG, the largest cost of the first frame after Qt's own. Other sizes and modes are
// drawn from the SVG when asked for.
#include <cstdint>
#include <span>
#include <string_view>

namespace quenmark::ui {

struct PrerenderedPicture {
    const char* name;            // the SVG file's base name
    int side;                    // square, in device pixels
    bool rim;                    // drawn over the light rim
    const std::uint32_t* pixels; // premultiplied ARGB32, row after row
};

// Made by quenmark_prerender at build time.
std::span<const PrerenderedPicture> prerenderedPictures();

// Null when the picture was not drawn at that size.
const std::uint32_t* findPrerendered(std::string_view name, int side);

} // namespace quenmark::ui
