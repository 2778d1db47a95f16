// convertInteger against a plain model of the accepted forms built on std::from_chars.
#include "IntegerText.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using quenmark::settings::convertInteger;
using quenmark::settings::formatInteger;

namespace {

// True for empty text, which is why model tests for emptiness before each call.
bool allOf(std::string_view text, bool (*accept)(char)) {
    for (char c : text)
        if (!accept(c))
            return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Returns nullopt where convertInteger must give back its fallback. Only leading spaces are
// dropped, so a tab or a trailing space means no conversion.
std::optional<std::int32_t> model(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);

    std::string_view hex;
    bool isHex = true;
    // No sign may precede a hex prefix: "-$10" goes down the decimal path and fails on the '$'.
    if (text.starts_with("0x") || text.starts_with("0X"))
        hex = text.substr(2);
    else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X"))
        hex = text.substr(1);
    else
        isHex = false;

    if (isHex) {
        if (hex.empty() || !allOf(hex, isHexDigit))
            return std::nullopt;
        // Leading zeros do not count towards the eight digits, so "$000000001" is 1; one digit
        // stays so that "$0" is still a number.
        while (hex.size() > 1 && hex.front() == '0')
            hex.remove_prefix(1);
        if (hex.size() > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        // At most eight digits fill 32 bits, so from_chars cannot overflow above, and "$FFFFFFFF"
        // turns into -1.
        return static_cast<std::int32_t>(bits);
    }

    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !allOf(digits, isDigit))
        return std::nullopt;
    // The sign is parsed with the digits because the range is lopsided: "-2147483648" fits, while
    // "2147483648" is out of range and gives nullopt.
    const std::string decimal =
        (negative ? "-" : "") + std::string(digits); // no '+' for from_chars
    std::int32_t value = 0;
    const auto result = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (result.ec != std::errc() || result.ptr != decimal.data() + decimal.size())
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = model(text);
    // Two fallbacks tell "no conversion" apart from a value that happens to equal one of them.
    const std::int32_t a = convertInteger(text, 0);
    const std::int32_t b = convertInteger(text, -1);
    // Text "0" must give 0 both times, while "abc" must give 0 and then -1.
    if (expected ? (a != *expected || b != *expected) : (a != 0 || b != -1))
        std::abort();
    if (expected && convertInteger(formatInteger(*expected), 7) != *expected)
        std::abort();
    return 0;
}
