// The build refuses a broken text with a message naming file, line and fault.
#include "BookText.h"
#include "Windows1252.h"
#include "testing/TempFolder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// status stays -1 when the pipe cannot be opened; otherwise it is what pclose returns, which on
// POSIX is a wait status and not the bare exit code. Compare it with 0 only.
struct RunResult {
    int status;
    std::string output;
};

// Runs the tool through the shell on the folder's text, with out.cpp in the same folder as its
// target. The quotes keep a path with blanks in one argument, and 2>&1 brings error messages into
// the pipe, which carries standard output only.
RunResult runBookgen(const fs::path& dir) {
    const std::string command = std::string("\"") + QUENMARK_BOOK_TOOL + "\" \"" + dir.string() +
                                "\" \"" + (dir / "out.cpp").string() + "\" 2>&1";
#ifdef _WIN32
    // NOTE: cmd /c drops the first and the last quote of a line that starts with one.
    const std::string line = "\"" + command + "\"";
#else
    const std::string& line = command;
#endif
    RunResult result{-1, {}};
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 256> buffer{};
    // Each read gives at most 255 characters, so a longer message arrives in pieces and is joined
    // here. Reading to the end before pclose lets the tool finish writing.
    while (fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    result.status = pclose(pipe);
    return result;
}

// Binary mode keeps carriage returns and line ends as they are in the file. A file that cannot be
// opened gives an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// tool is started on it.
void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What a case makes of a file's bytes.
using Edit = std::function<std::string(const std::string&)>;

// The first occurrence of `from` replaced; a missing one shows as a failure of its own.
Edit replaceFirst(std::string from, std::string to) {
    // The strings are moved into the closure because the Edit is called long after replaceFirst
    // has returned. The check inside is an EXPECT, as a fatal assertion cannot be used in a
    // function that returns a value.
    return [from = std::move(from), to = std::move(to)](const std::string& text) {
        std::string edited = text;
        const auto at = edited.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            edited.replace(at, from.size(), to);
        return edited;
    };
}

// Figures of the configured text, which the build embedded: the tool's messages name them.
std::string verseCountOf(int chapter) {
    return std::to_string(quenmark::book::verseCount(chapter));
}
// Where the chapter's last verse begins in its file: "\n<count>. ".
std::string lastVerseStart(int chapter) {
    // NOTE: appended, not "\n" + text: g++ 12 at -O3 warns of an overlap that cannot happen.
    std::string start(1, '\n');
    start += verseCountOf(chapter);
    start += ". ";
    return start;
}
std::size_t lineCountOf(int chapter) {
    return quenmark::book::chapterLines(chapter).size();
}

// The last `count` bytes replaced.
Edit replaceEnd(std::size_t count, std::string to) {
    // The text must hold at least `count` bytes; with fewer the subtraction wraps and `to` is
    // merely appended.
    return [count, to = std::move(to)](const std::string& text) {
        return text.substr(0, text.size() - count) + to;
    };
}

// Each SetUp puts the configured text back into the test's folder.
class BookTool : public quenmark::testing::TempFolderTest {
protected:
    // Also called by tests between cases, which is why existing files are overwritten. Removing
    // out.cpp keeps one run's output from being taken for the next one's.
    void SetUp() override {
        TempFolderTest::SetUp();
        for (const char* name : {"heading.txt", "ch1.txt", "ch2.txt", "ch3.txt", "comment.txt"})
            fs::copy_file(fs::path(QUENMARK_BOOK_DIR) / name, dir / name,
                          fs::copy_options::overwrite_existing);
        fs::remove(dir / "out.cpp");
    }

    void edit(const char* file, const Edit& change) {
        spill(dir / file, change(slurp(dir / file)));
    }

    // Initialised when the fixture is constructed, before any SetUp, so dir_ must have its value
    // by then.
    const fs::path dir = dir_;
};

} // namespace

TEST_F(BookTool, AcceptsTheConfiguredText) {
    const auto result = runBookgen(dir);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(fs::exists(dir / "out.cpp"));
}

