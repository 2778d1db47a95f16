#include "settings/AtomicFile.h"

#include "OtherUsers.h"
#include "settings/FileCalls.h"
#include "testing/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quenmark::settings {
namespace {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

constexpr std::string_view kContent = "[Section]\nKey=new\n";

std::function<std::string(std::string)> replacedBy(std::string_view content) {
    return [content](const std::string&) { return std::string(content); };
}

// The error message, or "" when the rewrite went through.
std::string rewriteMessage(const fs::path& file, std::string_view content = kContent) {
    try {
        rewriteFile(file, replacedBy(content));
        return "";
    } catch (const FileWriteError& error) {
        return error.what();
    }
}

std::string refusal(const fs::path& file) {
    return "Unable to write to " + file.string();
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class AtomicFileTest : public TempFolderTest {
protected:
    void TearDown() override {
        fileCalls() = saved_;
        ::umask(savedMask_);
        TempFolderTest::TearDown();
    }
    FileCalls saved_ = fileCalls();
    mode_t savedMask_ = ::umask(022);
};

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
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"Quenmark.ini"});
}

TEST_F(AtomicFileTest, WrittenFilesHaveNoSetuidSetgidOrStickyBitAndNewOnesTheUmasks) {
    const struct {
        mode_t before;
        mode_t after;
    } kept[] = {{04755, 0755}, {02770, 0770}, {01644, 0644}, {06600, 0600}, {0604, 0604}};
    for (const auto& c : kept) {
        const fs::path file = dir_ / ("mode" + std::to_string(c.before));
        writeFile(file, "old\n");
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        ASSERT_EQ(modeOf(file), c.before);
        rewriteFile(file, replacedBy(kContent));
        EXPECT_EQ(modeOf(file), c.after) << std::oct << c.before;
    }
    ::umask(027);
    rewriteFile(dir_ / "new.ini", replacedBy(kContent));
    EXPECT_EQ(modeOf(dir_ / "new.ini"), 0640u);
}

// What the temporary file looks like when its first bytes are written.
struct FirstWrite {
    static inline mode_t mode = 0;
    static inline std::string name;
    static ssize_t record(int fd, const void* bytes, std::size_t count) {
        if (name.empty()) {
            struct stat info {};
            ::fstat(fd, &info);
            mode = info.st_mode & 07777;
            name = fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
        }
        return ::write(fd, bytes, count);
    }
};

// ".Quenmark.ini.", 16 lower-case hexadecimal digits, ".tmp". NOTE: not std::regex, which
// g++ 12 warns about (maybe-uninitialized) in the sanitizer build.
bool isTemporaryName(std::string_view name) {
    constexpr std::string_view head = ".Quenmark.ini.", tail = ".tmp";
    if (name.size() != head.size() + 16 + tail.size() || !name.starts_with(head) ||
        !name.ends_with(tail))
        return false;
    const std::string_view digits = name.substr(head.size(), 16);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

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

    const std::string first = randomNamePart();
    EXPECT_NE(first, randomNamePart());
    EXPECT_NE(first, randomNamePart());
}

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
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(readFile(c.written), kContent);
        EXPECT_EQ(readWholeFile(link), kContent);
    }
}

// A link another user could have put or pointed somewhere is not followed, when writing or
// when reading, and neither it nor the file it names changes.
TEST_F(AtomicFileTest, LinksOthersCouldChangeAreNotFollowed) {
    const std::string old = "[Quenmark]\nColor=1\n; the victim's own\n";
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
            ASSERT_EQ(::chmod((base / c.open).c_str(), 0777), 0);
            writeFile(base / c.open / "victim.ini", old);
        }
        fs::create_symlink("Quenmark.ini", base / "loop.ini");
        fs::create_symlink("victim.ini", base / "hop.ini");
        const fs::path link = base / c.link;
        const fs::path target = std::string_view(c.target) == "/tmp/../"
                                    ? "/tmp/.." / base.relative_path() / "victim.ini"
                                    : fs::path(c.target);
        fs::create_symlink(target, link);
        if (*c.foreign)
            strangers.giveAway(base / c.foreign);

        EXPECT_EQ(rewriteMessage(link), refusal(link));
        EXPECT_EQ(readWholeFile(link), std::nullopt);
        EXPECT_EQ(fs::read_symlink(link), target);
        for (const fs::path& victim :
             {base / "victim.ini", base / "theirs" / "victim.ini", base / c.open / "victim.ini"})
            if (fs::exists(victim)) {
                EXPECT_EQ(readFile(victim), old) << victim;
            }
    }
}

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
             calls.write = [](int fd, const void* bytes, std::size_t) -> ssize_t {
                 static int calls = 0;
                 if (++calls % 3 == 0) {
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
        const FileCalls saved = fileCalls();
        fail(fileCalls());
        EXPECT_EQ(rewriteMessage(file), refusal(file));
        fileCalls() = saved;
        EXPECT_EQ(readFile(file), old);
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"Quenmark.ini"});
    }
}

