// The folder rule against what the system itself reports: access lists that the system's
// own tool sets, and user and group databases that nss_wrapper serves from the test's files.
#include "FolderTrust.h"

#include "testing/TempFolder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quenmark::files {
namespace {

namespace fs = std::filesystem;
using quenmark::testing::TempFolderTest;

// What a command prints on standard output; its exit status in `status`.
std::string run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), count);
    status = ::pclose(pipe);
    return output;
}

std::string quoted(const fs::path& path) {
    // NOTE: not "'" + path.string(): g++ 12 at -O3 warns of an overlap that cannot happen.
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

constexpr std::uint32_t kOther = 54321;

using AccessListTest = TempFolderTest;

// A folder of the user's, its group the user's private one, opened to others only through an
// access list: the mode bits alone (their group bits show the list's mask) would pass it.
TEST_F(AccessListTest, NamedWritersCountAndTheMaskLimitsThem) {
    struct stat info {};
    ASSERT_EQ(::stat(dir_.c_str(), &info), 0);
    const Account me{::geteuid(), info.st_gid};
    const Account meWithoutPrivateGroup{::geteuid(), std::nullopt};
    const std::string other = std::to_string(kOther);
    const struct {
        const char* name;
        std::string entries; // for setfacl --set, beside u::rwx and o::r-x
        Account account;
        bool guarded;
    } cases[] = {
        {"another user may write", "g::r-x,u:" + other + ":rwx,m::rwx", me, false},
        {"another group may write", "g::r-x,g:" + other + ":rwx,m::rwx", me, false},
        {"another user may read", "g::r-x,u:" + other + ":r-x,m::r-x", me, true},
        {"the mask takes the write away", "g::r-x,u:" + other + ":rwx,m::r-x", me, true},
        {"the user named", "g::r-x,u:" + std::to_string(::geteuid()) + ":rwx,m::rwx", me, true},
        {"the own group may not write, the mask may", "g::r-x,u:" + other + ":r-x,m::rwx",
         meWithoutPrivateGroup, true},
        {"the own group may write", "g::rwx,u:" + other + ":r-x,m::rwx", meWithoutPrivateGroup,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / std::to_string(&c - cases);
        fs::create_directory(folder);
        int status = 0;
        const std::string said = run(
            "setfacl --set 'u::rwx," + c.entries + ",o::r-x' " + quoted(folder) + " 2>&1", status);
        if (status != 0)
            GTEST_SKIP() << "no access lists here: " << said;
        EXPECT_EQ(isGuarded(folder, c.account), c.guarded)
            << run("getfacl -n " + quoted(folder) + " 2>&1", status);
    }
}

// The private group as the system's own databases give it, through nss_wrapper.
class AccountDatabaseTest : public TempFolderTest {
protected:
    // The probe's two lines for the running user named "reader" in these databases.
    std::string probe(const std::string& readerGroup, const std::string& morePasswd,
                      const std::string& groups, const std::string& home = "",
                      const fs::path& executableDir = {}) {
        const std::string uid = std::to_string(::geteuid());
        writeFile(dir_ / "passwd", "reader:x:" + uid + ":" + readerGroup +
                                       ":Reader:" + (home.empty() ? "/nonexistent" : home) +
                                       ":/bin/sh\n" + morePasswd);
        writeFile(dir_ / "group", groups);
        int status = 0;
        std::string output =
            // NOTE: a sanitized build wants its runtime first among the libraries, and nss_wrapper
            // comes before it here.
            run("env -u HOME -u XDG_CONFIG_HOME LD_PRELOAD=libnss_wrapper.so "
                "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                "NSS_WRAPPER_PASSWD=" +
                    quoted(dir_ / "passwd") + " NSS_WRAPPER_GROUP=" + quoted(dir_ / "group") + " " +
                    quoted(QUENMARK_ACCOUNT_PROBE) + " " + quoted(executableDir),
                status);
        EXPECT_EQ(status, 0) << output;
        return output;
    }
};

TEST_F(AccountDatabaseTest, APrivateGroupBearsTheNameAndHasNoOtherMemberNorPrimaryUser) {
    const struct {
        const char* name;
        std::string morePasswd;
        std::string groups;
        const char* privateGroup;
    } cases[] = {
        {"alone", "", "reader:x:5000:\n", "5000"},
        {"a member listed", "bob:x:54321:5001::/:/bin/sh\n", "reader:x:5000:bob\nbob:x:5001:\n",
         "none"},
        {"another account's primary group", "bob:x:54321:5000::/:/bin/sh\n", "reader:x:5000:\n",
         "none"},
        {"another name", "", "staff:x:5000:\n", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = probe("5000", c.morePasswd, c.groups);
        EXPECT_EQ(output.substr(0, output.find('\n')), std::string("private ") + c.privateGroup);
    }
}

// Without HOME the home folder is the database's; without either, no settings file at all,
// not even beside a copy in a folder others can write.
TEST_F(AccountDatabaseTest, WithoutHomeTheDatabasesHomeElseNoSettingsFile) {
    const std::string home = (dir_ / "home").string();
    std::string output = probe("5000", "", "reader:x:5000:\n", home);
    EXPECT_EQ(output.substr(output.find('\n') + 1), home + "/.config/quenmark/Quenmark.ini\n");
    const fs::path open = dir_ / "open";
    fs::create_directory(open);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    output = probe("5000", "", "reader:x:5000:\n", "relative", open);
    EXPECT_EQ(output.substr(output.find('\n') + 1), "\n");
}

} // namespace
} // namespace quenmark::files
