#include "RtfWriter.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace quenmark::rtf;

namespace {

std::string write(std::vector<std::u16string_view> lines, const Style& style = {}) {
    return document(lines, style);
}

} // namespace

TEST(RtfWriter, CarriesFaceSizeColourAndEveryStyleFlag) {
    Style style;
    style.face = u"Arial";
    style.points = 16;
    style.bold = true;
    style.italic = true;
    style.color = {0x12, 0x34, 0x56};
    const std::string rtf = write({u"text"}, style);
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0\n"));
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n"), std::string::npos);
    EXPECT_NE(rtf.find("{\\colortbl ;\\red18\\green52\\blue86;}\n"), std::string::npos);
    EXPECT_TRUE(rtf.ends_with("\\uc1\\pard\\plain\\f0\\fs32\\b\\i\\cf1 text}\n"));

    style.bold = style.italic = false;
    style.underline = style.strikeOut = true;
    EXPECT_TRUE(write({u"text"}, style).ends_with("\\fs32\\ul\\strike\\cf1 text}\n"));
}

TEST(RtfWriter, JoinsLinesByParagraphBreaks) {
    // Breaks stand between lines, not after each: four lines give three. A single empty line
    // therefore looks the same as no lines.
    EXPECT_TRUE(write({u"a", u"", u"b", u""}).ends_with("\\cf1 a\\par\n\\par\nb\\par\n}\n"));
    EXPECT_TRUE(write({u""}).ends_with("\\cf1 }\n"));
    EXPECT_TRUE(write({}).ends_with("\\cf1 }\n"));
}

TEST(RtfWriter, EscapesTextAndFace) {
    struct Case {
        std::u16string_view text;
        std::string rtf;
    };
    const Case cases[] = {
        {u"{a\\b}", R"(\{a\\b\})"},
        {u"a\tb", "a\\tab b"},
        {u"a\x01\nb", "ab"},                            // other control characters go
        {u"\u20ac \u00e9 \u00c2", R"(\'80 \'e9 \'c2)"}, // the code page's own bytes
        {u"\u0142\u20ac", "\\u322?\\'80"},              // outside it: Unicode, '?' fallback
        {u"\uffe0", "\\u-32?"},                         // \uN is a signed 16-bit number
        {u"\U0001F600", "\\u-10179?\\u-8704?"},         // a surrogate pair, half by half
        {u"a\u007f\u0080\u0081\u0085\u009fb", "ab"},    // DEL and the C1 controls go too
        {u"\u00a0\u00ff", "\\'a0\\'ff"},                // the letters right after them stay
    };
    for (const Case& c : cases)
        EXPECT_TRUE(write({c.text}).ends_with("\\cf1 " + c.rtf + "}\n")) << c.rtf;

    Style style;
    style.face = u"Odd {Face}\\";
    EXPECT_NE(write({}, style).find("\\fcharset0 Odd \\{Face\\}\\\\;}}"), std::string::npos);
    // A semicolon would end the font's entry; a tab or any other control has no place there.
    style.face = u"A;B\tC\u007f";
    EXPECT_NE(write({}, style).find("\\fcharset0 A\\'3bBC;}}"), std::string::npos);
}

TEST(RtfWriter, SizeIsHeldToWhatTheFormatCanSay) {
    const std::pair<double, const char*> cases[] = {
        {9.75, "\\fs20"},
        {16383.5, "\\fs32767"},
        {1e9, "\\fs32767"},
        {std::numeric_limits<double>::infinity(), "\\fs32767"},
        {0.1, "\\fs1"},
        {0, "\\fs1"},
        {-5, "\\fs1"},
        {-std::numeric_limits<double>::infinity(), "\\fs1"},
        {std::numeric_limits<double>::quiet_NaN(), "\\fs24"},
    };
    for (const auto& [points, control] : cases) {
        Style style;
        style.points = points;
        EXPECT_NE(write({u"x"}, style).find(std::string(control) + "\\cf1 x}"), std::string::npos)
            << points;
    }
}

#ifndef _WIN32
// unrtf (Debian package unrtf) as the reader: the face stays one entry, the size one it can
// show, and nothing of the controls reaches the page.
TEST(RtfWriter, UnrtfReadsTheFaceWholeAndNoControlCharacter) {
    Style style;
    style.face = u"Left;Right";
    style.points = 1e6;
    char name[] = "/tmp/quenmark-rtf-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    const std::string rtf = write({u"x\u007fy\u0085z"}, style);
    ASSERT_EQ(::write(fd, rtf.data(), rtf.size()), static_cast<ssize_t>(rtf.size()));
    ::close(fd);
    std::string html;
    if (FILE* unrtf =
            ::popen(("unrtf --html " + std::string(name) + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, unrtf)) > 0)
            html.append(buffer, count);
        EXPECT_EQ(::pclose(unrtf), 0) << "unrtf (Debian package unrtf) did not run";
    }
    ::unlink(name);
    // unrtf drops the escaped semicolon itself, but keeps both halves in the one face.
    EXPECT_NE(html.find("face=\"LeftRight\""), std::string::npos) << html;
    EXPECT_NE(html.find("font-size:16383pt\">"), std::string::npos) << html;
    EXPECT_NE(html.find(">xyz<"), std::string::npos) << html;
}
#endif
