#pragma once
// How much a person may type into the program's one-line boxes (the prompt, Find). A typed
// verse reference is read no further than this after its comma.
namespace quenmark::reader {

inline constexpr int kMaxTypedLength = 255;

} // namespace quenmark::reader
