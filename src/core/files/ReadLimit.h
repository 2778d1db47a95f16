#pragma once
// The read bound's cut, for every platform's atomic write.
#include "AtomicFile.h"

#include <string>

namespace quenmark::files {

// `bytes` holds up to kReadLimit + 1 bytes of a file's start. Past the bound, cuts them back
// to the last line break within it, so that a line is never read in part; says whether the
// file goes on beyond what is kept.
inline bool cutAtReadLimit(std::string& bytes) {
    if (bytes.size() <= kReadLimit)
        return false;
    const std::size_t lineEnd = bytes.rfind('\n', kReadLimit - 1);
    bytes.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    return true;
}

} // namespace quenmark::files
