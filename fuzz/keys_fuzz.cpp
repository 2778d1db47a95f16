// Any sequence of key codes sent to the reader's key handler: the position always names a verse
// that the display shows, the key buffer keeps at most two keys, and every third key jumps to the
// verse its digits name, whichever row of digit keys typed them.
#include "book/BookText.h"
#include "reader/Reader.h"
#include "reader/VerseEntry.h"
#include "testing/FakePorts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace quenmark;
using namespace quenmark::reader;

namespace {

int digitOf(int key) {
    if (key >= vk::Digit0 && key <= vk::Digit0 + 9)
        return key - vk::Digit0;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        return key - vk::Numpad0;
    return -1;
}

int otherRow(int key) {
    const int digit = digitOf(key);
    if (digit < 0)
        return key;
    return (key >= vk::Numpad0 ? vk::Digit0 : vk::Numpad0) + digit;
}

bool inBook(Position p) {
    return p.chapter >= 0 && p.chapter < book::kChapterCount && p.verse >= 0 &&
           p.verse < book::verseCount(p.chapter);
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::FakeDisplay display;
    testing::FakeTimer timer;
    Reader reader(display, timer);
    // An odd first byte turns flash mode on at the speed of its other bits, so that moves
    // also retime the timer.
    if (size > 0 && (data[0] & 1)) {
        struct : Prompter {
            std::string speed;
            std::optional<std::string> askLine(std::string_view, std::string_view,
                                               std::string_view) override {
                return speed;
            }
        } prompter;
        prompter.speed = std::to_string(data[0] >> 1);
        reader.flashCommand(prompter);
        check(timer.active);
    }

    KeyBuffer shadow;
    for (std::size_t i = 1; i < size;) {
        // Most keys are one byte; 0xF0 and above bring a full 32-bit code.
        int key = data[i++];
        if (key >= 0xF0 && i + 4 <= size) {
            std::memcpy(&key, data + i, 4);
            i += 4;
        }
        reader.keyDown(key);

        check(inBook(reader.position()));
        check(display.updates == 0);
        check(display.lines.empty() ||
              (display.lines.size() == 1 &&
               display.lines[0] ==
                   book::verseDisplayLine(reader.position().chapter, reader.position().verse)));
        if (timer.active && !display.lines.empty())
            check(timer.ms == static_cast<std::uint32_t>(display.textLength()) *
                                  static_cast<std::uint32_t>(reader.flashSpeed()));

        const auto keys = shadow.push(key);
        check(reader.keyBuffer().contents() == shadow.contents());
        check(shadow.contents()[2] == 0);
        if (!keys)
            continue;
        const auto target = decodeKeys(*keys);
        check(decodeKeys({otherRow((*keys)[0]), otherRow((*keys)[1]), otherRow((*keys)[2])}) ==
              target);
        if (!target)
            continue;
        check(inBook(*target));
        check(reader.position() == *target);
        const int chapter = digitOf((*keys)[0]);
        const int tens = digitOf((*keys)[1]);
        const int units = digitOf((*keys)[2]);
        if (tens >= 0 && units >= 0)
            check(chapter - 1 == target->chapter && 10 * tens + units == target->verse + 1);
    }
    return 0;
}
