// Windows' own private-profile functions are the reference for the settings file's format:
// each case reads or writes a file through them and through our INI code and compares. Where
// the settings file's rules differ from those functions on purpose, the case says how.
#include "IniFile.h"
#include "IntegerText.h"
#include "Settings.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <windows.h>

namespace quenmark::settings {
namespace {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

using Reading = std::optional<std::string>;

// Neither function can tell a missing key from an empty default, so Windows is asked with a
// default no file holds.
constexpr const char* kAbsent = "\x7f<absent>\x7f";

Reading windowsReads(const fs::path& file, const char* section, const char* key) {
    std::string buffer(IniFile::kMaxValueLength + 1, '\0');
    const DWORD length =
        ::GetPrivateProfileStringA(section, key, kAbsent, buffer.data(),
                                   static_cast<DWORD>(buffer.size()), file.string().c_str());
    buffer.resize(length);
    return buffer == kAbsent ? std::nullopt : Reading(buffer);
}

std::string describe(const Reading& reading) {
    if (!reading)
        return "(absent)";
    if (reading->size() > 40)
        return "\"" + reading->substr(0, 12) + "...\" (" + std::to_string(reading->size()) +
               " characters)";
    return "\"" + *reading + "\"";
}

class IniOracleTest : public TempFolderTest {
protected:
    // A file of its own per case: Windows keeps what it read of a file for a while.
    fs::path fileWith(std::string_view bytes) {
        fs::path file = dir_ / ("case" + std::to_string(++files_) + ".ini");
        writeFile(file, bytes);
        return file;
    }

private:
    int files_ = 0;
};

const std::string kLong2047(2047, 'a');
const std::string kLong2048 = std::string(2047, 'b') + "c";
const std::string kLong3000(3000, 'd');

struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    Reading expected; // what the settings file's rules give, and our reader
    // Empty where Windows reads the same; else the rule that makes the difference, and what
    // Windows reads.
    const char* differs = "";
    Reading windows = std::nullopt;
};

TEST_F(IniOracleTest, ReadingAKeyAgreesWithGetPrivateProfileString) {
    const ReadCase cases[] = {
        {"CRLF line ends", "[Quenmark]\r\nFont Name=Arial\r\nColor=5\r\n", "Quenmark", "Color",
         "5"},
        {"LF line ends", "[Quenmark]\nFont Name=Arial\nColor=5\n", "Quenmark", "Color", "5"},
        {"mixed line ends", "[Quenmark]\r\nFont Name=Arial\nColor=5\r\n", "Quenmark", "Color", "5"},
        {"no line end at the end", "[Quenmark]\r\nColor=5", "Quenmark", "Color", "5"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Quenmark]\r\nColor=5\r\n", "Quenmark", "Color",
         "5"},
        {"blanks around the key", "[Quenmark]\r\n  Font Size  =16\r\n", "Quenmark", "Font Size",
         "16"},
        {"tabs around the key", "[Quenmark]\r\n\tColor\t=7\r\n", "Quenmark", "Color", "7"},
        {"blanks before the section", "  [Quenmark]\r\nColor=7\r\n", "Quenmark", "Color", "7"},
        {"blanks around the section name", "[ Quenmark ]\r\nColor=7\r\n", "Quenmark", "Color", "7"},
        {"upper-case section", "[QUENMARK]\r\nColor=3\r\n", "Quenmark", "Color", "3"},
        {"lower-case section and key", "[quenmark]\r\ncolor=3\r\nfont name=Tahoma\r\n", "Quenmark",
         "Font Name", "Tahoma"},
        {"mixed-case key asked", "[Quenmark]\r\nStay on Top=0\r\n", "QuenMark", "STAY ON TOP", "0"},
        {"key given twice", "[Quenmark]\r\nColor=1\r\nWidth=5\r\nColor=2\r\n", "Quenmark", "Color",
         "1"},
        {"other sections and comments",
         "; Color=8\r\n[Other]\r\nColor=9\r\n\r\n[Quenmark]\r\n; Color=8\r\nColor=1\r\n"
         "[After]\r\nColor=2\r\n",
         "Quenmark", "Color", "1"},
        {"the other section", "[Other]\r\nColor=9\r\n[Quenmark]\r\nColor=1\r\n", "Other", "Color",
         "9"},
        {"commented-out key", "[Quenmark]\r\n;Color=8\r\n", "Quenmark", "Color", std::nullopt},
        {"key before any section", "Color=4\r\n[Quenmark]\r\nWidth=1\r\n", "Quenmark", "Color",
         std::nullopt},
        {"empty value", "[Quenmark]\r\nFont Name=\r\n", "Quenmark", "Font Name", ""},
        {"missing section", "[Other]\r\nColor=1\r\n", "Quenmark", "Color", std::nullopt},
        {"missing key", "[Quenmark]\r\nWidth=1\r\n", "Quenmark", "Color", std::nullopt},
        {"empty file", "", "Quenmark", "Color", std::nullopt},
        {"blank lines in the section", "[Quenmark]\r\n\r\n\r\nColor=6\r\n", "Quenmark", "Color",
         "6"},
        {"equals sign in the value", "[Quenmark]\r\nFont Name=a=b\r\n", "Quenmark", "Font Name",
         "a=b"},
        {"semicolon in the value", "[Quenmark]\r\nColor=5 ; five\r\n", "Quenmark", "Color",
         "5 ; five"},
        {"value of 2,047 characters", "[Quenmark]\r\nFont Name=" + kLong2047 + "\r\n", "Quenmark",
         "Font Name", kLong2047},
        {"value of 2,048 characters", "[Quenmark]\r\nFont Name=" + kLong2048 + "\r\n", "Quenmark",
         "Font Name", kLong2048.substr(0, 2047)},
        {"value of 3,000 characters", "[Quenmark]\r\nFont Name=" + kLong3000 + "\r\nColor=1\r\n",
         "Quenmark", "Font Name", kLong3000.substr(0, 2047)},
        {"key after a long value", "[Quenmark]\r\nFont Name=" + kLong3000 + "\r\nColor=1\r\n",
         "Quenmark", "Color", "1"},

        // The value is the text after the equals sign, as it stands; Windows trims blanks and
        // tabs around it and takes away one pair of quotes.
        {"blank before the value", "[Quenmark]\r\nFont Size= 16\r\n", "Quenmark", "Font Size",
         " 16", "the value is all the text after the equals sign", "16"},
        {"blank after the digits", "[Quenmark]\r\nWidth=300 \r\n", "Quenmark", "Width", "300 ",
         "the value is all the text after the equals sign", "300"},
        {"blanks around a text value", "[Quenmark]\r\nFont Name=  Courier New  \r\n", "Quenmark",
         "Font Name", "  Courier New  ", "the value is all the text after the equals sign",
         "Courier New"},
        {"tabs around a text value", "[Quenmark]\r\nFont Name=\tTahoma\t\r\n", "Quenmark",
         "Font Name", "\tTahoma\t", "the value is all the text after the equals sign", "Tahoma"},
        {"quoted value", "[Quenmark]\r\nFont Name=\"Arial\"\r\n", "Quenmark", "Font Name",
         "\"Arial\"", "the value is all the text after the equals sign", "Arial"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = fileWith(c.file);
        const Reading ours = IniFile(c.file).readString(c.section, c.key);
        const Reading windows = windowsReads(file, c.section, c.key);
        EXPECT_EQ(describe(ours), describe(c.expected));
        if (*c.differs == '\0') {
            EXPECT_EQ(describe(windows), describe(ours)) << "Windows reads it otherwise";
        } else {
            EXPECT_EQ(describe(windows), describe(c.windows))
                << "expected to differ from Windows because " << c.differs;
            EXPECT_NE(windows, ours);
        }
    }
}

// The settings file has more than one section of the same name only when edited by hand. Our
// reader takes them as one; Windows reads the first alone. The Parts ask neither, and no file
// the program or Windows writes has it, so this is the one difference by our own choice.
TEST_F(IniOracleTest, SectionNamedTwiceIsOneSectionToUsAndTheFirstToWindows) {
    const std::string text =
        "[Quenmark]\r\nColor=1\r\n[Other]\r\nWidth=9\r\n[QUENMARK]\r\nColor=2\r\nWidth=300\r\n";
    const fs::path file = fileWith(text);
    EXPECT_EQ(IniFile(text).readString("Quenmark", "Color"), "1");
    EXPECT_EQ(windowsReads(file, "Quenmark", "Color"), "1");
    EXPECT_EQ(IniFile(text).readString("Quenmark", "Width"), "300");
    EXPECT_EQ(windowsReads(file, "Quenmark", "Width"), std::nullopt);
}

struct IntegerCase {
    const char* value; // after "Key=", or null for a missing key
    int fallback;
    int expected; // by the integer text conversion, as the settings file reads integers
    // Empty where GetPrivateProfileInt gives the same; else the rule that differs, and its
    // result.
    const char* differs = "";
    int windows = 0;
};

TEST_F(IniOracleTest, IntegersAgreeWithGetPrivateProfileIntWhereTheRulesAllow) {
    const IntegerCase cases[] = {
        {"16", 200, 16},
        {"+16", 200, 16},
        {"016", 200, 16},
        {" 16", 200, 16},
        {"-1", 200, -1},
        {"0", 1, 0},
        {"-2147483643", 0, -2147483643},
        {"-2147483648", 0, -2147483647 - 1},
        {"2147483647", 0, 2147483647},
        {"0x10", 200, 16},
        {"", 200, 200},
        {nullptr, 200, 200},

        {"300 ", 200, 200, "a blank after the digits does not convert", 300},
        {"16a", 200, 200, "anything after the digits does not convert", 16},
        {"1 6", 200, 200, "anything after the digits does not convert", 1},
        {"yes", 1, 1, "text that does not convert gives the default", 0},
        {"$10", 200, 16, "hexadecimal with a prefix converts", 0},
        {"x10", 200, 16, "hexadecimal with a prefix converts", 0},
        {"$FFFFFFFF", 0, -1, "hexadecimal with a prefix converts", 0},
        {"2147483648", 7, 7, "a decimal value outside 32 bits does not convert", -2147483647 - 1},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.value ? "\"" + std::string(c.value) + "\"" : "missing key");
        const std::string text =
            "[Quenmark]\r\n" + (c.value ? "Key=" + std::string(c.value) + "\r\n" : "");
        const fs::path file = fileWith(text);
        const int ours =
            convertInteger(IniFile(text).readString("Quenmark", "Key").value_or(""), c.fallback);
        const int windows = static_cast<int>(
            ::GetPrivateProfileIntA("Quenmark", "Key", c.fallback, file.string().c_str()));
        EXPECT_EQ(ours, c.expected);
        if (*c.differs == '\0') {
            EXPECT_EQ(windows, ours) << "GetPrivateProfileInt reads it otherwise";
        } else {
            EXPECT_EQ(windows, c.windows) << "expected to differ because " << c.differs;
            EXPECT_NE(windows, ours);
        }
    }
}

