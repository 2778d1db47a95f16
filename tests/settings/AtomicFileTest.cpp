#include "AtomicFileTesting.h"
#include "FileCalls.h"
#include "OtherUsers.h"
#include "testing/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quenmark::files {
namespace {

// The callback records what it is given, so the test sees both the bytes handed over and how often
// the callback ran: once per rewrite.
TEST_F(AtomicFileTest, RewriteHandsOverTheOldBytesAndKeepsThePermissions) {
    const fs::path file = dir_ / "made" / "Quenmark.ini";
    std::vector<std::string> seen;
    const auto appendLine = [&](const std::string& bytes) {
        seen.push_back(bytes);
        return bytes + "line\n";
    };
    // A missing file reads as nullopt, yet the rewrite below hands the callback an empty string.
    // The folder "made" does not exist either, so the first rewrite has to create it.
    EXPECT_EQ(readWholeFile(file), std::nullopt);
    rewriteFile(file, appendLine);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    rewriteFile(file, appendLine);

    EXPECT_EQ(seen, (std::vector<std::string>{"", "line\n"}));
    EXPECT_EQ(readWholeFile(file), "line\nline\n");
    // 0600 plus group read is 0640. The fixture's umask of 022 would give a new file 0644, so this
    // mode can only come from the replaced file.
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"Quenmark.ini"});
}

TEST_F(AtomicFileTest, WrittenFilesHaveNoSetuidSetgidOrStickyBitAndNewOnesTheUmasks) {
    const struct {
        mode_t before;
        mode_t after;
    } kept[] = {{04755, 0755}, {02770, 0770}, {01644, 0644}, {06600, 0600}, {0604, 0604}};
    // The names use the mode in decimal, so 04755 becomes "mode2541"; they only have to differ
    // from each other.
    for (const auto& c : kept) {
        const fs::path file = dir_ / ("mode" + std::to_string(c.before));
        writeFile(file, "old\n");
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        // chmod may succeed and still drop the setgid bit, for instance when the caller is not in
        // the file's group. Without this check the case could pass with nothing to strip.
        ASSERT_EQ(modeOf(file), c.before);
        rewriteFile(file, replacedBy(kContent));
        EXPECT_EQ(modeOf(file), c.after) << std::oct << c.before;
    }
    ::umask(027);
    // No old file to copy a mode from: 0666 without the bits of 027 leaves 0640.
    rewriteFile(dir_ / "new.ini", replacedBy(kContent));
    EXPECT_EQ(modeOf(dir_ / "new.ini"), 0640u);
}

// What the temporary file looks like when its first bytes are written.
struct FirstWrite {
    static inline mode_t mode = 0;
    static inline std::string name;
    static ssize_t record(int fd, const void* bytes, std::size_t count) {
        // An empty name means nothing has been recorded yet, so later writes leave the first
        // observation alone.
        if (name.empty()) {
            struct stat info {};
            ::fstat(fd, &info);
            // The mask drops the file type and keeps the permission, setuid, setgid and sticky
            // bits.
            mode = info.st_mode & 07777;
            // The descriptor is all a write gets, so the name is looked up through the link that
            // /proc keeps for each open descriptor.
            name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
        }
        return ::write(fd, bytes, count);
    }
};

