/*
 * Turns typed text or three key codes into a zero-based position, or into nothing when no such
 * verse exists. Both routes work out a chapter index and a one-based verse number, then let
 * verseIn check the verse against that chapter's length.
 */
#include "reader/VerseEntry.h"

#include "book/BookText.h"
#include "reader/TypedText.h"
#include "settings/IntegerText.h"

#include <string>

namespace quenmark::reader {

namespace {

int digitOf(int key) {
    if (key >= vk::Digit0 && key <= vk::Digit0 + 9)
        return key - vk::Digit0;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        return key - vk::Numpad0;
    return -1;
}

// The chapter must already be in range, because it is used to look up the verse count.
std::optional<Position> verseIn(int chapter, long verseNumber) {
    if (verseNumber < 1 || verseNumber > book::verseCount(chapter))
        return std::nullopt;
    return Position{chapter, static_cast<int>(verseNumber - 1)};
}

} // namespace

std::optional<Position> parseVerseReference(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');

    const auto comma = lower.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const std::string_view chapterPart = std::string_view(lower).substr(0, comma);
    const std::string_view versePart = std::string_view(lower).substr(comma + 1, kMaxTypedLength);
    const int verse = settings::convertInteger(versePart, 1);

    int chapter = -1;
    // The match is exact, so a space before the comma makes the reference name nothing.
    if (chapterPart == "i")
        chapter = 0;
    else if (chapterPart == "ii")
        chapter = 1;
    else if (chapterPart == "iii")
        chapter = 2;
    else
        return std::nullopt;
    return verseIn(chapter, verse);
}

std::optional<Position> decodeKeys(const std::array<int, 3>& keys) {
    const int chapterDigit = digitOf(keys[0]);
    const int tens = digitOf(keys[1]);
    const int units = digitOf(keys[2]);
    // A non-digit counts as 0 here, giving chapter -1, which is refused below. Keys 2, 0, 5 give
    // chapter 1 and verse 5, hence {1, 4}.
    const int chapter = (chapterDigit < 0 ? 0 : chapterDigit) - 1;
    const int verse = 10 * (tens < 0 ? 0 : tens) + (units < 0 ? 0 : units);
    if (chapter < 0 || chapter >= book::kChapterCount)
        return std::nullopt;
    return verseIn(chapter, verse);
}

std::optional<std::array<int, 3>> KeyBuffer::push(int key) {
    for (std::size_t i = 0; i < 2; ++i) {
        if (slots_[i] == 0) {
            slots_[i] = key;
            return std::nullopt;
        }
    }
    slots_[2] = key;
    // Copied before clear() empties the slots.
    const auto full = slots_;
    clear();
    return full;
}

} // namespace quenmark::reader
