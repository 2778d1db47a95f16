#pragma once
// The names of a rewrite's temporary files beside a file `target`, for every platform's names
// (char or wchar_t): ".<target>.<16 hex digits>.tmp", or ".<target>.<pid>.<n>.tmp" as earlier
// versions named them.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace quenmark::files {

template <class Char>
bool isTemporaryName(std::basic_string_view<Char> entry, std::basic_string_view<Char> target) {
    using View = std::basic_string_view<Char>;
    const auto isDigit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    const auto isHex = [&](Char c) { return isDigit(c) || (c >= Char('a') && c <= Char('f')); };
    const Char suffix[] = {Char('.'), Char('t'), Char('m'), Char('p')};
    if (entry.size() < target.size() + 7 || entry[0] != Char('.') ||
        entry.substr(1, target.size()) != target || entry[target.size() + 1] != Char('.') ||
        entry.substr(entry.size() - 4) != View(suffix, 4))
        return false;
    const View middle = entry.substr(target.size() + 2, entry.size() - target.size() - 6);
    if (middle.size() == 16 && std::all_of(middle.begin(), middle.end(), isHex))
        return true;
    const std::size_t dot = middle.find(Char('.'));
    const View pid = middle.substr(0, dot);
    const View counter = dot == View::npos ? View() : middle.substr(dot + 1);
    const auto digits = [&](View text) {
        return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), isDigit);
    };
    return digits(pid) && digits(counter);
}

} // namespace quenmark::files
