// What a rewrite does at the edges of the disk and the file: a full disk under an in-place
// write, a folder whose sync fails, a rest past the kept limit, a huge sparse file, and a file
// root rewrites for its owner.
#include "AtomicFileTesting.h"
#include "OtherUsers.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace quenmark::files {
namespace {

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

// Root rewrites a user's file (a copy run once with sudo); any other user rewrites a file of
// one of its other groups, which the temporary file does not get by itself.
TEST_F(AtomicFileTest, ARewriteKeepsTheFilesOwnerAndGroup) {
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? nobodyUser() : ::geteuid();
    gid_t group = root ? nobodyGroup() : ::getegid();
    if (!root) {
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
        for (int i = 0; i < count; ++i)
            if (groups[static_cast<std::size_t>(i)] != ::getegid())
                group = groups[static_cast<std::size_t>(i)];
    }
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path home = dir_ / "home";
    fs::create_directory(home);
    const fs::path file = home / "Quenmark.ini";
    writeFile(file, "[Quenmark]\nColor=1\n");
    for (const fs::path& path : {home, file})
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    rewriteFile(file, replacedBy(kContent));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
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
    std::string start(head.size() + 8, '\0');
    std::string end(tail.size(), '\0');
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
} // namespace quenmark::files
