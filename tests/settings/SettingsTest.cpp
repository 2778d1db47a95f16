/*
 * Checks settings on their way from text to disk and back: how single lines become a Settings
 * value, what loading gives for missing or unusable files, and what saving writes, keeps or
 * refuses. Most expectations start from the defaults and change one field, so a line that disturbs
 * a neighboring field shows up as well. The file tests work in the fixture's folder dir_, and
 * those that need fork, a fifo or Unix permissions are left out on Windows. Font sizes and colors
 * are checked last, as plain calculations.
 */
#include "ExitSave.h"
#include "SettingsTesting.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#ifndef _WIN32
#include "OtherUsers.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quenmark::settings {
// The settings file lives on the file-safety layer; its tests use that layer directly.
using namespace files;

namespace {

// Compared byte for byte, which fixes the order of the keys, the plain newline ends and the
// newline after the last key.
constexpr std::string_view kFirstRunFile = "[Quenmark]\n"
                                           "Color=0\n"
                                           "Font Color=255\n"
                                           "Font Name=Arial\n"
                                           "Font Size=16\n"
                                           "Height=200\n"
                                           "Width=200\n"
                                           "Top=2\n"
                                           "Left=2\n"
                                           "Stay on Top=1\n"
                                           "Tool Bar=1\n"
                                           "Status Bar=1\n"
                                           "Bold=0\n"
                                           "Italic=0\n";

TEST(ReadSettings, ReadsEachValueForm) {
    struct Case {
        std::string_view line;
        Settings expected;
    };
    // Text that is no integer leaves the default, and any integer but zero turns a switch on.
    // Numbers are not limited to sensible sizes here: Height=-5 and Top=99999 are taken as they
    // stand. Font Size=0x10 gives 16, the same as the default, so the 0x0C row, which gives 12, is
    // the one that tells reading from refusing. A font name keeps its spaces and may be empty.
    const Case cases[] = {
        {"Bold=yes", Settings{}},
        {"Bold=2", changed([](Settings& s) { s.bold = true; })},
        {"Bold=-1", changed([](Settings& s) { s.bold = true; })},
        {"Tool Bar=yes", Settings{}},
        {"Tool Bar=0", changed([](Settings& s) { s.toolBar = false; })},
        {"Status Bar=0", changed([](Settings& s) { s.statusBar = false; })},
        {"Italic=1", changed([](Settings& s) { s.italic = true; })},
        {"Stay on Top=0", changed([](Settings& s) { s.stayOnTop = false; })},
        {"Font Size=0x10", Settings{}},
        {"Font Size=$10", Settings{}},
        {"Font Size= 16", Settings{}},
        {"Font Size=0x0C", changed([](Settings& s) { s.fontSize = 12; })},
        {"Width=300 ", Settings{}},
        {"Width=300", changed([](Settings& s) { s.window.width = 300; })},
        {"Height=-5", changed([](Settings& s) { s.window.height = -5; })},
        {"Left=-30000", changed([](Settings& s) { s.window.left = -30000; })},
        {"Top=99999", changed([](Settings& s) { s.window.top = 99999; })},
        {"Font Name=", changed([](Settings& s) { s.fontName = ""; })},
        {"Font Name= Courier New ", changed([](Settings& s) { s.fontName = " Courier New "; })},
        {"Color=-2147483643", changed([](Settings& s) { s.color = kSystemWindowColor; })},
        {"Font Color=$80000008",
         changed([](Settings& s) { s.fontColor = kSystemWindowTextColor; })},
        {"Font Color=red", Settings{}},
    };
    for (const auto& c : cases) {
        const IniFile document("[Quenmark]\n" + std::string(c.line) + "\n");
        EXPECT_EQ(readSettings(document), c.expected) << c.line;
    }
}

TEST(ReadSettings, FaceNameToApply) {
    EXPECT_EQ(faceNameToApply("Arial", ""), "Arial");
    EXPECT_EQ(faceNameToApply("Arial", "Courier New"), "Courier New");
    const std::string thirtyOne(31, 'f');
    const std::string thirty(30, 'f');
    // The cut is at 31 characters, not bytes: 30 letters and a two-byte character make 31, so all
    // 32 bytes stay and "abc" goes. Lead bytes without their continuation count one each, so 20 of
    // them leave room for 11 letters. The literal before "abc" is split because a hex escape would
    // otherwise swallow those letters as digits.
    const std::pair<std::string, std::string> cuts[] = {
        {std::string(40, 'f'), thirtyOne},
        {thirtyOne, thirtyOne},
        {thirty + "\xC3\xA9"
                  "abc",
         thirty + "\xC3\xA9"}, // 2-byte character kept whole
        {thirty + "\xE2\x82\xAC\xE2\x82\xAC", thirty + "\xE2\x82\xAC"}, // 3 bytes
        {thirty + "\xF0\x9F\x98\x80x", thirty + "\xF0\x9F\x98\x80"},    // 4 bytes
        {std::string(20, '\xE2') + std::string(20, 'x'), std::string(20, '\xE2') + "xxxxxxxxxxx"},
        {std::string(40, '\x80'), std::string(31, '\x80')}, // stray bytes count one each
    };
    for (const auto& [read, applied] : cuts)
        EXPECT_EQ(faceNameToApply("Arial", read), applied) << read;
}

TEST_F(SettingsFileTest, FirstRunGivesDefaultsAndSaveCreatesTheFile) {
    // Neither of the two folders above the file exists yet, so the save has to create both.
    const fs::path file = dir_ / "config" / "quenmark" / "Quenmark.ini";
    EXPECT_EQ(loadSettings(file), Settings{});
    EXPECT_FALSE(fs::exists(dir_ / "config")) << "loading must not create folders";

    saveSettings(file, loadSettings(file));
    EXPECT_EQ(readFile(file), kFirstRunFile);
    // The file stands alone in its folder, so the save left no helper file beside it.
    EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"Quenmark.ini"});
}

