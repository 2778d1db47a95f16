// The program's own lines where the next start reads them, whatever else the file holds, and
// the quiet save while the program runs.
#include "SettingsTesting.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace quenmark::settings {
// The settings file lives on the file-safety layer; its tests use that layer directly.
using namespace files;
namespace {

TEST_F(SettingsFileTest, AFileOfAMebibyteOfOtherLinesReadsBackEachSaveAndDoesNotGrow) {
    const std::string line = "[Other]\r\nKey=a line of another program's\r\n";
    std::string filler;
    while (filler.size() + line.size() <= kReadLimit)
        filler += line;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"no section", filler},
        // Keys added there would pass the bound.
        {"a section just within the bound",
         filler.substr(0, kReadLimit - 40) + "\r\n[Quenmark]\r\nColor=7\r\n"},
        {"a section past the bound", filler + "[Quenmark]\r\nColor=7\r\n" + filler},
        {"a byte-order mark", "\xEF\xBB\xBF" + filler},
    };
    const fs::path file = dir_ / "Quenmark.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, c.bytes);
        std::uintmax_t firstSize = 0;
        for (int round = 1; round <= 5; ++round) {
            SCOPED_TRACE(round);
            // Values of one length each time: the file may not grow at all after the first.
            const Settings saved = changed([&](Settings& s) {
                s.color = static_cast<ColorValue>(round);
                s.window.width = 300 + round;
            });
            saveSettings(file, saved);
            EXPECT_EQ(loadSettings(file), saved);
            if (round == 1)
                firstSize = fs::file_size(file);
            EXPECT_EQ(fs::file_size(file), firstSize);
        }
        const std::string text = readFile(file);
        EXPECT_TRUE(text.ends_with(c.bytes.substr(c.bytes.starts_with("\xEF") ? 3 : 0)));
        EXPECT_LE(firstSize - c.bytes.size(), 300u) << "more than the program's own lines added";
    }
}

TEST_F(SettingsFileTest, AQuietSaveWritesOnlyWhatChangedAndLeavesACutToTheSaveAtExit) {
    const fs::path file = dir_ / "Quenmark.ini";
    const Settings look = changed([](Settings& s) { s.color = 9; });
    EXPECT_TRUE(saveSettingsIfChanged(file, look)) << "no file yet";
    const std::string first = readFile(file);
    writeFile(file, "; marker\n" + first);
    EXPECT_FALSE(saveSettingsIfChanged(file, look));
    EXPECT_EQ(readFile(file), "; marker\n" + first) << "rewritten though it held the look";
    EXPECT_TRUE(saveSettingsIfChanged(file, changed([](Settings& s) { s.color = 8; })));
    EXPECT_EQ(loadSettings(file).color, 8u);

    // A save would leave out the end: only the save at exit, which can say so, does that.
    const std::string big = first + std::string(kReadLimit + kKeptRestLimit, 'x');
    writeFile(file, big);
    EXPECT_FALSE(saveSettingsIfChanged(file, look));
    EXPECT_EQ(fs::file_size(file), big.size());
}

} // namespace
} // namespace quenmark::settings