// ".Quenmark.ini.", 16 lower-case hexadecimal digits, ".tmp". NOTE: not std::regex, which
// g++ 12 warns about (maybe-uninitialized) in the sanitizer build.
bool isTemporaryName(std::string_view name) {
    constexpr std::string_view head = ".Quenmark.ini.";
    constexpr std::string_view tail = ".tmp";
    // 14 + 16 + 4 makes 34 characters. Testing the size first keeps the substr below in range and
    // stops head and tail from sharing characters.
    if (name.size() != head.size() + 16 + tail.size() || !name.starts_with(head) ||
        !name.ends_with(tail))
        return false;
    const std::string_view digits = name.substr(head.size(), 16);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Looks at the temporary file from inside the first write, because after the rename neither its
// name nor its early mode can be seen any more.
TEST_F(AtomicFileTest, TemporaryFileHasItsFinalModeBeforeAnyContentAndAnUnpredictableName) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, "private\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ::umask(0); // a temporary file made with the umask's mode would be readable by all
    fileCalls().write = FirstWrite::record;
    rewriteFile(file, replacedBy(kContent));
    EXPECT_EQ(FirstWrite::mode, 0600u);
    EXPECT_TRUE(isTemporaryName(FirstWrite::name)) << FirstWrite::name;
    EXPECT_EQ(readFile(file), kContent);

    // Two further draws are compared with the first, so a part that stays constant within the
    // process would fail.
    const std::string first = randomNamePart();
    EXPECT_NE(first, randomNamePart());
    EXPECT_NE(first, randomNamePart());
}

// The links are relative and sit in dir_, so their targets are resolved from there. In "to-chain"
// the path runs chain.ini, dangling.ini, missing.ini, and the last, which does not exist, is the
// file to be created.
TEST_F(AtomicFileTest, RewritingThroughALinkChangesTheLinkedFile) {
    fs::create_directory(dir_ / "elsewhere");
    writeFile(dir_ / "existing.ini", "");
    fs::create_symlink("missing.ini", dir_ / "dangling.ini");
    fs::create_symlink("dangling.ini", dir_ / "chain.ini");
    const struct {
        std::string link;
        fs::path target; // what the link points to, from beside it
        fs::path written;
    } cases[] = {
        {"to-existing", "existing.ini", dir_ / "existing.ini"},
        {"to-missing", "elsewhere/new.ini", dir_ / "elsewhere" / "new.ini"},
        {"to-missing-folder", "made/new.ini", dir_ / "made" / "new.ini"},
        {"to-chain", "chain.ini", dir_ / "missing.ini"},
        {"down-and-up", "elsewhere/../existing.ini", dir_ / "existing.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path link = dir_ / c.link;
        fs::create_symlink(c.target, link);
        rewriteFile(link, replacedBy(kContent));
        // A rename onto the link's own name would leave a regular file here and the target
        // unchanged.
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(readFile(c.written), kContent);
        EXPECT_EQ(readWholeFile(link), kContent);
    }
}

// A link another user could have put or pointed somewhere is not followed, when writing or
// when reading, and neither it nor the file it names changes.
TEST_F(AtomicFileTest, LinksOthersCouldChangeAreNotFollowed) {
    const std::string old = "[Quenmark]\nColor=1\n; the victim's own\n";
    // Each case gets a folder of its own, named after it, with a victim file in every place a link
    // could lead to.
    const struct {
        const char* name;
        const char* link;    // made in dir_/<name>/
        const char* target;  // what it points to, from that folder
        const char* open;    // a folder under dir_/<name>/ that everyone may write, or ""
        const char* foreign; // a path under dir_/<name>/ another user owns, or ""
    } cases[] = {
        {"folder-writable-by-all", "open/Quenmark.ini", "../victim.ini", "open", ""},
        {"link-of-another-user", "Quenmark.ini", "victim.ini", "", "Quenmark.ini"},
        {"through-open-folder", "Quenmark.ini", "open/victim.ini", "open", ""},
        {"through-folder-of-another", "Quenmark.ini", "theirs/victim.ini", "", "theirs"},
        {"second-link-of-another", "Quenmark.ini", "hop.ini", "", "hop.ini"},
        {"loop", "Quenmark.ini", "loop.ini", "", ""},
        {"to-a-folder", "Quenmark.ini", "theirs/", "", ""},
        // From the root down through /tmp, which everyone may write.
        {"through-tmp", "Quenmark.ini", "/tmp/../", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrangerScope strangers;
        const fs::path base = dir_ / c.name;
        fs::create_directories(base / "theirs");
        writeFile(base / "victim.ini", old);
        writeFile(base / "theirs" / "victim.ini", old);
        if (*c.open) {
            fs::create_directory(base / c.open);
            // The umask takes write permission for others from a new folder, so it is opened up
            // explicitly.
            ASSERT_EQ(::chmod((base / c.open).c_str(), 0777), 0);
            writeFile(base / c.open / "victim.ini", old);
        }
        // Closes a circle only in the "loop" case, where Quenmark.ini points to loop.ini and
        // loop.ini back to Quenmark.ini.
        fs::create_symlink("Quenmark.ini", base / "loop.ini");
        fs::create_symlink("victim.ini", base / "hop.ini");
        const fs::path link = base / c.link;
        // "/tmp/../" only marks the case; the real target is built here. relative_path() drops the
        // leading slash, as appending an absolute path would replace "/tmp/.." instead of
        // extending it. A base of /tmp/x gives /tmp/../tmp/x/victim.ini, which names the right
        // file but passes through /tmp.
        const fs::path target = std::string_view(c.target) == "/tmp/../"
                                    ? "/tmp/.." / base.relative_path() / "victim.ini"
                                    : fs::path(c.target);
        fs::create_symlink(target, link);
        // Comes last, since the link or folder to give away must exist first. An empty string
        // means nothing changes owner.
        if (*c.foreign)
            strangers.giveAway(base / c.foreign);

        EXPECT_EQ(rewriteMessage(link), refusal(link));
        EXPECT_EQ(readWholeFile(link), std::nullopt);
        EXPECT_EQ(fs::read_symlink(link), target);
        // With no open folder, base / "" / "victim.ini" is the first path again, so that file is
        // merely compared twice.
        for (const fs::path& victim :
             {base / "victim.ini", base / "theirs" / "victim.ini", base / c.open / "victim.ini"})
            if (fs::exists(victim)) {
                EXPECT_EQ(readFile(victim), old) << victim;
            }
    }
}

// A plain open of a FIFO for reading blocks until a writer appears, and none comes here: code that
// waited would hang the test rather than fail it.
TEST_F(AtomicFileTest, AFifoInTheFilesPlaceIsRefusedWithoutWaiting) {
    const fs::path file = dir_ / "Quenmark.ini";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(rewriteMessage(file), refusal(file));
    EXPECT_EQ(readWholeFile(file), std::nullopt);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"Quenmark.ini"});
}

