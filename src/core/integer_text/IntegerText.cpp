/*
 * Turns text into 32-bit signed integers and back. convertInteger skips leading spaces, picks
 * hexadecimal or decimal by the prefix, and gives the fallback when the parser refuses the rest. A
 * trailing space or a sign before a hexadecimal prefix is therefore refused.
 */
#include "IntegerText.h"

#include <charconv>
#include <optional>

namespace quenmark::settings {
namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> parseHexDigits(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint32_t bits = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // Leading zeros do not count towards the eight digits that fit 32 bits.
        if (significant == 0 && digit == 0)
            continue;
        if (++significant > 8)
            return std::nullopt;
        bits = (bits << 4) | static_cast<std::uint32_t>(digit);
    }
    // Conversion to a signed type is modular since C++20: 0xFFFFFFFF becomes -1.
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further, to 2147483648.
    const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint32_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint32_t>(c - '0');
        // Tested before multiplying, so nothing wraps. After 214748364 a digit 8 is refused
        // without a minus, since (2147483647 - 8) / 10 is 214748363, but accepted with one.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // Negating while unsigned avoids signed overflow for -2147483648.
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

} // namespace

std::int32_t convertInteger(std::string_view text, std::int32_t fallback) noexcept {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return fallback;
    text.remove_prefix(start);

    std::optional<std::int32_t> value;
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X')
        value = parseHexDigits(text.substr(1));
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        value = parseHexDigits(text.substr(2));
    else
        value = parseDecimal(text);
    return value.value_or(fallback);
}

std::string formatInteger(std::int32_t value) {
    // The longest result, "-2147483648", takes 11 characters. to_chars writes no terminator, so
    // the end pointer sets the length.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

} // namespace quenmark::settings