// Values as the program writes them, and texts at the edges of what a line can hold.
const std::pair<const char*, std::string> kWrittenValues[] = {
    {"Font Name", "Arial"},   {"Font Name", "Courier New"},
    {"Font Name", ""},        {"Font Name", "a=b;c[d]"},
    {"Font Name", kLong2047}, {"Color", "-2147483643"},
    {"Font Color", "255"},    {"Width", "0"},
};

TEST_F(IniOracleTest, WhatWeWriteWindowsReads) {
    for (const char* existing : {"", "[Quenmark]\r\nColor=1\r\n", "; first\n[Other]\nColor=2\n"}) {
        for (const auto& [key, value] : kWrittenValues) {
            SCOPED_TRACE(std::string(key) + "=" + describe(value) + " into " + describe(existing));
            IniFile document{std::string(existing)};
            document.write("Quenmark", key, value);
            const fs::path file = fileWith(document.text());
            EXPECT_EQ(windowsReads(file, "Quenmark", key), value);
            if (std::string_view(existing).find("[Other]") != std::string_view::npos) {
                EXPECT_EQ(windowsReads(file, "Other", "Color"), "2");
            }
        }
    }
}

TEST_F(IniOracleTest, WhatWindowsWritesWeRead) {
    for (const char* existing : {"", "[Quenmark]\r\nColor=1\r\n", "; first\n[Other]\nColor=2\n"}) {
        for (const auto& [key, value] : kWrittenValues) {
            SCOPED_TRACE(std::string(key) + "=" + describe(value) + " into " + describe(existing));
            const fs::path file = fileWith(existing);
            ASSERT_TRUE(::WritePrivateProfileStringA("Quenmark", key, value.c_str(),
                                                     file.string().c_str()));
            const IniFile document(readFile(file));
            EXPECT_EQ(document.readString("Quenmark", key), value);
            if (std::string_view(existing).find("[Other]") != std::string_view::npos) {
                EXPECT_EQ(document.readString("Other", "Color"), "2");
            }
        }
    }
}

