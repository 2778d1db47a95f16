/*
 * Checks the conversion between settings text and signed 32-bit integers in both directions. Two
 * tables feed convertInteger accepted and refused spellings with -7 as the fallback, which no
 * accepted row expects, so a refusal cannot pass for a parsed number. formatInteger is compared
 * with fixed text, then read back through convertInteger.
 */
#include "IntegerText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string_view>

namespace quenmark::settings {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(ConvertInteger, AcceptsDecimalAndHexadecimalForms) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    // Hexadecimal digits fill the 32 bits as a pattern, so $FFFFFFFF is -1, while decimals must
    // fit the signed range. Leading zeros never count towards the length.
    const Case cases[] = {
        {"16", 16},
        {"+16", 16},
        {"016", 16},
        {" 16", 16},
        {"   -16", -16},
        {"0", 0},
        {"-0", 0},
        {"0000000000000000000016", 16},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"-0002147483648", kMin},
        {"$10", 16},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"  $10", 16},
        {"$abcDEF", 0xABCDEF},
        {"$7FFFFFFF", kMax},
        {"$80000000", kMin},
        {"$FFFFFFFF", -1},
        {"0x00000000FF", 255},
        {"$000000000000012345678", 0x12345678},
        {"x0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertInteger(c.text, -7), c.expected) << '"' << c.text << '"';
    }
}

TEST(ConvertInteger, GivesTheFallbackForAnythingElse) {
    // Only leading spaces are skipped, and a sign goes with decimal digits alone. The last text
    // states its length, so the NUL is part of it.
    const std::string_view cases[] = {
        "",
        " ",
        "16 ",
        "1 6",
        "16a",
        "\t16",
        "16\n",
        "-$10",
        "+0x10",
        "$",
        "x",
        "0x",
        "+",
        "-",
        "- 16",
        "$ 10",
        "0x-1",
        "$G",
        "00x10",
        "1e3",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "$100000000",
        "0x123456789",
        std::string_view("1\0", 2),
    };
    for (const auto text : cases) {
        EXPECT_EQ(convertInteger(text, -7), -7) << '"' << text << '"';
    }
}

TEST(FormatInteger, WritesSignedDecimalThatReadsBack) {
    EXPECT_EQ(formatInteger(0), "0");
    EXPECT_EQ(formatInteger(16), "16");
    EXPECT_EQ(formatInteger(-2147483643), "-2147483643");
    EXPECT_EQ(formatInteger(kMin), "-2147483648");
    EXPECT_EQ(formatInteger(kMax), "2147483647");
    // The fallback 42 is not in the list, so a failed read shows.
    for (const std::int32_t value : {kMin, kMin + 1, -255, -1, 0, 1, 255, kMax - 1, kMax}) {
        EXPECT_EQ(convertInteger(formatInteger(value), 42), value);
    }
}

} // namespace
} // namespace quenmark::settings
