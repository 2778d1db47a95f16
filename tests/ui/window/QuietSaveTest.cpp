// The look saved while the program runs, a moment after it last changed, so that a display
// lost without any exit code running loses nothing; the file after a normal close is the one a
// single save at exit would have written.
#include "DisplayArea.h"
#include "Settings.h"
#include "testing/WindowTest.h"

#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace quenmark::ui {
namespace {

class QuietSaveTest : public testing::WindowTest {};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kSeed = "; another program's line\n"
                              "[Quenmark]\n"
                              "Color=5\n"
                              "Width=300\n"
                              "\n"
                              "[Other]\n"
                              "Key=1\n";

TEST_F(QuietSaveTest, TheLookIsSavedAMomentAfterItChangesAndTheCloseWritesTheSameFile) {
    storeSettingsText(kSeed);
    // What one save at exit would make of the seed.
    const std::filesystem::path single = folder.path() / "single.ini";
    std::ofstream(single) << kSeed;
    settings::Settings last;
    {
        auto form = newForm();
        form->show();
        form->resize(333, 222);
        form->display().setBackgroundColor(0x00123456);
        form->reportingErrors([] {}); // as a command does
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return settings::loadSettings(settingsFile) == form->collectSettings(); }, 10000))
            << savedSettings();
        last = form->collectSettings();
        settings::saveSettings(single, last);
        EXPECT_EQ(savedSettings(), fileText(single));
    }
    EXPECT_EQ(savedSettings(), fileText(single));
    EXPECT_EQ(settings::loadSettings(settingsFile), last);
    EXPECT_EQ(last.color, 0x00123456u);
}

} // namespace
} // namespace quenmark::ui