// Blanks around a value survive our writing and reading; Windows reads them trimmed. None of
// the program's own values has any.
TEST_F(IniOracleTest, BlanksAroundAValueAreKeptByUsAndTrimmedByWindows) {
    IniFile document;
    document.write("Quenmark", "Font Name", " padded ");
    const fs::path ours = fileWith(document.text());
    EXPECT_EQ(IniFile(readFile(ours)).readString("Quenmark", "Font Name"), " padded ");
    EXPECT_EQ(windowsReads(ours, "Quenmark", "Font Name"), "padded");
}

Settings nonDefaultSettings() {
    Settings s;
    s.color = kSystemWindowColor;
    s.fontColor = kSystemWindowTextColor;
    s.fontName = "Courier New";
    s.fontSize = 11;
    s.bold = true;
    s.toolBar = false;
    s.statusBar = false;
    s.italic = true;
    s.window = WindowRect{-30, 40, 640, 480};
    s.stayOnTop = false;
    return s;
}

// The 13 keys of the settings above, as the file's format writes them.
const std::pair<const char*, const char*> kNonDefaultKeys[] = {
    {"Color", "-2147483643"},
    {"Font Color", "-2147483640"},
    {"Font Name", "Courier New"},
    {"Font Size", "11"},
    {"Height", "480"},
    {"Width", "640"},
    {"Top", "40"},
    {"Left", "-30"},
    {"Stay on Top", "0"},
    {"Tool Bar", "0"},
    {"Status Bar", "0"},
    {"Bold", "1"},
    {"Italic", "1"},
};

