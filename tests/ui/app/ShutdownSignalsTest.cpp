#include "ShutdownSignals.h"

#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace quenmark::ui {
namespace {

namespace fs = std::filesystem;

std::string whatIs(int fd) {
    std::error_code error;
    const fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? "closed" : target.string();
}

std::vector<int> eventFds() {
    std::vector<int> found;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        if (whatIs(fd) == "anon_inode:[eventfd]")
            found.push_back(fd);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<int> added(const std::vector<int>& before, const std::vector<int>& after) {
    std::vector<int> result;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(result));
    return result;
}

// A handler on another thread may read the descriptor's number just before a teardown and
// write just after it: that number must still be the signals' own, never a file's.
TEST(ShutdownSignals, TheDescriptorASignalWritesToOutlivesEveryTeardown) {
    const std::vector<int> before = eventFds(); // Qt's event loop has its own
    std::optional<ShutdownSignals> first;
    first.emplace();
    const std::vector<int> wake = added(before, eventFds());
    ASSERT_EQ(wake.size(), 1u);
    first.reset();
    EXPECT_EQ(whatIs(wake[0]), "anon_inode:[eventfd]");
    const int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_NE(file, wake[0]);
    ::close(file);
    const std::uint64_t late = 1; // what a late handler writes
    ASSERT_EQ(::write(wake[0], &late, sizeof late), static_cast<ssize_t>(sizeof late));

    // The next one answers through the same descriptor, with nothing left from before.
    ShutdownSignals second;
    EXPECT_EQ(added(before, eventFds()), wake);
    int calls = 0;
    second.setHandler([&] { ++calls; });
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(::raise(SIGHUP), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
}

} // namespace
} // namespace quenmark::ui
