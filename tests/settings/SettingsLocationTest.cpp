/*
 * Checks where the settings file goes: beside the executable if that folder is guarded against
 * other users, else in the per-user configuration folder, else nowhere, which is an empty path.
 * The path tests pass folder, configuration value and home as arguments, so the environment plays
 * no part. The folder tests set real permissions and replace the account that the rule compares
 * with, which must be undone afterwards. The rule itself is then checked on invented owners and
 * modes, without the disk.
 */
#include "SettingsLocation.h"

#include "FolderTrust.h"
#include "OtherUsers.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quenmark::settings {
// The settings file lives on the file-safety layer; its tests use that layer directly.
using namespace files;
namespace {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

TEST(SettingsFilePath, PrefersTheExecutablesFolderThenTheUsersConfiguration) {
    const fs::path missing = "/nonexistent-quenmark-folder";
    const char* const xdg = "/home/u/.cfg";
    const char* const home = "/home/u";
    EXPECT_EQ(settingsFilePath(missing, xdg, home), "/home/u/.cfg/quenmark/Quenmark.ini");
    // An installed copy keeps its settings per user even where root could write.
    EXPECT_EQ(settingsFilePath("/usr/bin", xdg, home), "/home/u/.cfg/quenmark/Quenmark.ini");
    for (const char* system : {"/usr/bin", "/usr/local/bin", "/bin", "/sbin", "/opt/q/bin"})
        EXPECT_TRUE(isSystemDirectory(system)) << system;
    // "/binaries" starts with the letters of "/bin" but is another folder, so a bare comparison of
    // prefixes would fail here.
    for (const char* own : {"/home/u/quenmark", "/tmp/build", "/binaries", "/usr"})
        EXPECT_FALSE(isSystemDirectory(own)) << own;
    EXPECT_EQ(settingsFilePath({}, xdg, home), "/home/u/.cfg/quenmark/Quenmark.ini");
    // An empty or relative configuration value counts as unset, and .config under the home takes
    // its place.
    EXPECT_EQ(settingsFilePath(missing, "", home), "/home/u/.config/quenmark/Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, "rel", home), "/home/u/.config/quenmark/Quenmark.ini");
    EXPECT_EQ(settingsFilePath(missing, nullptr, home), "/home/u/.config/quenmark/Quenmark.ini");
    // Without a home only a folder of the user's own beside the executable would do.
    EXPECT_EQ(settingsFilePath(missing, nullptr, "rel"), fs::path());
    // A home that is relative, empty or null gives no per-user place.
    EXPECT_EQ(settingsFilePath(missing, nullptr, ""), fs::path());
    EXPECT_EQ(settingsFilePath({}, nullptr, nullptr), fs::path());
}

class SettingsFolderTest : public TempFolderTest {
protected:
    // The reset belongs here because a failed ASSERT leaves the test body early, and a replaced
    // account would then reach later tests.
    void TearDown() override {
        replaceAccountForTests(std::nullopt);
        TempFolderTest::TearDown();
    }
};

// The folder beside the executable keeps the settings only when it is the user's own.
TEST_F(SettingsFolderTest, OnlyAFolderNoOneElseCanWriteKeepsTheSettings) {
    struct stat info {};
    ASSERT_EQ(::stat(dir_.c_str(), &info), 0);
    const Account me{::geteuid(), info.st_gid}; // the folder's group counts as my own
    // Without a private group, any group that may write counts as other people.
    const Account meWithoutPrivateGroup{::geteuid(), std::nullopt};
    const struct {
        const char* name;
        mode_t mode;
        Account account;
        bool beside;
    } cases[] = {
        {"mine", 0700, me, true},
        {"group may write, my own group", 0770, me, true},
        {"group may write, a shared group", 0770, meWithoutPrivateGroup, false},
        {"everyone may write", 0777, me, false},
        {"everyone may write, sticky like /tmp", 01777, me, false},
        {"everyone may read", 0755, me, true},
    };
    const char* const home = "/home/u";
    const fs::path perUser = "/home/u/.config/quenmark/Quenmark.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // chmod sets the mode exactly, whatever the umask, so each row judges the bits it names.
        ASSERT_EQ(::chmod(dir_.c_str(), c.mode), 0);
        replaceAccountForTests(c.account);
        EXPECT_EQ(settingsFilePath(dir_, nullptr, home),
                  c.beside ? dir_ / "Quenmark.ini" : perUser);
    }

    // Another user's folder, though this user may write there (root may write anywhere).
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    // Drops the account left by the last row. Mode 0755 was accepted for the user's own folder
    // above, so only the change of owner can turn the answer.
    replaceAccountForTests(std::nullopt);
    StrangerScope strangers;
    strangers.giveAway(dir_);
    EXPECT_EQ(settingsFilePath(dir_, nullptr, home), perUser);
}

TEST(TrustRule, OwnerAndWhoElseMayWriteDecide) {
    constexpr std::uint32_t kUser = 1000;
    constexpr std::uint32_t kOther = 1001;
    constexpr std::uint32_t kUsersGroup = 1000;
    constexpr std::uint32_t kShared = 100;
    const Account user{kUser, kUsersGroup};
    const Account userWithoutPrivateGroup{kUser, std::nullopt};
    // The owner must be the user or root. Group write is allowed only for the account's own group,
    // and write for everyone is refused even with the sticky bit. The modes carry the file type
    // too: 040000 for a folder, 0100000 for a plain file.
    const struct {
        Ownership item;
        Account account;
        bool guarded;
    } cases[] = {
        {{kUser, kUsersGroup, 040700}, user, true},
        {{kUser, kUsersGroup, 040755}, user, true},
        {{0, 0, 040755}, user, true}, // an installed copy's folder
        {{kOther, kShared, 040755}, user, false},
        {{kOther, kShared, 040700}, user, false},
        {{kUser, kUsersGroup, 040775}, user, true},
        {{kUser, kShared, 040775}, user, false},
        {{kUser, kUsersGroup, 040775}, userWithoutPrivateGroup, false},
        {{0, kUsersGroup, 040775}, user, true},
        {{0, 0, 040775}, user, false},
        {{kUser, kUsersGroup, 040757}, user, false},
        {{kUser, kUsersGroup, 041777}, user, false},
        {{0, 0, 041777}, user, false}, // /tmp
        {{kUser, kUsersGroup, 0100644}, user, true},
        {{kUser, kUsersGroup, 0100646}, user, false},
        {{0, 0, 040755}, Account{0, 0}, true},
        {{0, 0, 040775}, Account{0, 0}, true},
        {{kUser, kUsersGroup, 040755}, Account{0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isGuarded(c.item, c.account), c.guarded)
            << c.item.owner << ":" << c.item.group << " " << std::oct << c.item.mode << std::dec
            << " for user " << c.account.user;
}

TEST(SettingsFilePath, FindsTheExecutablesFolder) {
    const fs::path dir = executableDirectory();
    EXPECT_TRUE(dir.is_absolute());
    // Holds only while the test program is built under this name.
    EXPECT_TRUE(fs::exists(dir / "settings_location_tests"));
}

} // namespace
} // namespace quenmark::settings
