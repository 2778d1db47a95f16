#pragma once
// Ways of naming a verse: a typed reference such as "II,5" and three keys.
#include "Position.h"
#include "VirtualKeyCodes.h"

#include <array>
#include <optional>
#include <string_view>

namespace quenmark::reader {

// The digit a key code types (number row or keypad), or -1.
int digitOf(int key);

// A reference such as "ii,3"; nothing when it names no verse.
std::optional<Position> parseVerseReference(std::string_view text);

// The verse that three key codes name (chapter digit, two verse digits), if any.
std::optional<Position> decodeKeys(const std::array<int, 3>& keys);

// Three slots of virtual-key codes; 0 is empty.
class KeyBuffer {
public:
    // Stores the key; on the third key gives the three and empties the buffer.
    std::optional<std::array<int, 3>> push(int key);
    void clear() { slots_ = {}; }
    const std::array<int, 3>& contents() const { return slots_; }

private:
    std::array<int, 3> slots_{};
};

} // namespace quenmark::reader