// A table of calls that fail: each leaves the old file whole and no temporary file behind.
TEST_F(AtomicFileTest, FailedWriteFsyncCloseOrRenameLeavesTheOldFileWhole) {
    using Setter = void (*)(FileCalls&);
    // Lambdas without captures convert to the function pointers the table holds, so each row can
    // install its own failing call.
    const std::pair<const char*, Setter> failures[] = {
        {"write",
         [](FileCalls& calls) {
             calls.write = [](int, const void*, std::size_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
         }},
        {"short writes, then none",
         [](FileCalls& calls) {
             // Writes one byte per call and fails on every third. The 18 bytes of kContent
             // therefore need a writer that carries on after a short write, and it must still
             // report the error when it comes.
             calls.write = [](int fd, const void* bytes, std::size_t) -> ssize_t {
                 static int written = 0;
                 if (++written % 3 == 0) {
                     errno = EIO;
                     return -1;
                 }
                 return ::write(fd, bytes, 1);
             };
         }},
        {"fsync",
         [](FileCalls& calls) {
             calls.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         }},
        {"close",
         [](FileCalls& calls) {
             // The descriptor is really closed, so the test leaks none; errno is set afterwards
             // because the real close could change it.
             calls.close = [](int fd) {
                 ::close(fd);
                 errno = EIO;
                 return -1;
             };
         }},
        {"rename",
         [](FileCalls& calls) {
             calls.renameat = [](int, const char*, int, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         }},
    };
    const fs::path file = dir_ / "Quenmark.ini";
    const std::string old = "[Quenmark]\nColor=1\n; keep me\n";
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        writeFile(file, old);
        // Saved and put back in each round, so that a row fails only by its own call and the
        // checks below run with the normal ones.
        const FileCalls saved = fileCalls();
        fail(fileCalls());
        EXPECT_EQ(rewriteMessage(file), refusal(file));
        fileCalls() = saved;
        EXPECT_EQ(readFile(file), old);
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"Quenmark.ini"});
    }
}

