// Any text as lines of an RTF document: the document is 7-bit, its braces balance, and the
// text read back from its escapes is the lines' text, control characters (C0 other than tab,
// DEL, C1) left out. The reading is the test's own, of the few escapes a body can hold.
#include "RtfWriter.h"
#include "Windows1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace quenmark;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    std::abort();
}

// The text of a body of escapes: \\ \{ \} \tab \'hh \uN? and \par between lines.
std::u16string readBody(std::string_view body) {
    std::u16string text;
    for (std::size_t i = 0; i < body.size();) {
        if (body[i] != '\\') {
            text += static_cast<char16_t>(body[i++]);
            continue;
        }
        const std::string_view rest = body.substr(i + 1);
        if (rest.starts_with("\\") || rest.starts_with("{") || rest.starts_with("}")) {
            text += static_cast<char16_t>(rest[0]);
            i += 2;
        } else if (rest.starts_with("tab ")) {
            text += u'\t';
            i += 5;
        } else if (rest.starts_with("par\n")) {
            text += u'\n';
            i += 5;
        } else if (rest.starts_with("'") && rest.size() >= 3) {
            const auto byte =
                static_cast<unsigned char>(hexDigit(rest[1]) * 16 + hexDigit(rest[2]));
            text += static_cast<char16_t>(book::windows1252CodePoint(byte));
            i += 4;
        } else if (rest.starts_with("u")) {
            std::size_t end = 1;
            if (end < rest.size() && rest[end] == '-')
                ++end;
            while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
                ++end;
            check(end < rest.size() && rest[end] == '?');
            const long number = std::stol(std::string(rest.substr(1, end - 1)));
            check(number >= -32768 && number <= 32767);
            text += static_cast<char16_t>(static_cast<std::uint16_t>(number));
            i += 1 + end + 1;
        } else {
            std::abort();
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // UTF-16 code units two bytes each; a unit of 0x000A splits the lines.
    std::u16string all;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        all += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    std::vector<std::u16string_view> lines;
    std::u16string expected;
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find(u'\n', start);
        lines.push_back(std::u16string_view(all).substr(start, end - start));
        for (const char16_t c : lines.back())
            if ((c >= 0x20 && (c < 0x7F || c > 0x9F)) || c == u'\t')
                expected += c;
        if (end == std::u16string::npos)
            break;
        expected += u'\n';
        start = end + 1;
    }
    rtf::Style style;
    style.face = u"Face {x}";
    const std::string rtf = rtf::document(lines, style);

    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const auto c = static_cast<unsigned char>(rtf[i]);
        check(c < 0x80);
        if (c == '\\')
            ++i; // the escaped character is no brace
        else if (c == '{')
            ++depth;
        else if (c == '}')
            check(--depth >= 0);
        check(depth > 0 || i + 2 >= rtf.size());
    }
    check(depth == 0);

    const std::string_view start = "\\cf1 ";
    const std::size_t body = rtf.find(start);
    check(body != std::string::npos && rtf.ends_with("}\n"));
    const std::size_t from = body + start.size();
    check(readBody(std::string_view(rtf).substr(from, rtf.size() - 2 - from)) == expected);
    return 0;
}
