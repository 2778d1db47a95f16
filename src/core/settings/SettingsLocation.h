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

// With the home folder as homeFolder(HOME) gives it.
std::filesystem::path settingsFilePath(const std::filesystem::path& executableDir);
// The same with the environment given: null or empty values count as unset, and relative ones
// are ignored. An empty path when the executable's folder is not the user's own (or not
// known: empty) and there is no home: no settings file then, rather than one in a folder others
// can write.
std::filesystem::path settingsFilePath(const std::filesystem::path& executableDir,
                                       const char* xdgConfigHome, const char* home);

// `home` when it is an absolute path, else the user's home folder from the password database,
// else an empty path.
std::filesystem::path homeFolder(const char* home);

// The folder of the running executable, or an empty path when the system does not tell.
std::filesystem::path executableDirectory();

} // namespace quenmark::settings
