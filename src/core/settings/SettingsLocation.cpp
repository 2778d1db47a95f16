#include "SettingsLocation.h"

#include "FolderTrust.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace quenmark::settings {
namespace fs = std::filesystem;

bool isSystemDirectory(const fs::path& directory) {
    // An installed copy: root may write there, but a file there would outlive the package.
    const std::string text = directory.lexically_normal().string();
    constexpr std::string_view kPrefixes[] = {"/usr/", "/bin", "/sbin", "/opt/"};
    return std::ranges::any_of(kPrefixes, [&text](std::string_view prefix) {
        return text.starts_with(prefix) &&
               (prefix.back() == '/' || text.size() == prefix.size() || text[prefix.size()] == '/');
    });
}

fs::path settingsFilePath(const fs::path& executableDir, const char* xdgConfigHome,
                          const char* home) {
    // Where others may write, another user could put a link in the file's place or swap the
    // file between start and exit: the settings go where only the user writes.
    if (!executableDir.empty() && !isSystemDirectory(executableDir) &&
        files::isGuarded(executableDir, files::currentAccount()) &&
        ::access(executableDir.c_str(), W_OK | X_OK) == 0)
        return executableDir / kSettingsFileName;
    // Relative values would make the place depend on the current directory.
    const auto usable = [](const char* value) {
        return value != nullptr && *value != '\0' && fs::path(value).is_absolute();
    };
    if (usable(xdgConfigHome))
        return fs::path(xdgConfigHome) / "quenmark" / kSettingsFileName;
    if (usable(home))
        return fs::path(home) / ".config" / "quenmark" / kSettingsFileName;
    return {};
}

fs::path homeFolder(const char* home) {
    if (home != nullptr && *home != '\0' && fs::path(home).is_absolute())
        return home;
    std::vector<char> buffer(16384);
    passwd user{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !user.pw_dir || !fs::path(user.pw_dir).is_absolute())
        return {};
    return user.pw_dir;
}

fs::path settingsFilePath(const fs::path& executableDir) {
    return settingsFilePath(executableDir, std::getenv("XDG_CONFIG_HOME"),
                            homeFolder(std::getenv("HOME")).c_str());
}

fs::path executableDirectory() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

} // namespace quenmark::settings
