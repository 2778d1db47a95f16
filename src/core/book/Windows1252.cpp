/*
 * Converts text between Windows-1252 and UTF-8 by way of code points, one character at a time.
 * Bytes below 0x80 and from 0xA0 up equal their code points; those between go through
 * kWindows1252High, by index one way and by search the other. Neither direction reports an error:
 * U+FFFD or '?' stands in for what cannot be converted.
 */
#include "Windows1252.h"

#include "Windows1252Table.h"

namespace quenmark::book {

namespace {

// Three bytes are the longest form needed, since no code point from windows1252CodePoint is above
// 0xFFFF. For example, 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

char32_t windows1252CodePoint(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char32_t cp = kWindows1252High[byte - 0x80];
    return cp == 0 ? 0xFFFD : cp;
}

std::optional<unsigned char> windows1252Byte(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<unsigned char>(codePoint);
    // The zeros that mark undefined bytes cannot match here, because code point 0 has already
    // returned above. 0x20AC is found at k = 0 and gives byte 0x80.
    for (std::size_t k = 0; k < kWindows1252High.size(); ++k)
        if (kWindows1252High[k] == codePoint)
            return static_cast<unsigned char>(0x80 + k);
    return std::nullopt;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes)
        appendUtf8(out, windows1252CodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        std::size_t len = 1;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            len = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            len = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            len = 4;
        } else {
            // A byte that cannot start a sequence, such as a lone 0x82, costs one '?' and reading
            // resumes at the next byte.
            out.push_back('?');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text gives a single '?' for all its remaining
        // bytes, so E2 82 at the end yields one.
        if (i + len > utf8.size()) {
            out.push_back('?');
            break;
        }
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;

        out.push_back(static_cast<char>(windows1252Byte(cp).value_or('?')));
    }
    return out;
}

} // namespace quenmark::book
