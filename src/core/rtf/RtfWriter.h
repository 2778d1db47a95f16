#pragma once
// Rich Text Format documents of plain lines in one look, as saved and copied.
#include <span>
#include <string>
#include <string_view>

namespace quenmark::rtf {

struct Color {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct Style {
    std::u16string face;
    double points = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Color color;
};

// The lines joined by paragraph breaks, in the style's face, size and colour. Characters
// the Windows-1252 code page holds go as its bytes, others as Unicode with a '?' fallback;
// control characters (C0 other than a tab in the text, DEL, C1) are left out. The size is
// held to what the format can say: half a point to 16383.5 points.
std::string document(std::span<const std::u16string_view> lines, const Style& style);

} // namespace quenmark::rtf
