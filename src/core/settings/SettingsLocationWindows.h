#pragma once
// Windows' choice of the settings folder, with the per-user folder given, for tests.
#include <filesystem>

namespace quenmark::settings {

// Beside the executable when that folder is the user's own (no one but the user and the system
// can change it or a folder above it: see isGuarded), a file can be made there and it is not a
// system folder, else `appData`\Quenmark; without `appData`, the executable's folder if it is
// the user's own even if unwritable, else an empty path.
std::filesystem::path settingsFilePath(const std::filesystem::path& executableDir,
                                       const std::filesystem::path& appData);

} // namespace quenmark::settings
