#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenmark::settings {

// Reads every number the program takes from text: settings values and typed-in prompts.
// The whole text must be exactly one of
//   blanks, an optional '+' or '-', decimal digits            (the value must fit in 32 bits)
//   blanks, "$", "x", "X", "0x" or "0X", hexadecimal digits   (no sign; at most 8 digits after
//                                                              leading zeros, 0x80000000 and up
//                                                              give the negative value of the
//                                                              same bits)
// where a blank is the space character only. Anything else gives `fallback`.
std::int32_t convertInteger(std::string_view text, std::int32_t fallback) noexcept;

// Signed decimal with no plus sign and no leading zeros, which convertInteger reads back.
std::string formatInteger(std::int32_t value);

} // namespace quenmark::settings
