/*
 * Checks the RTF text made from UTF-16 lines and a style. The style goes into the font table, the
 * colour table and the run of control words before the text; the lines follow, escaped and joined.
 * Most checks compare only the end of the document, from the colour word to the closing brace.
 */
#include "rtf/RtfWriter.h"

#include <gtest/gtest.h>
#include <vector>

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
    // Sizes are written in half points, so 16 becomes 32. Colour 1 is the first one given, since
    // the empty entry before it in the table is number 0.
    EXPECT_TRUE(rtf.ends_with("\\uc1\\pard\\plain\\f0\\fs32\\b\\i\\cf1 text}\n"));

    style.bold = style.italic = false;
    style.underline = style.strikeOut = true;
    style.points = 9.75; // half points, rounded
    EXPECT_TRUE(write({u"text"}, style).ends_with("\\fs20\\ul\\strike\\cf1 text}\n"));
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
    // Units from 0x8000 up are written less 65536: 0xFFE0 is 65504 and becomes -32.
    const Case cases[] = {
        {u"{a\\b}", "\\{a\\\\b\\}"},
        {u"a\tb", "a\\tab b"},
        {u"a\x01\nb", "ab"},                            // other control characters go
        {u"\u20ac \u00e9 \u00c2", "\\'80 \\'e9 \\'c2"}, // the code page's own bytes
        {u"\u0142\u20ac", "\\u322?\\'80"},              // outside it: Unicode, '?' fallback
        {u"\uffe0", "\\u-32?"},                         // \uN is a signed 16-bit number
        {u"\U0001F600", "\\u-10179?\\u-8704?"},         // a surrogate pair, half by half
        {u"\u0081", "\\u129?"},                         // a C1 control the code page lacks
    };
    for (const Case& c : cases)
        EXPECT_TRUE(write({c.text}).ends_with("\\cf1 " + c.rtf + "}\n")) << c.rtf;

    Style style;
    style.face = u"Odd {Face}\\";
    EXPECT_NE(write({}, style).find("\\fcharset0 Odd \\{Face\\}\\\\;}}"), std::string::npos);
}
