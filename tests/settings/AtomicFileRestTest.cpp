// Reading the rest of a long file while it is copied: an interrupted or short read goes on, an
// error or an early end is reported at once and leaves the old file whole.
#include "AtomicFile.h"
#include "FileCalls.h"
#include "FileCallsTest.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace quenmark::files {
namespace {

namespace fs = std::filesystem;

// What the reads of the rest answer, call by call.
struct ScriptedReads {
    enum class Answer { InterruptedOnce, Short, Failed, Ended };
    static inline Answer answer = Answer::Failed;
    static inline int calls = 0;
    // A copy that retried for ever would get real reads from here on, and succeed.
    static constexpr int kRetries = 10000;

    static ssize_t read(int fd, void* bytes, std::size_t count, off_t at) {
        if (++calls > kRetries)
            return ::pread(fd, bytes, count, at);
        switch (answer) {
        case Answer::InterruptedOnce:
            if (calls == 1) {
                errno = EINTR;
                return -1;
            }
            break;
        case Answer::Short:
            return ::pread(fd, bytes, std::min<std::size_t>(count, 1000), at);
        case Answer::Failed:
            errno = EIO;
            return -1;
        case Answer::Ended:
            return 0;
        }
        return ::pread(fd, bytes, count, at);
    }
};

class AtomicFileRestTest : public FileCallsTest {};

TEST_F(AtomicFileRestTest, AReadErrorInTheRestIsReportedOnceAndLeavesTheFileWhole) {
    using Answer = ScriptedReads::Answer;
    const std::string head = "[Quenmark]\nColor=1\n";
    const std::string newHead = "[Quenmark]\nColor=2\n";
    const std::string filler(kReadLimit - head.size() - 1, 'x');
    std::string rest = "[Other]\n";
    while (rest.size() < 200000) // several reads' worth
        rest += "Key" + std::to_string(rest.size()) + "=value\n";
    const std::string old = head + filler + "\n" + rest;
    const std::string edited = newHead + filler + "\n" + rest;

    const struct {
        const char* name;
        Answer answer;
        bool written;
        int calls; // reads the copy makes, or 0 for more than one
    } cases[] = {
        {"interrupted once", Answer::InterruptedOnce, true, 0},
        {"short reads", Answer::Short, true, 0},
        {"error", Answer::Failed, false, 1},
        {"end before the end", Answer::Ended, false, 1},
    };
    const fs::path file = dir_ / "long.ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, old);
        ScriptedReads::answer = c.answer;
        ScriptedReads::calls = 0;
        fileCalls().pread = ScriptedReads::read;
        bool refused = false;
        try {
            rewriteFile(file, [&](const std::string& bytes) {
                return newHead + bytes.substr(head.size());
            });
        } catch (const FileWriteError& error) {
            refused = true;
            EXPECT_EQ(error.what(), "Unable to write to " + file.string());
        }
        fileCalls() = saved_;
        EXPECT_EQ(refused, !c.written);
        EXPECT_LT(ScriptedReads::calls, ScriptedReads::kRetries) << "retried";
        if (c.calls != 0) {
            EXPECT_EQ(ScriptedReads::calls, c.calls);
        }
        const std::string now = readFile(file);
        EXPECT_TRUE(now == (c.written ? edited : old)) << now.size() << " bytes";
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"long.ini"});
    }
}

} // namespace
} // namespace quenmark::files
