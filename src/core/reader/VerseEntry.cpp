/*
 * Turns typed text or three key codes into a zero-based position. Both ways find the chapter first
 * and then pass the one-based verse number through verseIn, which refuses one the chapter does not
 * have.
 */
#include "VerseEntry.h"

#include "BookText.h"
#include "IntegerText.h"
#include "TypedText.h"

#include <algorithm>
#include <string_view>

namespace quenmark::reader {

int digitOf(int key) {
    if (key >= vk::Digit0 && key <= vk::Digit0 + 9)
        return key - vk::Digit0;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        return key - vk::Numpad0;
    return -1;
}

namespace {

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The chapter whose numeral (without its comma) the text is, in any case; -1 when none is.
int chapterNamed(std::string_view text) {
    for (int chapter = 0; chapter < book::kChapterCount; ++chapter) {
        std::string_view name = book::chapterNumeral(chapter);
        name = name.substr(0, name.find(','));
        // Both ranges must end together, so "I" does not match "II".
        if (std::equal(name.begin(), name.end(), text.begin(), text.end(),
                       [](char numeral, char typed) { return numeral == asciiUpper(typed); }))
            return chapter;
    }
    return -1;
}

std::optional<Position> verseIn(int chapter, long verseNumber) {
    if (verseNumber < 1 || verseNumber > book::verseCount(chapter))
        return std::nullopt;
    return Position{chapter, static_cast<int>(verseNumber - 1)};
}

} // namespace

std::optional<Position> parseVerseReference(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const int chapter = chapterNamed(text.substr(0, comma));
    if (chapter < 0)
        return std::nullopt;
    // A missing or unreadable number counts as verse 1, while a readable one out of range, such as
    // 0, names no verse.
    const int verse = settings::convertInteger(text.substr(comma + 1, kMaxTypedLength), 1);
    return verseIn(chapter, verse);
}

std::optional<Position> decodeKeys(const std::array<int, 3>& keys) {
    const int chapterDigit = digitOf(keys[0]);
    const int tens = digitOf(keys[1]);
    const int units = digitOf(keys[2]);
    // Key 1 is chapter index 0; a 0 or a key that is no digit gives -1 and is refused below.
    const int chapter = (chapterDigit < 0 ? 0 : chapterDigit) - 1;
    // A key that is no digit counts as 0 here: 2, Space, 5 reads as chapter 2, verse 5.
    const int verse = 10 * (tens < 0 ? 0 : tens) + (units < 0 ? 0 : units);
    if (chapter < 0 || chapter >= book::kChapterCount)
        return std::nullopt;
    return verseIn(chapter, verse);
}

std::optional<std::array<int, 3>> KeyBuffer::push(int key) {
    for (std::size_t i = 0; i < 2; ++i) {
        // Since 0 marks an empty slot, a key code of 0 would be overwritten by the next push.
        if (slots_[i] == 0) {
            slots_[i] = key;
            return std::nullopt;
        }
    }
    slots_[2] = key;
    const auto full = slots_;
    clear();
    return full;
}

} // namespace quenmark::reader
