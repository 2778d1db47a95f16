#include "SettingsLocationWindows.h"

#include "AccessListsWindows.h"
#include "FolderTrust.h"
#include "SettingsLocation.h"
#include "testing/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <windows.h>

namespace quenmark::settings {
// The settings file lives on the file-safety layer; its tests use that layer directly.
using namespace files;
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
    // Without a per-user place, only a folder of the user's own may hold the settings.
    EXPECT_EQ(settingsFilePath(writable, fs::path()), writable / "Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, fs::path()), fs::path());
    EXPECT_EQ(settingsFilePath(missing, fs::path(L"Roaming")), fs::path());
    EXPECT_EQ(settingsFilePath({}, fs::path()), fs::path());
    // The probe leaves nothing behind.
    EXPECT_FALSE(fs::exists(writable / "Quenmark.ini"));
    for (const auto& entry : fs::directory_iterator(writable))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".Quenmark.probe"));
}

class SettingsBesideACopy : public quenmark::testing::TempFolderTest {
protected:
    void TearDown() override { replaceAccountForTests(std::nullopt); }
    const fs::path appData_ = L"C:\\Users\\u\\AppData\\Roaming";
    const fs::path perUser_ = appData_ / "Quenmark" / "Quenmark.ini";
};

TEST_F(SettingsBesideACopy, AFolderOthersCanChangeHoldsNoSettings) {
    // A copy unpacked right under C:\ gets such a folder: every signed-in user may modify it.
    const fs::path open = dir_ / "open";
    fs::create_directories(open / "copy");
    quenmark::testing::letEveryoneChange(open);
    EXPECT_EQ(settingsFilePath(open, appData_), perUser_);
    EXPECT_EQ(settingsFilePath(open / "copy", appData_), perUser_) << "below such a folder";
    EXPECT_EQ(settingsFilePath(open, fs::path()), fs::path());
}

TEST_F(SettingsBesideACopy, AFolderOfAnotherUserHoldsNoSettings) {
    ASSERT_EQ(settingsFilePath(dir_, appData_), dir_ / "Quenmark.ini");
    replaceAccountForTests(Account{}); // the process's own folders become a stranger's
    EXPECT_EQ(settingsFilePath(dir_, appData_), perUser_);
}

TEST(SettingsFilePath, AnInstalledCopyKeepsItsSettingsPerUser) {
    wchar_t windows[MAX_PATH];
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    // Built from the drive Windows is on, since that need not be C.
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
    // These begin with the name of a system folder but are not inside it, so comparing plain text
    // prefixes would wrongly take them for system folders.
    for (const fs::path& own :
         {fs::temp_directory_path(), programFiles.parent_path() / L"Program Files Own",
          fs::path(windows).parent_path() / L"WindowsApps2"})
        EXPECT_FALSE(isSystemDirectory(own)) << own;
}

TEST(SettingsFilePath, FindsTheExecutablesFolderWithItsWideName) {
    const fs::path dir = executableDirectory();
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_TRUE(fs::exists(dir / "settings_location_tests.exe"));
    // The copy the next test starts lives in a folder of the user's own.
    if (std::getenv("QUENMARK_COPY_IN_OWN_FOLDER")) {
        EXPECT_EQ(settingsFilePath(dir), dir / "Quenmark.ini");
    }
}

TEST(SettingsFilePath, ProgramInAFolderBeyondAsciiFindsItsFolder) {
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    ASSERT_FALSE(self.empty());
    // Greek, Cyrillic and a character outside the Basic Multilingual Plane.
    const fs::path folder = fs::temp_directory_path() /
                            (L"\u03a3\u03b5\u03bb\u03af\u03b4\u03b1 \u043f\u0430\u043f\u043a\u0430 "
                             L"\U0001F4D6 " +
                             std::to_wstring(::GetCurrentProcessId()));
    fs::create_directories(folder);
    const fs::path copy = folder / L"settings_location_tests.exe";
    fs::copy_file(self, copy, fs::copy_options::overwrite_existing);

    // The copy checks its own folder and settings file, as the test above does here.
    std::wstring command =
        L"\"" + copy.wstring() +
        L"\" --gtest_filter=SettingsFilePath.FindsTheExecutablesFolderWithItsWideName";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"QUENMARK_COPY_IN_OWN_FOLDER", L"1"));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    ::SetEnvironmentVariableW(L"QUENMARK_COPY_IN_OWN_FOLDER", nullptr);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    EXPECT_EQ(status, 0u);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

TEST(SettingsFilePath, PerUserPlaceIsTheRoamingApplicationData) {
    // A folder that takes no new file: the executable's folder of a system install.
    wchar_t windows[MAX_PATH];
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    // The expected path comes from the environment, so this also checks the one-argument form's
    // own lookup of the folder.
    EXPECT_EQ(settingsFilePath(fs::path(windows)), fs::path(appData) / "Quenmark" / "Quenmark.ini");
}

} // namespace
} // namespace quenmark::settings
