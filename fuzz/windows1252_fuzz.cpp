// Any bytes as Windows-1252 text: the UTF-8 made of them holds one character per byte and turns
// back into the same bytes, but for the five bytes the code page leaves undefined, which come
// back as '?'. Any bytes as UTF-8 convert back without a crash.
#include "Windows1252.h"
#include "Windows1252Table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace quenmark::book;

namespace {

bool undefinedInCodePage(unsigned char byte) {
    return !isDefinedWindows1252Byte(byte);
}

// Characters of UTF-8 text, or -1 when it is not well formed.
long characterCount(std::string_view utf8) {
    long count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++count) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC2 ? 2
                                                  : 0;
        if (length == 0 || i + length > utf8.size())
            return -1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80)
                return -1;
        i += length;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = windows1252ToUtf8(bytes);
    if (characterCount(utf8) != static_cast<long>(size))
        std::abort();
    std::string expected(bytes);
    for (char& c : expected)
        if (undefinedInCodePage(static_cast<unsigned char>(c)))
            c = '?';
    if (utf8ToWindows1252(utf8) != expected)
        std::abort();
    [[maybe_unused]] const std::string any = utf8ToWindows1252(bytes);
    return 0;
}