// Hands out the scripted names in order and then repeats the last one for ever. next stops at
// names.size(), and names must not be empty when take is called.
struct ScriptedNames {
    static inline std::vector<std::string> names;
    static inline std::size_t next = 0;
    static std::string take() { return next < names.size() ? names[next++] : names.back(); }
};

TEST_F(AtomicFileTest, TakenTemporaryNamesAreSkippedAndNeverTouched) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, "old\n");
    const std::string a(16, 'a');
    const std::string b(16, 'b');
    const std::string c(16, 'c');
    for (const std::string& taken : {a, b}) // as another user might lay them out
        writeFile(dir_ / (".Quenmark.ini." + taken + ".tmp"), "someone else's");
    // The third taken name is a link to the file itself: opening it without insisting on a new
    // file would write straight into Quenmark.ini.
    fs::create_symlink(file, dir_ / (".Quenmark.ini." + c + ".tmp"));
    ScriptedNames::names = {a, b, c, std::string(16, 'd')};
    ScriptedNames::next = 0;
    fileCalls().randomName = ScriptedNames::take;

    rewriteFile(file, replacedBy(kContent));
    // a, b and c are taken and d is free, so exactly four names are drawn.
    EXPECT_EQ(ScriptedNames::next, 4u);
    EXPECT_EQ(readFile(file), kContent);
    EXPECT_EQ(readFile(dir_ / (".Quenmark.ini." + a + ".tmp")), "someone else's");
    EXPECT_EQ(readFile(dir_ / (".Quenmark.ini." + b + ".tmp")), "someone else's");
    EXPECT_TRUE(fs::is_symlink(dir_ / (".Quenmark.ini." + c + ".tmp")));

    // Every name taken: the save gives up rather than loop, and the file stays.
    ScriptedNames::names = {a};
    ScriptedNames::next = 0;
    EXPECT_EQ(rewriteMessage(file, "other\n"), refusal(file));
    // take does not count repeats, so next stays at 1 however many attempts were made; it shows
    // that the scripted name was asked for, not how often.
    EXPECT_EQ(ScriptedNames::next, 1u);
    EXPECT_EQ(readFile(file), kContent);
}

