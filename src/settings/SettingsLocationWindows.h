#pragma once
// Windows' choice of the settings folder, with the per-user folder given, for tests.
#include <filesystem>

namespace quenmark::settings {

// Beside the executable when a file can be made in that folder and it is not a system folder,
// else `appData`\Quenmark; the executable's folder even if unwritable when `appData` is empty,
// and an empty path when both are.
std::filesystem::path settingsFilePath(const std::filesystem::path& executableDir,
                                       const std::filesystem::path& appData);

} // namespace quenmark::settings
