// Build-time tool: checks the book's text files and turns them into a C++
// source that the program links, so nothing is read from disk at run time.
// Usage: quenmark_book_tool <text-dir> <output.cpp>
#include "Windows1252Table.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Files whose shape is fixed: so many lines, each with its own rule.
struct ListFile {
    const char* name;      // file in the text folder
    const char* symbol;    // lines in the generated source
    std::size_t lineCount; // lines the file must hold
};

constexpr ListFile kHeadingFile{"heading.txt", "kHeading", 3};
constexpr ListFile kCommentaryFile{"comment.txt", "kCommentary", 15};

// A chapter holds its numbered verses, as many as there are, then lines of its own after them.
struct ChapterFile {
    const char* name;
    const char* symbol;
    std::vector<std::string> tail;
};

const std::array<ChapterFile, 3> kChapterFiles{{
    {"ch1.txt", "kChapter1", {"", " ", " "}},
    {"ch2.txt", "kChapter2", {}},
    {"ch3.txt", "kChapter3", {" ", " "}},
}};

class TextError : public std::runtime_error {
public:
    TextError(const std::string& file, std::size_t line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

bool isWindows1252Text(unsigned char c) {
    // Control characters and the bytes the code page leaves undefined.
    return c >= 0x20 && c != 0x7F && quenmark::book::isDefinedWindows1252Byte(c);
}

std::string describeByte(unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", c);
    return buf;
}

std::vector<std::string> readLines(const std::string& path, const std::string& shown) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TextError(shown, 0, "cannot open the file");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string bytes = buffer.str();

    std::vector<std::string> lines;
    std::string line;
    std::size_t lineNo = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
            if (c == '\r')
                ++i;
            lines.push_back(std::move(line));
            line.clear();
            ++lineNo;
        } else if (c == '\r') {
            throw TextError(shown, lineNo, "line break (a lone carriage return) inside a line");
        } else if (!isWindows1252Text(c)) {
            throw TextError(shown, lineNo,
                            "byte " + describeByte(c) + " at column " +
                                std::to_string(line.size() + 1) + " is not Windows-1252 text");
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    if (!line.empty())
        throw TextError(shown, lineNo, "the last line has no line end");
    return lines;
}

void checkCount(const std::string& file, const std::vector<std::string>& lines,
                std::size_t expected) {
    if (lines.size() != expected)
        throw TextError(file, lines.size(),
                        "holds " + std::to_string(lines.size()) + " lines, expected " +
                            std::to_string(expected));
}

std::string versePrefix(std::size_t verse) {
    return std::to_string(verse) + ". ";
}

// The verses run from the top, numbered "1. ", "2. " and so on; the first line that does not
// continue them must begin the chapter's tail, and the tail ends the file.
std::size_t countVerses(const std::string& file, const std::vector<std::string>& lines,
                        const std::vector<std::string>& tail) {
    std::size_t verses = 0;
    while (verses < lines.size() && lines[verses].starts_with(versePrefix(verses + 1)))
        ++verses;
    const bool tailFollows =
        verses == lines.size() || (!tail.empty() && lines[verses] == tail.front());
    if (verses == 0)
        throw TextError(file, 1,
                        "the chapter holds no verse: the first line must start with \"" +
                            versePrefix(1) + "\"");
    if (!tailFollows)
        throw TextError(file, verses + 1,
                        "verse number out of sequence: expected the line to start with \"" +
                            versePrefix(verses + 1) + "\"");
    checkCount(file, lines, verses + tail.size());
    for (std::size_t i = 0; i < verses; ++i)
        if (lines[i].size() == versePrefix(i + 1).size())
            throw TextError(file, i + 1, "verse " + std::to_string(i + 1) + " has no text");
    return verses;
}

void checkTail(const std::string& file, const std::vector<std::string>& lines, std::size_t verses,
               const std::vector<std::string>& tail) {
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (lines[verses + i] != tail[i])
            throw TextError(file, verses + i + 1,
                            tail[i].empty() ? "expected an empty line after the verses"
                                            : "expected a line holding a single blank");
    }
}

void checkCommentary(const std::string& file, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t n = i + 1;
        const bool mustBeEmpty = n == 2 || n == 4 || n == 10 || n == 12 || n == 14;
        if (mustBeEmpty && !lines[i].empty())
            throw TextError(file, n, "this commentary line must be empty");
        if (!mustBeEmpty && lines[i].empty())
            throw TextError(file, n, "this commentary line must not be empty");
        if (n != 1 && n != 15 && lines[i].size() > 95)
            throw TextError(file, n, "commentary sentence longer than 95 characters");
    }
}

void checkHeading(const std::string& file, const std::vector<std::string>& lines) {
    for (unsigned char c : lines[0])
        if (c >= 'a' && c <= 'z')
            throw TextError(file, 1, "the title must be in capital letters");
    if (lines[0].empty())
        throw TextError(file, 1, "the title is empty");
    if (lines[1].size() < 2 || lines[1].front() != '[' || lines[1].back() != ']')
        throw TextError(file, 2, "the designation must stand in square brackets");
    if (lines[2].size() < 2 || lines[2][0] != ' ' || lines[2][1] == ' ')
        throw TextError(file, 3, "the author's name must follow exactly one blank");
}

// Octal escapes always take three digits, so no following character can extend them.
std::string cppLiteral(const std::string& line) {
    std::string out = "\"";
    for (unsigned char c : line) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quenmark_book_tool <text-dir> <output.cpp>\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::ostringstream out;
        out << "// Generated by quenmark_book_tool from " << dir << "; do not edit.\n"
            << "#include \"BookData.h\"\n\nnamespace quenmark::book::data {\n";
        const auto writeLines = [&out](const char* symbol, const std::vector<std::string>& lines) {
            out << "namespace {\nconstexpr std::array<std::string_view, " << lines.size() << "> "
                << symbol << "Lines{{\n";
            for (const auto& line : lines)
                out << "    " << cppLiteral(line) << ",\n";
            out << "}};\n} // namespace\nconstinit const Lines " << symbol << "{" << symbol
                << "Lines};\n";
        };
        const auto readFixed = [&dir](const ListFile& file) {
            const std::string path = dir + "/" + file.name;
            auto lines = readLines(path, path);
            checkCount(path, lines, file.lineCount);
            return std::pair{path, lines};
        };

        const auto [headingPath, heading] = readFixed(kHeadingFile);
        checkHeading(headingPath, heading);
        writeLines(kHeadingFile.symbol, heading);

        std::vector<std::size_t> verseCounts;
        for (const ChapterFile& chapter : kChapterFiles) {
            const std::string path = dir + "/" + chapter.name;
            const auto lines = readLines(path, path);
            const std::size_t verses = countVerses(path, lines, chapter.tail);
            checkTail(path, lines, verses, chapter.tail);
            verseCounts.push_back(verses);
            writeLines(chapter.symbol, lines);
        }

        const auto [commentaryPath, commentary] = readFixed(kCommentaryFile);
        checkCommentary(commentaryPath, commentary);
        writeLines(kCommentaryFile.symbol, commentary);

        out << "constinit const std::array<int, " << verseCounts.size() << "> kVerseCounts{";
        for (std::size_t i = 0; i < verseCounts.size(); ++i)
            out << (i == 0 ? "" : ", ") << verseCounts[i];
        out << "};\n} // namespace quenmark::book::data\n";

        const std::string target = argv[2];
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush())
            throw std::runtime_error("cannot write " + target);
    } catch (const std::exception& e) {
        std::cerr << "quenmark_book_tool: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