struct ScriptedNames {
    static inline std::vector<std::string> names;
    static inline std::size_t next = 0;
    static std::string take() { return next < names.size() ? names[next++] : names.back(); }
};

TEST_F(AtomicFileTest, TakenTemporaryNamesAreSkippedAndNeverTouched) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, "old\n");
    const std::string a(16, 'a'), b(16, 'b'), c(16, 'c');
    for (const std::string& taken : {a, b}) // as another user might lay them out
        writeFile(dir_ / (".Quenmark.ini." + taken + ".tmp"), "someone else's");
    fs::create_symlink(file, dir_ / (".Quenmark.ini." + c + ".tmp"));
    ScriptedNames::names = {a, b, c, std::string(16, 'd')};
    ScriptedNames::next = 0;
    fileCalls().randomName = ScriptedNames::take;

    rewriteFile(file, replacedBy(kContent));
    EXPECT_EQ(ScriptedNames::next, 4u);
    EXPECT_EQ(readFile(file), kContent);
    EXPECT_EQ(readFile(dir_ / (".Quenmark.ini." + a + ".tmp")), "someone else's");
    EXPECT_EQ(readFile(dir_ / (".Quenmark.ini." + b + ".tmp")), "someone else's");
    EXPECT_TRUE(fs::is_symlink(dir_ / (".Quenmark.ini." + c + ".tmp")));

    // Every name taken: the save gives up rather than loop, and the file stays.
    ScriptedNames::names = {a};
    ScriptedNames::next = 0;
    EXPECT_EQ(rewriteMessage(file, "other\n"), refusal(file));
    EXPECT_EQ(ScriptedNames::next, 1u);
    EXPECT_EQ(readFile(file), kContent);
}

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
    fs::create_directory(dir_ / ".Quenmark.ini.1111111111111111.tmp");
    fs::create_symlink("Quenmark.ini", dir_ / ".Quenmark.ini.2222222222222222.tmp");
    kept.insert(kept.end(), {".Quenmark.ini.1111111111111111.tmp", // not files we made
                             ".Quenmark.ini.2222222222222222.tmp"});
    for (const auto& name : removed)
        makeOld(dir_ / name);
    for (std::size_t i = 1; i < kept.size(); ++i)
        makeOld(dir_ / kept[i]);

    rewriteFile(dir_ / "Quenmark.ini", replacedBy(kContent));
    kept.push_back("Quenmark.ini");
    std::vector<std::string> left = entries(dir_);
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);

    // Another user's, however old, stays.
    const fs::path theirs = dir_ / ".Quenmark.ini.3333333333333333.tmp";
    writeFile(theirs, "theirs");
    makeOld(theirs);
    StrangerScope strangers;
    strangers.giveAway(theirs);
    rewriteFile(dir_ / "Quenmark.ini", replacedBy(kContent));
    EXPECT_TRUE(fs::exists(theirs));
}

TEST_F(AtomicFileTest, UnreadableOrReadOnlyFilesAreNotReplaced) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const std::string old = "[Quenmark]\nColor=1\n";
    const std::pair<const char*, mode_t> cases[] = {{"unreadable.ini", 0200},
                                                    {"read-only.ini", 0444}};
    for (const auto& [name, mode] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = dir_ / name;
        writeFile(file, old);
        handToNobody(file);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        EXPECT_EQ(whereRefusable([&] { return rewriteMessage(file); }), refusal(file));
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
    writeFile(file, "[Quenmark]\nColor=1\nlonger than what replaces it\n");
    handToNobody(file);
    const fs::path big = locked / "big.ini";
    writeFile(big, std::string(kReadLimit, 'x') + "\nrest\n");
    handToNobody(big);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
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
    EXPECT_EQ(fs::file_size(big), kReadLimit + 6);

    ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    rewriteFile(file, replacedBy("[Quenmark]\n"));
    EXPECT_NE(inode(file), before);
}

// A disk with no free block: the file's own blocks take writes, nothing may grow it.
struct FullDisk {
    static off_t sizeOf(int fd) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? info.st_size : 0;
    }
    static int fallocate(int fd, off_t offset, off_t length) {
        return offset + length > sizeOf(fd) ? ENOSPC : 0;
    }
    static ssize_t write(int fd, const void* bytes, std::size_t count) {
        const off_t room = sizeOf(fd) - ::lseek(fd, 0, SEEK_CUR);
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, bytes, std::min(count, static_cast<std::size_t>(room)));
    }
};

