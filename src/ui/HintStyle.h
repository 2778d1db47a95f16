#pragma once
// Hints of the button bar: shown after 500 ms, kept for 2,500 ms.
namespace quenmark::ui {

inline constexpr int kHintShowMs = 500;
inline constexpr int kHintHideMs = 2500;

// Wraps the application's style once so that hints follow the timings above.
void installHintStyle();

} // namespace quenmark::ui
