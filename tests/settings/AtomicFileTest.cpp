#include "settings/AtomicFile.h"

#include "TempFolder.h"

#include <algorithm>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quenmark::settings {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kContent = "[Section]\nKey=new\n";

std::function<std::string(std::string)> replacedBy(std::string_view content) {
    return [content](const std::string&) { return std::string(content); };
}

class AtomicFileTest : public TempFolderTest {};

TEST_F(AtomicFileTest, RewriteHandsOverTheOldBytesAndKeepsThePermissions) {
    const fs::path file = dir_ / "made" / "Quenmark.ini";
    std::vector<std::string> seen;
    const auto appendLine = [&](const std::string& bytes) {
        seen.push_back(bytes);
        return bytes + "line\n";
    };
    EXPECT_EQ(readWholeFile(file), std::nullopt);
    rewriteFile(file, appendLine);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    rewriteFile(file, appendLine);

    EXPECT_EQ(seen, (std::vector<std::string>{"", "line\n"}));
    EXPECT_EQ(readWholeFile(file), "line\nline\n");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"Quenmark.ini"});
}

TEST_F(AtomicFileTest, RewritingThroughALinkChangesTheLinkedFile) {
    fs::create_directory(dir_ / "elsewhere");
    writeFile(dir_ / "existing.ini", "");
    fs::create_symlink("missing.ini", dir_ / "dangling.ini");
    fs::create_symlink("dangling.ini", dir_ / "chain.ini");
    const struct {
        std::string link;
        fs::path target; // what the link points to, absolute or beside it
        fs::path written;
    } cases[] = {
        {"to-existing", dir_ / "existing.ini", dir_ / "existing.ini"},
        {"to-missing", "elsewhere/new.ini", dir_ / "elsewhere" / "new.ini"},
        {"to-missing-folder", dir_ / "made" / "new.ini", dir_ / "made" / "new.ini"},
        {"to-chain", "chain.ini", dir_ / "missing.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = dir_ / c.link;
        fs::create_symlink(c.target, link);
        rewriteFile(link, replacedBy(kContent));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(readFile(c.written), kContent);
        EXPECT_EQ(readWholeFile(link), kContent);
    }
}

// A process id that was in use and is not any more.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(AtomicFileTest, RewriteRemovesTemporaryFilesOfEndedProcesses) {
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> removed = {".Quenmark.ini." + dead + ".0.tmp",
                                              ".Quenmark.ini." + dead + ".17.tmp"};
    std::vector<std::string> kept = {
        ".Quenmark.ini." + alive + ".0.tmp", // may be a save in progress
        ".Quenmark.ini." + dead + ".x.tmp",  ".Quenmark.ini." + dead + ".tmp",
        ".Other.ini." + dead + ".0.tmp",     "Quenmark.ini." + dead + ".0.tmp",
        ".Quenmark.ini." + dead + ".0.tmp~",
    };
    for (const auto& name : removed)
        writeFile(dir_ / name, "left by a killed save");
    for (const auto& name : kept)
        writeFile(dir_ / name, "not ours to remove");
    fs::create_directory(dir_ / (".Quenmark.ini." + dead + ".1.tmp"));
    kept.push_back(".Quenmark.ini." + dead + ".1.tmp"); // not a file we made

    rewriteFile(dir_ / "Quenmark.ini", replacedBy(kContent));
    kept.push_back("Quenmark.ini");
    std::vector<std::string> left = entries(dir_);
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

// Runs a rewrite where permissions apply: as root, in a child process as "nobody".
// Gives the error message, or "" when the rewrite went through.
std::string rewriteWhereRefusable(const fs::path& file) {
    const auto attempt = [&]() -> std::string {
        try {
            rewriteFile(file, replacedBy(kContent));
            return "";
        } catch (const std::exception& error) {
            return error.what();
        }
    };
    if (::geteuid() != 0)
        return attempt();

    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string message = "could not drop privileges";
        if (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0)
            message = attempt();
        [[maybe_unused]] const auto written = ::write(channel[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t count;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

TEST_F(AtomicFileTest, FailedRenameLeavesTheOldFileWhole) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to let another user write into a sticky folder";
    // In a sticky folder another user may create files but not replace ours: the temporary
    // file gets written, the rename is refused.
    fs::permissions(dir_, fs::perms::all ^ fs::perms::group_write ^ fs::perms::others_write);
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path file = shared / "Quenmark.ini";
    const std::string old = "[Quenmark]\nColor=1\n; keep me\n";
    writeFile(file, old);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);

    EXPECT_EQ(rewriteWhereRefusable(file), "Unable to write to " + file.string());
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(entries(shared), std::vector<std::string>{"Quenmark.ini"});
}

TEST_F(AtomicFileTest, ReadOnlyFileIsNotReplaced) {
    fs::permissions(dir_, fs::perms::all);
    const fs::path file = dir_ / "Quenmark.ini";
    const std::string old = "[Quenmark]\nColor=1\n";
    writeFile(file, old);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EQ(rewriteWhereRefusable(file), "Unable to write to " + file.string());
    EXPECT_EQ(readFile(file), old);
}

} // namespace
} // namespace quenmark::settings