TEST_F(BookTool, NamesFileLineAndFault) {
    struct Case {
        const char* file;
        Edit change;
        std::string expected;
    };
    // Keeps everything from the first line end on, so "1. text" becomes "1. " with nothing after
    // it.
    const auto emptyFirstVerse = [](const std::string& text) {
        return "1. " + text.substr(text.find('\n'));
    };
    const std::vector<Case> cases = {
        {"ch2.txt", replaceFirst("\n5. ", "\n7. "), "ch2.txt:5: verse number out of sequence"},
        {"ch1.txt", replaceFirst("\n3. ", "\n3. a\rb "), "ch1.txt:3: line break"},
        {"ch3.txt", replaceFirst("\n2. ", "\n2. \x81"),
         "ch3.txt:2: byte 0x81 at column 4 is not Windows-1252"},
        {"ch3.txt", replaceFirst("\n2. ", "\n2. \t"), "ch3.txt:2: byte 0x09"},
        {"ch2.txt", replaceFirst(lastVerseStart(1), "\n"),
         "ch2.txt:" + verseCountOf(1) + ": verse number out of sequence"},
        {"ch2.txt", [](const std::string&) { return std::string(); },
         "ch2.txt:1: the chapter holds no verse"},
        {"ch1.txt", [](const std::string&) { return std::string("\n \n \n"); },
         "ch1.txt:1: the chapter holds no verse"},
        {"ch3.txt", emptyFirstVerse, "ch3.txt:1: verse 1 has no text"},
        // The second of the lines after the verses: " " in both.
        {"ch1.txt", replaceEnd(4, "x\n \n"),
         "ch1.txt:" + std::to_string(lineCountOf(0) - 1) +
             ": expected a line holding a single blank"},
        {"ch3.txt", replaceEnd(2, "\n"),
         "ch3.txt:" + std::to_string(lineCountOf(2)) + ": expected a line holding a single blank"},
        {"comment.txt", replaceFirst("\n\n", "\nnot empty\n"),
         "comment.txt:2: this commentary line must be empty"},
        {"heading.txt", replaceFirst("[", "("),
         "heading.txt:2: the designation must stand in square brackets"},
    };
    for (const auto& c : cases) {
        // Restores all files; otherwise the previous case's broken file would still be in the
        // folder and could be the one reported.
        SetUp();
        edit(c.file, c.change);
        const auto result = runBookgen(dir);
        EXPECT_NE(result.status, 0) << c.expected;
        EXPECT_NE(result.output.find(c.expected), std::string::npos)
            << "expected \"" << c.expected << "\" in: " << result.output;
    }
}

// The tool takes as text every byte the code page defines, and no other printable one.
TEST_F(BookTool, TakesEveryByteTheCodePageDefines) {
    std::string defined;
    std::vector<unsigned char> undefined;
    // The counter is wider than a byte, so that it can reach 0x100 and end the loop.
    for (unsigned byte = 0x20; byte < 0x100; ++byte) {
        if (byte == 0x7F)
            continue; // a control
        if (quenmark::book::windows1252CodePoint(static_cast<unsigned char>(byte)) == 0xFFFD)
            undefined.push_back(static_cast<unsigned char>(byte));
        else
            defined.push_back(static_cast<char>(byte));
    }
    // One run covers them all: 224 values from 0x20 up, less 0x7F and the five undefined ones,
    // make 218 characters in a single verse.
    edit("ch3.txt", replaceFirst("\n2. ", "\n2. " + defined));
    const auto result = runBookgen(dir);
    EXPECT_EQ(result.status, 0) << result.output;

    // Without this, an empty list would let the loop below pass with nothing tested.
    ASSERT_EQ(undefined.size(), 5u);
    for (const unsigned char byte : undefined) {
        SetUp();
        // "2. x" fills columns 1 to 4, which puts the undefined byte at column 5.
        edit("ch3.txt", replaceFirst("\n2. ", "\n2. x" + std::string(1, static_cast<char>(byte))));
        char expected[64];
        std::snprintf(expected, sizeof expected, "ch3.txt:2: byte 0x%02X at column 5", byte);
        const auto refused = runBookgen(dir);
        EXPECT_NE(refused.status, 0) << expected;
        EXPECT_NE(refused.output.find(expected), std::string::npos) << refused.output;
    }
}

TEST_F(BookTool, RefusesAWrongLineCount) {
    std::string text = slurp(dir / "ch1.txt");
    spill(dir / "ch1.txt", text + "extra line\n");
    const auto result = runBookgen(dir);
    EXPECT_NE(result.status, 0);
    // The extra line is both the line named and the new total: 69 expected lines give "ch1.txt:70:
    // holds 70 lines, expected 69".
    const std::string lines = std::to_string(lineCountOf(0) + 1);
    EXPECT_NE(result.output.find("ch1.txt:" + lines + ": holds " + lines + " lines, expected " +
                                 std::to_string(lineCountOf(0))),
              std::string::npos)
        << result.output;
}

TEST_F(BookTool, CountsTheVersesEachChapterHolds) {
    const std::string text = slurp(dir / "ch2.txt");
    const auto lastVerse = text.find(lastVerseStart(1));
    ASSERT_NE(lastVerse, std::string::npos);
    // The + 1 keeps the newline that ends the verse before, so the shortened file still closes
    // with a complete line.
    spill(dir / "ch2.txt", text.substr(0, lastVerse + 1));
    const auto result = runBookgen(dir);
    EXPECT_EQ(result.status, 0) << result.output;
    // Matches the generated source character for character, blanks included. With 66, 79 and 75
    // verses embedded it looks for "kVerseCounts{66, 78, 75}".
    const std::string counts = "kVerseCounts{" + verseCountOf(0) + ", " +
                               std::to_string(quenmark::book::verseCount(1) - 1) + ", " +
                               verseCountOf(2) + "}";
    EXPECT_NE(slurp(dir / "out.cpp").find(counts), std::string::npos) << counts;
}

TEST_F(BookTool, RefusesAMissingFile) {
    fs::remove(dir / "comment.txt");
    const auto result = runBookgen(dir);
    EXPECT_NE(result.status, 0);
    // A file that was never opened has no line to name, so the message carries 0.
    EXPECT_NE(result.output.find("comment.txt:0: cannot open the file"), std::string::npos)
        << result.output;
}