// Sets access and modification time 172800 seconds back. AT_SYMLINK_NOFOLLOW dates a link itself
// instead of its target. A failed ASSERT here leaves only this helper, not the calling test.
void makeOld(const fs::path& path) {
    const timespec twoDaysAgo{::time(nullptr) - time_t{2} * 24 * 3600, 0};
    const timespec times[2] = {twoDaysAgo, twoDaysAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(AtomicFileTest, RewriteRemovesOnlyTheUsersOwnOldTemporaryFiles) {
    const std::vector<std::string> removed = {".Quenmark.ini.0123456789abcdef.tmp",
                                              ".Quenmark.ini.4242.17.tmp"}; // earlier versions'
    std::vector<std::string> kept = {
        ".Quenmark.ini.fedcba9876543210.tmp", // young: a live save may own it
        ".Quenmark.ini.0123456789ABCDEF.tmp",
        ".Quenmark.ini.0123456789abcde.tmp",
        ".Quenmark.ini.12.x.tmp",
        ".Other.ini.0123456789abcdef.tmp",
        "Quenmark.ini.0123456789abcdef.tmp",
        ".Quenmark.ini.0123456789abcdef.tmp~",
    };
    for (const auto& name : removed)
        writeFile(dir_ / name, "left by a killed save");
    for (const auto& name : kept)
        writeFile(dir_ / name, "not ours to remove");
    // Both names fit the pattern and both entries are made old below, so only their type can save
    // them.
    fs::create_directory(dir_ / ".Quenmark.ini.1111111111111111.tmp");
    fs::create_symlink("Quenmark.ini", dir_ / ".Quenmark.ini.2222222222222222.tmp");
    kept.insert(kept.end(), {".Quenmark.ini.1111111111111111.tmp", // not files we made
                             ".Quenmark.ini.2222222222222222.tmp"});
    for (const auto& name : removed)
        makeOld(dir_ / name);
    // Starts at 1 because kept[0] is the young file, which must keep its fresh time. The folder
    // and the link were appended before this loop so that they are aged too.
    for (std::size_t i = 1; i < kept.size(); ++i)
        makeOld(dir_ / kept[i]);

    rewriteFile(dir_ / "Quenmark.ini", replacedBy(kContent));
    kept.push_back("Quenmark.ini");
    std::vector<std::string> left = entries(dir_);
    // A folder lists its entries in no fixed order, so both sides are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);

    // Another user's, however old, stays.
    const fs::path theirs = dir_ / ".Quenmark.ini.3333333333333333.tmp";
    writeFile(theirs, "theirs");
    // Aged before it changes hands, since only the owner or a privileged process may set a file's
    // times.
    makeOld(theirs);
    StrangerScope strangers;
    strangers.giveAway(theirs);
    rewriteFile(dir_ / "Quenmark.ini", replacedBy(kContent));
    EXPECT_TRUE(fs::exists(theirs));
}

TEST_F(AtomicFileTest, UnreadableOrReadOnlyFilesAreNotReplaced) {
    // Others need search permission on the folder to reach the files in it; without it the refusal
    // could come from the folder and not from the file's mode.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const std::string old = "[Quenmark]\nColor=1\n";
    // 0200 can be written but not read, so the old bytes could not be handed over; 0444 is the
    // reverse.
    const std::pair<const char*, mode_t> cases[] = {{"unreadable.ini", 0200},
                                                    {"read-only.ini", 0444}};
    for (const auto& [name, mode] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = dir_ / name;
        writeFile(file, old);
        handToNobody(file);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        EXPECT_EQ(whereRefusable([&] { return rewriteMessage(file); }), refusal(file));
        // The mode is opened up again first, as a file with 0200 cannot be read back by an
        // ordinary user.
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        EXPECT_EQ(readFile(file), old);
    }
}

// Where the folder takes no new file but the file may be written, the file is written in
// place; elsewhere the replace keeps its one step (a new file takes the old one's name).
TEST_F(AtomicFileTest, AFolderThatRefusesNewFilesGetsTheFileWrittenInPlace) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    const fs::path file = locked / "Quenmark.ini";
    // 48 bytes against the 18 of kContent: an in-place write that did not shorten the file would
    // leave a tail of the old text.
    writeFile(file, "[Quenmark]\nColor=1\nlonger than what replaces it\n");
    handToNobody(file);
    const fs::path big = locked / "big.ini";
    writeFile(big, std::string(kReadLimit, 'x') + "\nrest\n");
    handToNobody(big);
    // Without write permission on the folder no name in it can be added, replaced or removed. Set
    // only now, because the two files had to be created first.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // The inode number tells the two ways apart: writing in place keeps it, while a new file moved
    // over the name brings another.
    const auto inode = [](const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_ino;
    };
    const ino_t before = inode(file);

    EXPECT_EQ(whereRefusable([&] { return rewriteMessage(file); }), "");
    EXPECT_EQ(readFile(file), kContent);
    EXPECT_EQ(inode(file), before);
    EXPECT_EQ(entries(locked).size(), 2u);
    // Moving a rest past the bound in place could lose it halfway: refused, left whole.
    EXPECT_EQ(whereRefusable([&] { return rewriteMessage(big); }), refusal(big));
    // The line break, "rest" and the final line break are the 6 bytes beyond the bound.
    EXPECT_EQ(fs::file_size(big), kReadLimit + 6);

    // With the folder writable again the same file goes through the replacing path, which the
    // changed inode shows.
    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    rewriteFile(file, replacedBy("[Quenmark]\n"));
    EXPECT_NE(inode(file), before);
}

} // namespace
} // namespace quenmark::files
