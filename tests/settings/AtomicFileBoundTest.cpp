// The read bound, on every platform's atomic write.
#include "AtomicFile.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quenmark::files {
namespace {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

constexpr std::string_view kContent = "[Section]\nKey=new\n";

class AtomicFileBoundTest : public TempFolderTest {};

TEST_F(AtomicFileBoundTest, ALongFileIsReadToItsLastLineWithinTheBoundAndKeptWholeOnRewrite) {
    const std::string head = "[Quenmark]\nColor=1\n";
    const std::string filler(kReadLimit - head.size() - 5, 'x');
    // The bound falls inside "cut line": that line and all after it are the rest.
    const std::string rest = "cut line\n[Other]\nKey=2\n";
    const fs::path file = dir_ / "long.ini";
    writeFile(file, head + filler + "\n" + rest);
    EXPECT_EQ(readWholeFile(file), head + filler + "\n");

    rewriteFile(
        file, [](const std::string& bytes) { return "[Quenmark]\nColor=2\n" + bytes.substr(19); });
    EXPECT_EQ(readFile(file), "[Quenmark]\nColor=2\n" + filler + "\n" + rest);

    // No line break within the bound: nothing is read, and the edit goes before it all.
    const std::string oneLine(kReadLimit + 10, 'y');
    writeFile(file, oneLine);
    EXPECT_EQ(readWholeFile(file), "");
    rewriteFile(file, [](const std::string&) { return std::string(kContent); });
    EXPECT_EQ(readFile(file), std::string(kContent) + oneLine);
}

} // namespace
} // namespace quenmark::files
