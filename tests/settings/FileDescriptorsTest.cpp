// Reading and rewriting leave no descriptor open, whichever way they go: a link walk of many
// hops, a refused link, a failed write, a long file's rest, a folder that takes no new file.
#include "OtherUsers.h"
#include "settings/AtomicFile.h"
#include "settings/FileCalls.h"
#include "testing/TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace quenmark::settings {
namespace {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

// As the kernel lists them; the listing's own descriptor counts each time alike.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Runs `work` and says how many descriptors it left open, or what went wrong.
std::string leftOpen(const std::function<void()>& work) {
    const std::size_t before = openDescriptors();
    try {
        work();
    } catch (const FileWriteError&) { // a refusal must leave nothing open either
    }
    const std::size_t after = openDescriptors();
    return after == before ? "" : std::to_string(after - before) + " more open";
}

void rewrite(const fs::path& file) {
    rewriteFile(file, [](const std::string& bytes) { return bytes + "Added=1\n"; });
}

class FileDescriptorsTest : public TempFolderTest {
protected:
    void TearDown() override {
        fileCalls() = saved_;
        TempFolderTest::TearDown();
    }
    FileCalls saved_ = fileCalls();
};

TEST_F(FileDescriptorsTest, NoneStaysOpenAfterAReadOrARewrite) {
    // Six hops, down and up through folders. (Not from the root: /tmp is no trusted way.)
    fs::create_directories(dir_ / "a" / "b");
    fs::create_directories(dir_ / "c");
    writeFile(dir_ / "c" / "end.ini", "[Quenmark]\n");
    fs::create_symlink("../c/end.ini", dir_ / "a" / "hop5.ini");
    fs::create_symlink("../hop5.ini", dir_ / "a" / "b" / "hop4.ini");
    fs::create_symlink("a/b/hop4.ini", dir_ / "hop3.ini");
    fs::create_symlink("../hop3.ini", dir_ / "c" / "hop2.ini");
    fs::create_symlink("c/hop2.ini", dir_ / "hop1.ini");
    fs::create_symlink("hop1.ini", dir_ / "Quenmark.ini");
    fs::create_symlink("loop.ini", dir_ / "loop.ini");
    writeFile(dir_ / "long.ini", std::string(kReadLimit, 'x') + "\n[Other]\nKey=1\n");
    fs::create_directory(dir_ / "made");
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0600), 0);
    const fs::path linked = dir_ / "Quenmark.ini";

    const std::pair<const char*, std::function<void()>> cases[] = {
        {"read through the links", [&] { EXPECT_TRUE(readWholeFile(linked)); }},
        {"rewrite through the links", [&] { rewrite(linked); }},
        {"read of a missing file", [&] { EXPECT_FALSE(readWholeFile(dir_ / "none.ini")); }},
        {"new file in a new folder", [&] { rewrite(dir_ / "made" / "new" / "Quenmark.ini"); }},
        {"link loop", [&] { rewrite(dir_ / "loop.ini"); }},
        {"FIFO", [&] { rewrite(dir_ / "fifo.ini"); }},
        {"rest past the bound", [&] { rewrite(dir_ / "long.ini"); }},
        {"failed write",
         [&] {
             fileCalls().write = [](int, const void*, std::size_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
             rewrite(linked);
         }},
        {"failed rename",
         [&] {
             fileCalls().renameat = [](int, const char*, int, const char*) {
                 errno = EXDEV;
                 return -1;
             };
             rewrite(dir_ / "long.ini");
         }},
    };
    for (const auto& [name, work] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(leftOpen(work), "");
        fileCalls() = saved_;
    }
    EXPECT_EQ(readFile(dir_ / "c" / "end.ini"), "[Quenmark]\nAdded=1\n");
}

TEST_F(FileDescriptorsTest, NoneStaysOpenAfterAWriteInPlace) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    const fs::path file = locked / "Quenmark.ini";
    writeFile(file, "[Quenmark]\n");
    handToNobody(file);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

    EXPECT_EQ(whereRefusable([&] { return leftOpen([&] { rewrite(file); }); }), "");
    EXPECT_EQ(readFile(file), "[Quenmark]\nAdded=1\n");
}

} // namespace
} // namespace quenmark::settings
