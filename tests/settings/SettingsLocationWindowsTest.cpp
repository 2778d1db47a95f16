#include "settings/SettingsLocationWindows.h"

#include "settings/SettingsLocation.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace quenmark::settings {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFilePath, PrefersTheExecutablesFolderThenTheUsersApplicationData) {
    const fs::path writable = fs::temp_directory_path();
    const fs::path missing = writable / "nonexistent-quenmark-folder";
    const fs::path appData = L"C:\\Users\\u\\AppData\\Roaming";
    const fs::path perUser = appData / "Quenmark" / "Quenmark.ini";
    EXPECT_EQ(settingsFilePath(writable, appData), writable / "Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, appData), perUser);
    EXPECT_EQ(settingsFilePath({}, appData), perUser);
    EXPECT_EQ(settingsFilePath(missing, fs::path()), missing / "Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, fs::path(L"Roaming")), missing / "Quenmark.ini");
    EXPECT_EQ(settingsFilePath({}, fs::path()), fs::path());
    // The probe leaves nothing behind.
    EXPECT_FALSE(fs::exists(writable / "Quenmark.ini"));
    for (const auto& entry : fs::directory_iterator(writable))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".Quenmark.probe"));
}

TEST(SettingsFilePath, AnInstalledCopyKeepsItsSettingsPerUser) {
    wchar_t windows[MAX_PATH];
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const fs::path programFiles = fs::path(windows).root_path() / L"Program Files";
    const fs::path appData = L"C:\\Users\\u\\AppData\\Roaming";
    for (const fs::path& system :
         {programFiles / L"Quenmark", fs::path(windows), fs::path(windows) / L"System32"})
        EXPECT_TRUE(isSystemDirectory(system)) << system;
    // Case does not matter to Windows, and neither do separators' forms.
    std::wstring upper = (programFiles / L"Q").wstring();
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(::towupper(c));
    EXPECT_TRUE(isSystemDirectory(upper));
    EXPECT_TRUE(isSystemDirectory(fs::path(windows).generic_wstring()));
    EXPECT_EQ(settingsFilePath(programFiles / L"Quenmark", appData),
              appData / "Quenmark" / "Quenmark.ini");
    for (const fs::path& own :
         {fs::temp_directory_path(), programFiles.parent_path() / L"Program Files Own",
          fs::path(windows).parent_path() / L"WindowsApps2"})
        EXPECT_FALSE(isSystemDirectory(own)) << own;
}

TEST(SettingsFilePath, FindsTheExecutablesFolderWithItsWideName) {
    const fs::path dir = executableDirectory();
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_TRUE(fs::exists(dir / "settings_location_tests.exe"));
}

TEST(SettingsFilePath, PerUserPlaceIsTheRoamingApplicationData) {
    // A folder that takes no new file: the executable's folder of a system install.
    wchar_t windows[MAX_PATH];
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(settingsFilePath(fs::path(windows)), fs::path(appData) / "Quenmark" / "Quenmark.ini");
}

} // namespace
} // namespace quenmark::settings
