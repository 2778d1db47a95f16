#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>

namespace quenmark::settings {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFilePath, PrefersTheExecutablesFolderThenTheUsersConfiguration) {
    const fs::path writable = fs::temp_directory_path();
    const fs::path missing = "/nonexistent-quenmark-folder";
    const char* const xdg = "/home/u/.cfg";
    const char* const home = "/home/u";
    EXPECT_EQ(settingsFilePath(writable, xdg, home), writable / "Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, xdg, home), "/home/u/.cfg/quenmark/Quenmark.ini");
    // An installed copy keeps its settings per user even where root could write.
    EXPECT_EQ(settingsFilePath("/usr/bin", xdg, home), "/home/u/.cfg/quenmark/Quenmark.ini");
    for (const char* system : {"/usr/bin", "/usr/local/bin", "/bin", "/sbin", "/opt/q/bin"})
        EXPECT_TRUE(isSystemDirectory(system)) << system;
    for (const char* own : {"/home/u/quenmark", "/tmp/build", "/binaries", "/usr"})
        EXPECT_FALSE(isSystemDirectory(own)) << own;
    EXPECT_EQ(settingsFilePath({}, xdg, home), "/home/u/.cfg/quenmark/Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, "", home), "/home/u/.config/quenmark/Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, "rel", home), "/home/u/.config/quenmark/Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, nullptr, home), "/home/u/.config/quenmark/Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, nullptr, "rel"), missing / "Quenmark.ini");
    EXPECT_EQ(settingsFilePath({}, nullptr, nullptr), fs::path());
}

TEST(SettingsFilePath, FindsTheExecutablesFolder) {
    const fs::path dir = executableDirectory();
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_TRUE(fs::exists(dir / "settings_location_tests"));
}

} // namespace
} // namespace quenmark::settings
