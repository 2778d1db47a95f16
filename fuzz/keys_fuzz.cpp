// Any sequence of key codes sent to the reader's key handler: the position always names a verse
// that the display shows, the key buffer keeps at most two keys, and every third key jumps to the
// verse its digits name, whichever row of digit keys typed them. The model of the buffer and of
// what three keys name is the test's own: a valid three-key sequence that jumps nowhere fails.
#include "BookText.h"
#include "Reader.h"
#include "VerseEntry.h"
#include "testing/FakePorts.h"

#include <algorithm>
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

int otherRow(int key) {
    const int digit = digitOf(key);
    if (digit < 0)
        return key;
    return (key >= vk::Numpad0 ? vk::Digit0 : vk::Numpad0) + digit;
}

// Three keys as the model reads them: chapter, tens and units, each a digit of either row, any
// other key counting as 0; a verse only when the book has it.
std::optional<Position> namedBy(const std::array<int, 3>& keys) {
    const int chapter = std::max(digitOf(keys[0]), 0) - 1;
    const int verse = 10 * std::max(digitOf(keys[1]), 0) + std::max(digitOf(keys[2]), 0);
    if (chapter < 0 || chapter >= book::kChapterCount || verse < 1 ||
        verse > book::verseCount(chapter))
        return std::nullopt;
    return Position{chapter, verse - 1};
}

// The key buffer as the model keeps it: a slot holding 0 is free, so a key 0 fills none of the
// first two; the third key, whatever it is, completes the sequence.
struct ModelBuffer {
    std::array<int, 3> slots{};
    std::optional<std::array<int, 3>> push(int key) {
        if (slots[0] == 0) {
            slots[0] = key;
            return std::nullopt;
        }
        if (slots[1] == 0) {
            slots[1] = key;
            return std::nullopt;
        }
        const std::array<int, 3> full{slots[0], slots[1], key};
        slots = {};
        return full;
    }
};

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

    ModelBuffer model;
    for (std::size_t i = 1; i < size;) {
        // Most keys are one byte; 0xF0 and above bring a full 32-bit code.
        int key = data[i++];
        if (key >= 0xF0 && i + 4 <= size) {
            std::memcpy(&key, data + i, 4);
            i += 4;
        }
        reader.keyDown(key);

        check(inBook(reader.position()));
        check(display.placement.caret == CaretAt::End);
        check(display.lines.empty() ||
              (display.lines.size() == 1 &&
               display.lines[0] ==
                   book::verseDisplayLine(reader.position().chapter, reader.position().verse)));
        if (timer.active && !display.lines.empty())
            check(timer.ms == static_cast<std::uint32_t>(display.textLength()) *
                                  static_cast<std::uint32_t>(reader.flashSpeed()));

        const auto keys = model.push(key);
        check(reader.keyBuffer().contents() == model.slots);
        if (!keys)
            continue;
        const auto target = namedBy(*keys);
        check(decodeKeys(*keys) == target);
        check(decodeKeys({otherRow((*keys)[0]), otherRow((*keys)[1]), otherRow((*keys)[2])}) ==
              target);
        if (target)
            check(reader.position() == *target);
    }
    return 0;
}
