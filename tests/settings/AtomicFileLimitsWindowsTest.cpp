// What a rewrite on Windows does at the edges of the disk and the file: a rest past the kept
// limit, and a flush the system does not confirm, before the new file is placed and after.
#include "AtomicFile.h"
#include "TemporaryFilesWindows.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace quenmark::files {
namespace {

namespace fs = std::filesystem;
using quenmark::testing::TempFolderTest;

constexpr std::string_view kOld = "[Quenmark]\r\nColor=1\r\n";
constexpr std::string_view kNew = "[Quenmark]\r\nColor=2\r\n";

// The error message, or "" when the rewrite went through.
std::string rewriteMessage(const fs::path& file, std::string_view content) {
    try {
        rewriteFile(file, [content](const std::string&) { return std::string(content); });
        return "";
    } catch (const FileWriteError& error) {
        return error.what();
    }
}

class AtomicFileLimitsWindowsTest : public TempFolderTest {
protected:
    void TearDown() override { windowsFileCalls() = saved_; }
    const WindowsFileCalls saved_ = windowsFileCalls();
    const fs::path file_ = dir_ / "Quenmark.ini";
};

TEST_F(AtomicFileLimitsWindowsTest, ARestPastItsLimitIsCutAtALineAndTheCutIsReported) {
    const std::string line = "[Other]\r\nKey=a line of real data, not a hole\r\n";
    const auto lines = [&](std::size_t size) {
        std::string text;
        while (text.size() + line.size() < size)
            text += line;
        return text + std::string(size - text.size() - 1, 'z') + "\n";
    };
    const std::string exact = lines(kKeptRestLimit);
    const std::string past = lines(kKeptRestLimit + (4 << 20));
    const std::string cut = "Saved " + file_.string() +
                            ", but left out its end: more than 16 MiB of other lines followed "
                            "the settings";
    const struct {
        const char* what;
        std::string rest;
        std::size_t kept; // of the rest, from its start
        bool reported;
    } cases[] = {
        {"lines well past the limit", past, past.rfind('\n', kKeptRestLimit - 1) + 1, true},
        {"exactly the limit", exact, exact.size(), false},
        {"one byte past the limit", exact + "y", exact.size(), true},
        {"a line longer than the limit", std::string(kKeptRestLimit + 10, 'y'), kKeptRestLimit,
         true},
    };
    // The read bound falls right after it.
    const std::string filler = std::string(kReadLimit - kOld.size() - 1, 'x') + "\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file_, std::string(kOld) + filler + c.rest);
        EXPECT_EQ(rewriteMessage(file_, kNew), c.reported ? cut : "");
        const std::string saved = readFile(file_);
        EXPECT_EQ(saved.size(), kNew.size() + c.kept);
        // Not EXPECT_EQ: a failure would print megabytes.
        EXPECT_TRUE(saved == std::string(kNew) + c.rest.substr(0, c.kept));
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"Quenmark.ini"});
        // Now within the limit: what follows the read bytes is kept whole, nothing to report.
        const std::size_t read = saved.rfind('\n', kReadLimit - 1) + 1;
        EXPECT_EQ(rewriteMessage(file_, kOld), "");
        EXPECT_TRUE(readFile(file_) == std::string(kOld) + saved.substr(read));
    }
}

// The flush of that number fails as a failing disk would; 0 for none.
int failingFlush = 0;
int flushes = 0;
BOOL WINAPI failNumberedFlush(HANDLE file) {
    if (++flushes == failingFlush) {
        ::SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    return ::FlushFileBuffers(file);
}

TEST_F(AtomicFileLimitsWindowsTest, AFlushTheSystemDoesNotConfirmIsReported) {
    const std::string notOnDisk =
        file_.string() + " is in place, but the system could not confirm that it is on disk";
    const struct {
        const char* what;
        bool exists; // replaced, or moved into a free name
        int failing;
        std::string message;
        std::string_view left; // the file's content afterwards; "" for none
    } cases[] = {
        {"the new file before it replaces the old", true, 1, "Unable to write to " + file_.string(),
         kOld},
        {"the new file before it takes a free name", false, 1,
         "Unable to write to " + file_.string(), ""},
        {"the file replaced", true, 2, notOnDisk, kNew},
        {"the file in a free name", false, 2, notOnDisk, kNew},
    };
    windowsFileCalls().flushFileBuffers = failNumberedFlush;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file_);
        if (c.exists)
            writeFile(file_, kOld);
        flushes = 0;
        failingFlush = c.failing;
        EXPECT_EQ(rewriteMessage(file_, kNew), c.message);
        EXPECT_EQ(fs::exists(file_) ? readFile(file_) : std::string(), c.left);
        EXPECT_EQ(entries(dir_), c.left.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{"Quenmark.ini"})
            << "a temporary file left behind";
    }
}

} // namespace
} // namespace quenmark::files
