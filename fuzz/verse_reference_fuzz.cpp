// Any bytes as a typed verse reference: the answer must name a verse of the book, ignore the
// case of letters, and agree with the reference written out plainly.
#include "book/BookText.h"
#include "reader/VerseEntry.h"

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
