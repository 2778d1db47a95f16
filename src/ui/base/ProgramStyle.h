#pragma once
// The program's few departures from the desktop's style: hint timings of the button bar
// (shown after 500 ms, kept for 2,500 ms) and a button bar without a frame.
namespace quenmark::ui {

inline constexpr int kHintShowMs = 500;
inline constexpr int kHintHideMs = 2500;

// Wraps the application's style once; later calls find it in place.
void installProgramStyle();

} // namespace quenmark::ui
