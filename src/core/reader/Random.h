#pragma once
#include <cstdint>

namespace quenmark::reader {

// 32-bit linear congruential generator; the sequence is part of the program's
// behaviour, so it must not be swapped for a library engine.
class Random {
public:
    void seed(std::uint32_t seed) {
        state_ = seed;
        draw();
    }
    int draw() {
        state_ = state_ * 22695477u + 1u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }
    std::uint32_t state() const { return state_; }

private:
    // As if seeded with 1: one draw already taken.
    std::uint32_t state_ = 1u * 22695477u + 1u;
};

} // namespace quenmark::reader