TEST_F(SettingsFileTest, RoundTripsEveryKey) {
    const fs::path file = dir_ / "Quenmark.ini";
    // Each field gets a value other than its default, so a key that is not written or not read
    // back fails the comparison.
    Settings saved;
    saved.color = kSystemWindowColor;
    saved.fontColor = kSystemWindowTextColor;
    saved.fontName = "Courier New";
    saved.fontSize = 9;
    saved.bold = true;
    saved.toolBar = false;
    saved.statusBar = false;
    saved.italic = true;
    // The order is left, top, width, height. The four numbers differ, so swapped fields would show
    // in the text below.
    saved.window = {-1200, 3000, 640, 480};
    saved.stayOnTop = false;

    saveSettings(file, saved);
    EXPECT_EQ(loadSettings(file), saved);
    // System colors are written as signed decimals: 0x80000005 becomes -2147483643.
    EXPECT_EQ(readFile(file), "[Quenmark]\n"
                              "Color=-2147483643\n"
                              "Font Color=-2147483640\n"
                              "Font Name=Courier New\n"
                              "Font Size=9\n"
                              "Height=480\n"
                              "Width=640\n"
                              "Top=3000\n"
                              "Left=-1200\n"
                              "Stay on Top=0\n"
                              "Tool Bar=0\n"
                              "Status Bar=0\n"
                              "Bold=1\n"
                              "Italic=1\n");

    // A second save over the file changes lines in place rather than adding any.
    saved.color = makeDirectColor(0x12, 0x34, 0x56);
    saveSettings(file, saved);
    EXPECT_EQ(loadSettings(file), saved);
    const std::string text = readFile(file);
    // One section line and 13 keys make 14, so a key added twice would raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
}

