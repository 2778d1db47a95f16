// Any bytes as a typed verse reference: the answer must name a verse of the book, ignore the
// case of letters, and agree with the reference written out plainly. The other way round, a
// reference built from the bytes (a numeral, a comma, decimal digits) gives the verse its digits
// name, or nothing when the book has no such verse.
#include "BookText.h"
#include "VerseEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace quenmark;
using reader::parseVerseReference;

namespace {

std::string withCase(std::string_view text, bool upper) {
    std::string out(text);
    for (char& c : out) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace

// The reference the bytes spell: chapter and letter case from the first byte, leading zeros
// from the second, then up to four decimal digits from the rest, checked against its own reading.
void checkBuiltReference(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return;
    static constexpr std::string_view kNumerals[] = {"i", "ii", "iii"};
    const int chapter = data[0] % 3;
    std::string text = withCase(kNumerals[chapter], (data[0] & 4) != 0) + ",";
    text.append(data[1] % 4, '0');
    long number = 0;
    for (std::size_t i = 2; i < size && i < 6; ++i) {
        const int digit = data[i] % 10;
        text += static_cast<char>('0' + digit);
        number = 10 * number + digit;
    }
    if (size == 2 && data[1] % 4 == 0)
        return; // no digits at all
    const auto found = parseVerseReference(text);
    if (number >= 1 && number <= book::verseCount(chapter)) {
        if (!found || found->chapter != chapter || found->verse != number - 1)
            std::abort();
    } else if (found) {
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkBuiltReference(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto found = parseVerseReference(text);

    if (parseVerseReference(withCase(text, true)) != found ||
        parseVerseReference(withCase(text, false)) != found)
        std::abort();
    if (text.find(',') == std::string_view::npos && found)
        std::abort();
    if (!found)
        return 0;

    if (found->chapter < 0 || found->chapter >= book::kChapterCount || found->verse < 0 ||
        found->verse >= book::verseCount(found->chapter))
        std::abort();
    static constexpr std::string_view kNumerals[] = {"i", "ii", "iii"};
    const std::string chapterPart = withCase(text.substr(0, text.find(',')), false);
    if (chapterPart != kNumerals[found->chapter])
        std::abort();
    const std::string plain =
        std::string(kNumerals[found->chapter]) + "," + std::to_string(found->verse + 1);
    if (parseVerseReference(plain) != found)
        std::abort();
    return 0;
}
