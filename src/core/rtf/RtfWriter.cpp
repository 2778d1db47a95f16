#include "RtfWriter.h"

#include "Windows1252.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quenmark::rtf {

namespace {

// C0 and C1 controls and DEL: nothing a reader could show.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

enum class Where { Text, FontTable };

void appendText(std::string& out, std::u16string_view text, Where where) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto appendByte = [&](unsigned byte) {
        out += "\\'";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    };
    for (const char16_t c : text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t' && where == Where::Text) {
            out += "\\tab ";
        } else if (isControl(c)) {
            continue;
        } else if (c == u';' && where == Where::FontTable) {
            appendByte(';'); // a bare one ends the font's entry
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const auto byte = book::windows1252Byte(c)) {
            appendByte(*byte);
        } else {
            // \uN takes a signed 16-bit number; the '?' is the one-byte fallback of \uc1.
            out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + '?';
        }
    }
}

// Half points as \fs takes them: a positive signed 16-bit number.
long halfPoints(double points) {
    constexpr double kLargest = 32767;
    if (std::isnan(points))
        return 24;
    return std::lround(std::clamp(points * 2, 1.0, kLargest));
}

} // namespace

std::string document(std::span<const std::u16string_view> lines, const Style& style) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    appendText(out, style.face, Where::FontTable);
    out += ";}}\n{\\colortbl ;\\red" + std::to_string(style.color.red) + "\\green" +
           std::to_string(style.color.green) + "\\blue" + std::to_string(style.color.blue) +
           ";}\n\\uc1\\pard\\plain\\f0\\fs" + std::to_string(halfPoints(style.points));
    if (style.bold)
        out += "\\b";
    if (style.italic)
        out += "\\i";
    if (style.underline)
        out += "\\ul";
    if (style.strikeOut)
        out += "\\strike";
    out += "\\cf1 ";
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // The line feed only ends the control word; RTF readers ignore it.
        if (index > 0)
            out += "\\par\n";
        appendText(out, lines[index], Where::Text);
    }
    out += "}\n";
    return out;
}

} // namespace quenmark::rtf