TEST_F(SettingsFileTest, SaveKeepsForeignLinesLineEndsAndPermissions) {
    const fs::path file = dir_ / "Quenmark.ini";
    // Section and key names match in any case, and the first of two equal keys counts: 12 is read,
    // not 13. The 99 belongs to another section and must not be picked up.
    writeFile(file, "; kept\r\n"
                    "[Other]\r\n"
                    "Font Size=99\r\n"
                    "\r\n"
                    "[QUENMARK]\r\n"
                    "font size=12\r\n"
                    "Unknown=x\r\n"
                    "font size=13\r\n"
                    "\r\n"
                    "[Last]\r\n");
#ifndef _WIN32
    // Mode 0640 is not the 0644 that a new file gets under the common umask 022, so finding it
    // again after the save is no accident.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif

    Settings loaded = loadSettings(file);
    EXPECT_EQ(loaded, changed([](Settings& s) { s.fontSize = 12; }));
    loaded.fontSize = 20;
    saveSettings(file, loaded);

    // Missing keys go directly below the section line, in the program's order and with the file's
    // own line ends. The font size is changed where it stood, under the program's spelling of the
    // key. The second "font size" stays because it is never the one read.
    EXPECT_EQ(readFile(file), "; kept\r\n"
                              "[Other]\r\n"
                              "Font Size=99\r\n"
                              "\r\n"
                              "[QUENMARK]\r\n"
                              "Color=0\r\n"
                              "Font Color=255\r\n"
                              "Font Name=Arial\r\n"
                              "Height=200\r\n"
                              "Width=200\r\n"
                              "Top=2\r\n"
                              "Left=2\r\n"
                              "Stay on Top=1\r\n"
                              "Tool Bar=1\r\n"
                              "Status Bar=1\r\n"
                              "Bold=0\r\n"
                              "Italic=0\r\n"
                              "Font Size=20\r\n"
                              "Unknown=x\r\n"
                              "font size=13\r\n"
                              "\r\n"
                              "[Last]\r\n");
#ifndef _WIN32
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

TEST_F(SettingsFileTest, ByteOrderMarkIsReadPastAndKept) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, "\xEF\xBB\xBF[Quenmark]\r\nColor=5\r\n");
    const Settings loaded = loadSettings(file);
    EXPECT_EQ(loaded, changed([](Settings& s) { s.color = 5; }));
    saveSettings(file, loaded);
    const std::string saved = readFile(file);
    EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF[Quenmark]\r\n")) << saved;
    EXPECT_NE(saved.find("\r\nColor=5\r\n"), std::string::npos) << saved;
    // If the mark hid the section line from the reader, the save would add a section of its own
    // and there would be two brackets.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '['), 1) << saved;
}