TEST_F(IniOracleTest, SavedSettingsFileReadsTheSameThroughWindows) {
    const fs::path firstRun = dir_ / "first" / "Quenmark.ini";
    saveSettings(firstRun, Settings{});
    EXPECT_EQ(windowsReads(firstRun, "Quenmark", "Font Name"), "Arial");
    EXPECT_EQ(windowsReads(firstRun, "Quenmark", "Color"), "0");
    EXPECT_EQ(windowsReads(firstRun, "Quenmark", "Font Color"), "255");
    EXPECT_EQ(windowsReads(firstRun, "Quenmark", "Stay on Top"), "1");

    const fs::path file = dir_ / "changed" / "Quenmark.ini";
    saveSettings(file, nonDefaultSettings());
    for (const auto& [key, value] : kNonDefaultKeys)
        EXPECT_EQ(windowsReads(file, "Quenmark", key), value) << key;
}

TEST_F(IniOracleTest, SettingsWrittenByWindowsLoad) {
    const fs::path file = dir_ / "Quenmark.ini";
    // Over a file Windows made, with a comment and another section to keep.
    ASSERT_TRUE(::WritePrivateProfileStringA("Other", "Color", "2", file.string().c_str()));
    for (const auto& [key, value] : kNonDefaultKeys)
        ASSERT_TRUE(::WritePrivateProfileStringA("Quenmark", key, value, file.string().c_str()));
    EXPECT_EQ(loadSettings(file), nonDefaultSettings());

    // And back: our save over Windows' file keeps its other section.
    saveSettings(file, Settings{});
    EXPECT_EQ(loadSettings(file), Settings{});
    EXPECT_EQ(windowsReads(file, "Other", "Color"), "2");
    EXPECT_EQ(windowsReads(file, "Quenmark", "Font Name"), "Arial");
}

} // namespace
} // namespace quenmark::settings