TEST_F(AtomicFileTest, AFullDiskDuringAnInPlaceWriteLeavesTheOldFileWhole) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    const fs::path file = locked / "Quenmark.ini";
    const std::string old = "[Quenmark]\nTop=1\nWidth=400\n";
    writeFile(file, old);
    handToNobody(file);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    fileCalls().fallocate = FullDisk::fallocate;
    fileCalls().write = FullDisk::write;

    EXPECT_EQ(whereRefusable([&] {
                  return rewriteMessage(file, "[Quenmark]\nTop=2\nWidth=400\nHeight=300\n");
              }),
              refusal(file));
    EXPECT_EQ(readFile(file), old);
    // What fits in the file's own blocks still goes in.
    EXPECT_EQ(whereRefusable([&] { return rewriteMessage(file, "[Quenmark]\nTop=2\n"); }), "");
    EXPECT_EQ(readFile(file), "[Quenmark]\nTop=2\n");
}

TEST_F(AtomicFileTest, AFailedSyncOfTheFolderIsReportedWithTheFileInPlace) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, "[Quenmark]\nColor=1\n");
    fileCalls().fsync = [](int fd) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    EXPECT_EQ(rewriteMessage(file),
              file.string() + " is in place, but the system could not confirm that it is on disk");
    EXPECT_EQ(readFile(file), kContent);
}

TEST_F(AtomicFileTest, AHugeRestIsKeptUpToItsLimitCutAtALineAndTheCutIsReported) {
    const fs::path file = dir_ / "huge.ini";
    const std::string head = "[Quenmark]\nColor=1\n";
    const std::string line = "[Other]\nKey=a line of real data, not a hole\n";
    // The read bound falls right after it.
    const std::string filler = std::string(kReadLimit - head.size() - 1, 'x') + "\n";
    std::string rest;
    while (rest.size() < kKeptRestLimit + (4 << 20))
        rest += line;
    writeFile(file, head + filler + rest);

    EXPECT_EQ(rewriteMessage(file, "[Quenmark]\nColor=2\n"),
              "Saved " + file.string() +
                  ", but left out its end: more than 16 MiB of other "
                  "lines followed the settings");
    const std::string saved = readFile(file);
    const std::size_t keptRest = saved.size() - std::string_view("[Quenmark]\nColor=2\n").size();
    EXPECT_LE(keptRest, kKeptRestLimit);
    EXPECT_GT(keptRest, kKeptRestLimit - line.size());
    // Not EXPECT_EQ: a failure would print megabytes.
    EXPECT_TRUE(saved == "[Quenmark]\nColor=2\n" + rest.substr(0, keptRest));
    EXPECT_EQ(saved.back(), '\n') << "cut inside a line";
    // Now within the limit: kept whole, nothing to report.
    EXPECT_EQ(rewriteMessage(file, "[Quenmark]\nColor=3\n"), "");
}

TEST_F(AtomicFileTest, RootRewritingAUsersFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file away";
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path home = dir_ / "home";
    fs::create_directory(home);
    const fs::path file = home / "Quenmark.ini";
    writeFile(file, "[Quenmark]\nColor=1\n");
    for (const fs::path& path : {home, file})
        ASSERT_EQ(::chown(path.c_str(), nobodyUser(), nobodyGroup()), 0);
    rewriteFile(file, replacedBy(kContent));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, nobodyUser());
    EXPECT_EQ(info.st_gid, nobodyGroup());
    EXPECT_EQ(readFile(file), kContent);
    EXPECT_EQ(whereRefusable([&] { return rewriteMessage(file, "[Quenmark]\n"); }), "")
        << "the owner's next save is refused";
}

TEST_F(AtomicFileTest, AHugeSparseFileIsReadBoundedAndItsHolesSurviveARewrite) {
    const fs::path file = dir_ / "sparse.ini";
    const std::string head = "[Quenmark]\nColor=1\n";
    const std::string tail = "\n[Other]\nKey=end\n";
    const off_t size = off_t{8} << 30; // 8 GiB, almost all of it a hole
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())),
                  static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    EXPECT_EQ(readWholeFile(file), head);

    rewriteFile(file, [](const std::string& bytes) { return bytes + "Added=1\n"; });
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, size + 8);
    EXPECT_LT(info.st_blocks, 1024) << "the hole was filled in";
    std::string start(head.size() + 8, '\0'), end(tail.size(), '\0');
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pread(fd, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
    EXPECT_EQ(::pread(fd, end.data(), end.size(), size + 8 - static_cast<off_t>(tail.size())),
              static_cast<ssize_t>(tail.size()));
    char zero = 1;
    EXPECT_EQ(::pread(fd, &zero, 1, size / 2), 1);
    ::close(fd);
    EXPECT_EQ(start, head + "Added=1\n");
    EXPECT_EQ(end, tail);
    EXPECT_EQ(zero, '\0');
}

} // namespace
} // namespace quenmark::settings
