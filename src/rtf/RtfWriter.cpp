/*
 * Builds an RTF document in one string: a font table and a colour table with one entry each, the
 * style's switches, then the lines. The face name and the lines both pass through appendText, so
 * neither can break the group structure with braces or backslashes.
 */
#include "rtf/RtfWriter.h"

#include "book/Windows1252.h"

#include <cmath>
#include <cstdint>

namespace quenmark::rtf {

namespace {

void appendText(std::string& out, std::u16string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char16_t c : text) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const auto byte = book::windows1252Byte(c)) {
            out += "\\'";
            out += kHex[*byte >> 4];
            out += kHex[*byte & 0xF];
        } else {
            // \uN takes a signed 16-bit number; the '?' is the one-byte fallback of \uc1.
            out += "\\u" + std::to_string(static_cast<std::int16_t>(c)) + '?';
        }
    }
}

} // namespace

std::string document(std::span<const std::u16string_view> lines, const Style& style) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    appendText(out, style.face);
    // The empty entry before the first semicolon is colour 0, the reader's default, so the style's
    // colour is number 1, chosen by \cf1. \fs counts half points: 10.5 points give \fs21.
    out += ";}}\n{\\colortbl ;\\red" + std::to_string(style.color.red) + "\\green" +
           std::to_string(style.color.green) + "\\blue" + std::to_string(style.color.blue) +
           ";}\n\\uc1\\pard\\plain\\f0\\fs" + std::to_string(std::lround(style.points * 2));
    if (style.bold)
        out += "\\b";
    if (style.italic)
        out += "\\i";
    if (style.underline)
        out += "\\ul";
    if (style.strikeOut)
        out += "\\strike";
    // The closing space ends the control word and is not shown as text.
    out += "\\cf1 ";
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // The line feed only ends the control word; RTF readers ignore it.
        if (index > 0)
            out += "\\par\n";
        appendText(out, lines[index]);
    }
    out += "}\n";
    return out;
}

} // namespace quenmark::rtf
