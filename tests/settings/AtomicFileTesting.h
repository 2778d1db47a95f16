#pragma once
// What the atomic write's tests share: the rewrite's message and the fixture that puts the
// file calls and the umask back.
#include "AtomicFile.h"
#include "FileCallsTest.h"
#include "testing/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace quenmark::files {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

inline constexpr std::string_view kContent = "[Section]\nKey=new\n";

inline std::function<std::string(std::string)> replacedBy(std::string_view content) {
    return [content](const std::string&) { return std::string(content); };
}

// The error message, or "" when the rewrite went through.
inline std::string rewriteMessage(const fs::path& file, std::string_view content = kContent) {
    try {
        rewriteFile(file, replacedBy(content));
        return "";
    } catch (const FileWriteError& error) {
        return error.what();
    }
}

inline std::string refusal(const fs::path& file) {
    return "Unable to write to " + file.string();
}

inline mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class AtomicFileTest : public FileCallsTest {
protected:
    void TearDown() override {
        ::umask(savedMask_);
        FileCallsTest::TearDown();
    }
    mode_t savedMask_ = ::umask(022);
};

} // namespace quenmark::files
