// Reading and rewriting leave no descriptor open, whichever way they go: a link walk of many
// hops, a refused link, a failed write, a long file's rest. (The write in place: its own test.)
#include "AtomicFile.h"
#include "FileCalls.h"
#include "FileCallsTest.h"
#include "OpenDescriptors.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace quenmark::files {
namespace {

namespace fs = std::filesystem;

// Only FileWriteError counts as a refusal. Another exception leaves this function and fails the
// test instead of passing for an expected "refused".
std::string rewrite(const fs::path& file) {
    try {
        rewriteFile(file, [](const std::string& bytes) { return bytes + "Added=1\n"; });
        return "written";
    } catch (const FileWriteError&) {
        return "refused";
    }
}

std::string read(const fs::path& file) {
    return readWholeFile(file) ? "read" : "nothing";
}

class FileDescriptorsTest : public FileCallsTest {};

TEST_F(FileDescriptorsTest, NoneStaysOpenAfterAReadOrARewrite) {
    // Six hops, down and up through folders. (Not from the root: /tmp is no trusted way.)
    fs::create_directories(dir_ / "a" / "b");
    fs::create_directories(dir_ / "c");
    writeFile(dir_ / "c" / "end.ini", "[Quenmark]\n");
    // Each relative target is resolved from the folder that holds the link, so "../hop5.ini" in
    // a/b means a/hop5.ini. The way is Quenmark.ini, hop1.ini, c/hop2.ini, hop3.ini, a/b/hop4.ini,
    // a/hop5.ini and last c/end.ini: six links before the real file.
    fs::create_symlink("../c/end.ini", dir_ / "a" / "hop5.ini");
    fs::create_symlink("../hop5.ini", dir_ / "a" / "b" / "hop4.ini");
    fs::create_symlink("a/b/hop4.ini", dir_ / "hop3.ini");
    fs::create_symlink("../hop3.ini", dir_ / "c" / "hop2.ini");
    fs::create_symlink("c/hop2.ini", dir_ / "hop1.ini");
    fs::create_symlink("hop1.ini", dir_ / "Quenmark.ini");
    fs::create_symlink("loop.ini", dir_ / "loop.ini");
    // The first kReadLimit bytes are all filler, so the line end and the [Other] section lie
    // wholly past the bound.
    writeFile(dir_ / "long.ini", std::string(kReadLimit, 'x') + "\n[Other]\nKey=1\n");
    fs::create_directory(dir_ / "made");
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0600), 0);
    const fs::path linked = dir_ / "Quenmark.ini";

    const struct {
        const char* name;
        std::function<std::string()> work;
        std::string outcome;
    } cases[] = {
        {"read through the links", [&] { return read(linked); }, "read"},
        {"rewrite through the links", [&] { return rewrite(linked); }, "written"},
        {"read of a missing file", [&] { return read(dir_ / "none.ini"); }, "nothing"},
        {"new file in a new folder",
         [&] { return rewrite(dir_ / "made" / "new" / "Quenmark.ini"); }, "written"},
        {"link loop", [&] { return rewrite(dir_ / "loop.ini"); }, "refused"},
        {"FIFO", [&] { return rewrite(dir_ / "fifo.ini"); }, "refused"},
        {"rest past the bound", [&] { return rewrite(dir_ / "long.ini"); }, "written"},
        {"failed write",
         [&] {
             fileCalls().write = [](int, const void*, std::size_t) -> ssize_t {
                 errno = ENOSPC;
                 return -1;
             };
             return rewrite(linked);
         },
         "refused"},
        {"failed rename",
         [&] {
             fileCalls().renameat = [](int, const char*, int, const char*) {
                 errno = EXDEV;
                 return -1;
             };
             return rewrite(dir_ / "long.ini");
         },
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(closingAll(c.work), c.outcome);
        // TearDown() restores the calls only after the whole test. Without this line the failing
        // write would still be in place for "failed rename", which would then be refused before
        // its own cause was reached.
        fileCalls() = saved_;
    }
    // The line was added exactly once: by the rewrite through the links. The later failed write on
    // the same path left the file's content as it was.
    EXPECT_EQ(readFile(dir_ / "c" / "end.ini"), "[Quenmark]\nAdded=1\n");
}

} // namespace
} // namespace quenmark::files
