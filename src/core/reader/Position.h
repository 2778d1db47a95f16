/*
 * A chapter and verse pair, both counted from 0.
 */
#pragma once

namespace quenmark::reader {

struct Position {
    int chapter = 0;
    int verse = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

} // namespace quenmark::reader
