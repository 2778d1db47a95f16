// The atomic write in a folder that takes no new file. Wine can only make such a folder from
// outside (a folder without write permission, for a user other than root), so
// refusing_folder.sh prepares it and names it in QUENMARK_REFUSING_FOLDER; it also keeps files
// from growing past QUENMARK_FILE_SIZE_LIMIT bytes, as a full disk would.
#include "AtomicFile.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace quenmark::files {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string rewriteMessage(const fs::path& file, const std::string& content) {
    try {
        rewriteFile(file, [&](const std::string&) { return content; });
        return "";
    } catch (const FileWriteError& error) {
        return error.what();
    }
}

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    EXPECT_TRUE(value && *value) << "run through refusing_folder.sh, which sets " << name;
    return value ? value : "";
}

class FolderRefusingNewFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty());
        // The folder must really refuse, or these tests show nothing.
        const HANDLE probe = ::CreateFileW((folder_ / L"probe.tmp").c_str(), GENERIC_WRITE, 0,
                                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "the folder takes new files";
        ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    const fs::path folder_ = setting("QUENMARK_REFUSING_FOLDER");
};

TEST_F(FolderRefusingNewFiles, ExistingWritableFileIsWrittenInPlace) {
    const fs::path& folder = folder_;

    const fs::path file = folder / "Quenmark.ini";
    // Longer, then shorter than before: nothing of the old content may stay at the end.
    const std::string longer = "[Quenmark]\r\nColor=1\r\nFont Name=Courier New\r\n";
    const std::string shorter = "[Quenmark]\r\nColor=2\r\n";
    EXPECT_EQ(rewriteMessage(file, longer), "");
    EXPECT_EQ(readFile(file), longer);
    EXPECT_EQ(rewriteMessage(file, shorter), "");
    EXPECT_EQ(readFile(file), shorter);

    // No new file can be made there, and a read-only one stays refused.
    const fs::path missing = folder / "New.ini";
    EXPECT_EQ(rewriteMessage(missing, shorter), "Unable to write to " + missing.string());
    EXPECT_FALSE(fs::exists(missing));
    const fs::path readOnly = folder / "ReadOnly.ini";
    const std::string kept = readFile(readOnly);
    EXPECT_EQ(rewriteMessage(readOnly, shorter), "Unable to write to " + readOnly.string());
    EXPECT_EQ(readFile(readOnly), kept);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Full.ini", "Quenmark.ini", "ReadOnly.ini"}));
}

TEST_F(FolderRefusingNewFiles, AFullDiskLeavesTheOldFileWhole) {
    const std::size_t limit = std::stoul(setting("QUENMARK_FILE_SIZE_LIMIT"));
    const fs::path file = folder_ / "Full.ini";
    const std::string old = readFile(file);
    ASSERT_FALSE(old.empty());
    // More than the disk takes: the write would stop half way.
    std::string longer = "[Quenmark]\r\n";
    while (longer.size() <= limit + 4096)
        longer += "Font Name=Courier New\r\n";
    EXPECT_EQ(rewriteMessage(file, longer), "Unable to write to " + file.string());
    const std::string after = readFile(file);
    EXPECT_TRUE(after == old) << "the file now holds " << after.size() << " bytes, from "
                              << ::testing::PrintToString(after.substr(0, 40));
    // What fits is still written.
    const std::string shorter = "[Quenmark]\r\nColor=4\r\n";
    EXPECT_EQ(rewriteMessage(file, shorter), "");
    EXPECT_EQ(readFile(file), shorter);
}

} // namespace
} // namespace quenmark::files
