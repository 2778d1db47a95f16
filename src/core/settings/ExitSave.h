#pragma once
// Settings written when the process ends through exit() before the window's own save ran, as
// when the toolkit ends the program because the display went away. The snapshot lives in
// memory; where a platform ends the process without exit(), only the window's quiet save a
// moment after each change (saveSettingsIfChanged) keeps the settings.
#include "Settings.h"

#include <filesystem>

namespace quenmark::settings {

// Keeps these settings, replacing any kept before, to be saved to `file` at exit. True when
// they differ from those kept before (or none were).
bool keepForExit(const std::filesystem::path& file, const Settings& settings);
// The window saved by itself (or is gone): nothing is written at exit.
void forgetForExit() noexcept;

} // namespace quenmark::settings
