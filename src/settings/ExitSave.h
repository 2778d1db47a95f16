#pragma once
// Settings written when the process ends through exit() before the window's own save ran, as
// when the toolkit ends the program because the display went away. Nothing is written while
// the program runs: the snapshot lives in memory until then.
#include "settings/Settings.h"

#include <filesystem>

namespace quenmark::settings {

// Keeps these settings, replacing any kept before, to be saved to `file` at exit.
void keepForExit(const std::filesystem::path& file, const Settings& settings);
// The window saved by itself (or is gone): nothing is written at exit.
void forgetForExit() noexcept;

} // namespace quenmark::settings
