#pragma once
// Where the settings file lives: beside the executable when that folder is the user's own (the
// user may write it, and no one but the user and root can: see isGuarded), else in the user's
// configuration folder ($XDG_CONFIG_HOME, or $HOME/.config, then "quenmark"). The current
// directory never plays a part.
#include <filesystem>
#include <string_view>

namespace quenmark::settings {

inline constexpr std::string_view kSettingsFileName = "Quenmark.ini";

// True for the folders a package installs into (/usr/..., /bin, /sbin, /opt/...).
bool isSystemDirectory(const std::filesystem::path& directory);

std::filesystem::path settingsFilePath(const std::filesystem::path& executableDir);
// The same with the environment given: null or empty values count as unset, and a relative
// XDG_CONFIG_HOME is ignored. Gives the executable's folder even if it is unwritable or not
// the user's own when there is no home, and an empty path when there is neither.
std::filesystem::path settingsFilePath(const std::filesystem::path& executableDir,
                                       const char* xdgConfigHome, const char* home);

// The folder of the running executable, or an empty path when the system does not tell.
std::filesystem::path executableDirectory();

} // namespace quenmark::settings
