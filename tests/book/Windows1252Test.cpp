/*
 * Converts short strings and single bytes between Windows-1252 and UTF-8, both ways, and compares
 * them with fixed literals or with the byte they came from.
 */
#include "Windows1252.h"

#include <gtest/gtest.h>

using namespace quenmark::book;

TEST(Windows1252, DecodesAccentsAndTheHighControlRange) {
    EXPECT_EQ(windows1252ToUtf8("caf\xE9 cr\xE8me \xC2"), "café crème Â");
    EXPECT_EQ(windows1252ToUtf8("\x80\x96\x97\x93"), "€–—“");
    // An undefined byte becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(windows1252ToUtf8("\x81"), "\xEF\xBF\xBD");
    // Two-byte UTF-8 whose last byte lies in 0x80-0xBF.
    EXPECT_EQ(windows1252ToUtf8("\xA3 \xB0 \xAB\xBF"), "£ ° «¿");
}

TEST(Windows1252, EncodesBackAndMarksWhatItCannotHold) {
    EXPECT_EQ(utf8ToWindows1252("café crème Â €"), "caf\xE9 cr\xE8me \xC2 \x80");
    EXPECT_EQ(utf8ToWindows1252("£ ° «¿"), "\xA3 \xB0 \xAB\xBF");
    // One mark per character, not per byte: each of these takes three bytes.
    EXPECT_EQ(utf8ToWindows1252("日本"), "??");
    // A lead byte whose continuation is missing.
    EXPECT_EQ(utf8ToWindows1252("\xC3"), "?");
}

TEST(Windows1252, EveryDefinedByteMapsBackToItself) {
    for (int byte = 0; byte < 0x100; ++byte) {
        const char32_t cp = windows1252CodePoint(static_cast<unsigned char>(byte));
        if (cp == 0xFFFD)
            continue;
        EXPECT_EQ(windows1252Byte(cp), static_cast<unsigned char>(byte)) << byte;
    }
    EXPECT_EQ(windows1252Byte(0xFFFD), std::nullopt);
    EXPECT_EQ(windows1252Byte(0x81), std::nullopt); // a C1 control the code page lacks
    EXPECT_EQ(windows1252Byte(0x0142), std::nullopt);
}