#ifndef _WIN32
// Runs `body` in a child process that then ends through exit(1), as the toolkit ends the
// program when the display goes away.
void inChildEndingByExit(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        // std::exit runs the handlers registered for exit, which _exit would skip. It also keeps
        // the child from returning into the test runner and repeating the remaining tests.
        std::exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so WIFEXITED is asked first. Waiting for the
    // child also means that its file is complete before the caller reads it.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

TEST_F(SettingsFileTest, KeptSettingsAreWrittenAtExitUnlessForgotten) {
    const fs::path file = dir_ / "Quenmark.ini";
    // Keeping again replaces what was kept before, so only color 2 reaches the file. All of this
    // happens in the child's memory, and the parent keeps nothing.
    inChildEndingByExit([&] {
        keepForExit(file, changed([](Settings& s) { s.color = 1; }));
        keepForExit(file, changed([](Settings& s) { s.color = 2; }));
    });
    EXPECT_EQ(loadSettings(file), changed([](Settings& s) { s.color = 2; }));

    inChildEndingByExit([&] {
        keepForExit(file, changed([](Settings& s) { s.color = 3; }));
        forgetForExit();
    });
    // Color 2 is still there from the first child, which shows that the second one wrote nothing.
    EXPECT_EQ(loadSettings(file), changed([](Settings& s) { s.color = 2; }));
}
#endif

TEST_F(SettingsFileTest, UnusableFilesLoadTheDefaults) {
    // The fixed seed gives the same five mebibytes of noise on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::string noise(5 << 20, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());

    const std::pair<std::string, std::string> contents[] = {
        {"empty", ""},
        {"nul", std::string(4096, '\0')},
        {"noise", noise},
        {"wrong section", "[Quenmark2]\nFont Size=20\n"},
    };
    for (const auto& [name, bytes] : contents) {
        writeFile(dir_ / name, bytes);
        EXPECT_EQ(loadSettings(dir_ / name), Settings{}) << name;
    }

    // Noise within the read bound does not hide the section; past it, the file is read as if
    // it ended at the bound.
    const std::string within = noise.substr(0, kReadLimit / 2) + "\n[Quenmark]\nFont Size=20\n";
    // Half the bound of noise leaves the section inside the part that is read, while the full
    // noise in the next file pushes it out.
    writeFile(dir_ / "large", within);
    EXPECT_EQ(loadSettings(dir_ / "large"), changed([](Settings& s) { s.fontSize = 20; }));
    writeFile(dir_ / "larger", noise + "\n[Quenmark]\nFont Size=20\n");
    EXPECT_EQ(loadSettings(dir_ / "larger"), Settings{});

    fs::create_directory(dir_ / "Quenmark.ini");
    EXPECT_EQ(loadSettings(dir_ / "Quenmark.ini"), Settings{});
    // "large" is a plain file, so nothing can lie below it, and the path fails to open rather than
    // merely being absent.
    EXPECT_EQ(loadSettings(dir_ / "large" / "Quenmark.ini"), Settings{});
    EXPECT_EQ(loadSettings({}), Settings{});
#ifndef _WIN32
    // Opening a fifo for reading normally waits until a writer comes. None ever does here, so a
    // load that waited would hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(loadSettings(dir_ / "fifo"), Settings{});

    // Root reads regardless of permissions: as root, nobody tries.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    writeFile(dir_ / "unreadable", "[Quenmark]\nFont Size=20\n");
    handToNobody(dir_ / "unreadable");
    fs::permissions(dir_ / "unreadable", fs::perms::none);
    EXPECT_EQ(whereRefusable([&] {
                  return loadSettings(dir_ / "unreadable") == Settings{} ? "defaults" : "read";
              }),
              "defaults");
#endif
}

TEST_F(SettingsFileTest, RefusedWriteThrowsWithThePath) {
    writeFile(dir_ / "file.txt", "plain file");
    // One target has a plain file where its folder should be, and the other is itself a folder, so
    // neither can be written.
    const fs::path underFile = dir_ / "file.txt" / "Quenmark.ini";
    const fs::path directory = dir_ / "Quenmark.ini";
    fs::create_directory(directory);

    for (const fs::path& file : {underFile, directory}) {
        try {
            saveSettings(file, Settings{});
            // Reached only when the save returns without throwing. Recording the failure instead
            // of stopping lets the second path be tried too.
            ADD_FAILURE() << "no error for " << file;
        } catch (const SettingsWriteError& error) {
            EXPECT_STREQ(error.what(), ("Unable to write to " + file.string()).c_str());
        }
    }
    EXPECT_EQ(readFile(dir_ / "file.txt"), "plain file");
    EXPECT_TRUE(fs::is_directory(directory));
    // The two entries are file.txt and the folder made above.
    EXPECT_EQ(entries(dir_).size(), 2u) << "no temporary file left behind";
}

TEST(FontSize, ConvertsBetweenPointsAndHeightRoundingToNearest) {
    struct Case {
        int points, dpi, height;
    };
    // Height is points times dpi over 72, negated: 16 * 96 / 72 is 21.33, so -21, and back 21 * 72
    // / 96 is 15.75, so 16. A dpi of 0 is taken as 96. Each row must survive both directions.
    const Case cases[] = {
        {16, 96, -21}, {12, 96, -16}, {8, 96, -11}, {10, 120, -17}, {16, 0, -21}, {0, 96, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointsToHeight(c.points, c.dpi), c.height) << c.points << "pt " << c.dpi;
        EXPECT_EQ(heightToPoints(c.height, c.dpi), c.points) << c.height << "px " << c.dpi;
    }
    EXPECT_EQ(pointsToHeight(3, 60), -3);   // 2.5 rounds away from zero
    EXPECT_EQ(heightToPoints(-20, 96), 15); // 15.0
    EXPECT_EQ(heightToPoints(20, 96), -15); // positive heights give negative sizes
    // Results beyond the range of int stop at its limits: a third more than the largest int,
    // negated, becomes the smallest.
    EXPECT_EQ(pointsToHeight(std::numeric_limits<int>::max(), 96), std::numeric_limits<int>::min());
    EXPECT_EQ(heightToPoints(std::numeric_limits<int>::min(), 1), std::numeric_limits<int>::max());
}

TEST(Colors, SplitDirectAndSystemColors) {
    constexpr ColorValue color = makeDirectColor(0x12, 0x34, 0x56);
    // Red sits in the lowest byte and blue in the third, so 0x12, 0x34, 0x56 read backwards in the
    // number. The static_assert also requires makeDirectColor to work at compile time.
    static_assert(color == 0x00563412u);
    EXPECT_EQ(redOf(color), 0x12);
    EXPECT_EQ(greenOf(color), 0x34);
    EXPECT_EQ(blueOf(color), 0x56);
    EXPECT_FALSE(isSystemColor(color));
    EXPECT_FALSE(isSystemColor(255));
    EXPECT_TRUE(isSystemColor(kSystemWindowColor));
    // The index is what remains without the top bit: 0x80000005 gives 5. The direct colors above
    // have that bit clear.
    EXPECT_EQ(systemColorIndex(kSystemWindowColor), 5);
    EXPECT_EQ(systemColorIndex(kSystemWindowTextColor), 8);
}

} // namespace
} // namespace quenmark::settings
