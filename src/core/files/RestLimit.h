#pragma once
// The kept rest's cut, for every platform's atomic write.
#include "AtomicFile.h"

#include <cstddef>
#include <string_view>

namespace quenmark::files {

// `piece` is the next piece of a file's rest past the read bound, `room` what kKeptRestLimit
// leaves of the rest, and `more` whether the file goes on after the piece. Where the piece
// reaches the limit with more to come, cuts it back to its last line break within the room (to
// the room itself where it holds none) and says that the rest ends there.
inline bool cutAtRestLimit(std::string_view& piece, std::size_t room, bool more) {
    if (piece.size() < room || (piece.size() == room && !more))
        return false;
    const std::size_t lineEnd = room == 0 ? std::string_view::npos : piece.rfind('\n', room - 1);
    piece = piece.substr(0, lineEnd == std::string_view::npos ? room : lineEnd + 1);
    return true;
}

} // namespace quenmark::files
