/*
 * Checks how IniFile reads keys from INI text and writes them back, all in memory and without a
 * file. Tables of small documents fix the rules for each direction: names match whatever their
 * case and the blanks around them, while a value is kept as it stands after the equals sign. A
 * write changes or adds one key's line, plus a section header where there is none, and leaves the
 * other bytes alone. The last test puts both directions together on noise and very large inputs.
 */
#include "IniFile.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace quenmark::settings {
namespace {

using namespace std::string_literals;

TEST(IniFile, ReadsKeysOfTheNamedSection) {
    struct Case {
        std::string document;
        std::string section;
        std::string key;
        std::optional<std::string> expected;
    };
    // Carriage returns go only where they stand right before the line end: "a\rb\r\r\n" gives
    // "a\rb". Sections of the same name are read as one, and the first match wins. A header
    // without its closing bracket opens no section, and neither does one behind an incomplete
    // byte-order mark. The s suffix keeps the zero byte, where a plain literal would end.
    const Case cases[] = {
        {"[S]\nk=v\n", "S", "k", "v"},
        {"[S]\nk=v", "S", "k", "v"},
        {"[S]\r\nk=v\r\n", "S", "k", "v"},
        {"[s]\nKEY=v\n", "S", "key", "v"},
        {" \t[ S ] trailing\nk=v\n", "s", "k", "v"},
        {"[S]\n \tk \t= 16\n", "S", "k", " 16"},
        {"[S]\nk=300 \n", "S", "k", "300 "},
        {"[S]\nk=\n", "S", "k", ""},
        {"[S]\nk=a=b\n", "S", "k", "a=b"},
        {"[S]\nk=a\rb\r\r\n", "S", "k", "a\rb"},
        {"[S]\nk=a\0b\n"s, "S", "k", "a\0b"s},
        {"[S]\nk=first\nK=second\n", "S", "k", "first"},
        {"[S]\nother=1\n[T]\nk=t\n[s]\nk=second S\n", "S", "k", "second S"},
        {"k=outside\n[S]\n", "S", "k", std::nullopt},
        {"[T]\nk=v\n", "S", "k", std::nullopt},
        {"[S]\n;k=comment\nk\n", "S", "k", std::nullopt},
        {"[S\nk=v\n", "S", "k", std::nullopt},
        {"[S]\nkey=v\n", "S", "k", std::nullopt},
        {"", "S", "k", std::nullopt},
        {"\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "v"},
        {"\xEF\xBB\xBF"
         "k=v\n[S]\n",
         "S", "k", std::nullopt},
        {"\xEF\xBB[S]\nk=v\n", "S", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniFile(c.document).readString(c.section, c.key), c.expected)
            << testing::PrintToString(c.document);
    }
}

TEST(IniFile, CutsLongValues) {
    const IniFile document("[S]\nk=" + std::string(10'000, 'v') + "\n");
    EXPECT_EQ(document.readString("S", "k"), std::string(IniFile::kMaxValueLength, 'v'));
}

TEST(IniFile, WriteReplacesOrAddsOnlyTheKeysLine) {
    struct Case {
        std::string before;
        std::string key;
        std::string value;
        std::string after;
    };
    // A new key goes right below its section's header and a new section to the front, after any
    // byte-order mark, so a last line without a line end is never touched: "[T]\nb=2" keeps its
    // tail. Added lines take the document's own line end; the lone "\r" in "junk\r" is not one, so
    // "\n" is used. A value stops at its first line feed, since the rest would become a line of
    // its own.
    const Case cases[] = {
        {"", "k", "v", "[S]\nk=v\n"},
        {"[S]\r\nk=old\r\nx=1\r\n", "k", "new", "[S]\r\nk=new\r\nx=1\r\n"},
        {"[S]\n  K = old\n", "k", "new", "[S]\nk=new\n"},
        {"[S]\nk=1\nK=2\n", "k", "3", "[S]\nk=3\nK=2\n"},
        {"[S]\nk=1", "k", "3", "[S]\nk=3"},
        {"[S]\na=1\n; a=2 is a comment\n\n[T]\nb=2\n", "c", "3",
         "[S]\nc=3\na=1\n; a=2 is a comment\n\n[T]\nb=2\n"},
        {"[S]\n[T]\n", "c", "3", "[S]\nc=3\n[T]\n"},
        {"[S]\na=1", "c", "3", "[S]\nc=3\na=1"},
        {"[S]", "c", "3", "[S]\nc=3\n"},
        {"[S]\na=1\n[s]\nb=2\n", "c", "3", "[S]\nc=3\na=1\n[s]\nb=2\n"},
        {"[T]\r\nb=2\r\n", "c", "3", "[S]\r\nc=3\r\n[T]\r\nb=2\r\n"},
        {"[T]\nb=2", "c", "3", "[S]\nc=3\n[T]\nb=2"},
        {"junk\r", "c", "3", "[S]\nc=3\njunk\r"},
        {"[S]\n", "c", "two\nlines\r", "[S]\nc=two\n"},
        {"[S]\n", "c", "a\rb\r\r", "[S]\nc=a\rb\n"},
        {"\xEF\xBB\xBF[S]\r\nk=old\r\n", "k", "new", "\xEF\xBB\xBF[S]\r\nk=new\r\n"},
        {"\xEF\xBB\xBF", "k", "v", "\xEF\xBB\xBF[S]\nk=v\n"},
        {"\xEF\xBB\xBF[T]\r\n", "k", "v", "\xEF\xBB\xBF[S]\r\nk=v\r\n[T]\r\n"},
    };
    for (const auto& c : cases) {
        IniFile document(c.before);
        document.write("S", c.key, c.value);
        EXPECT_EQ(document.text(), c.after) << testing::PrintToString(c.before);
    }
}

TEST(IniFile, KeepsAnyBytesAndStaysUsable) {
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::string noise(1 << 16, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string inputs[] = {
        std::string(1000, '\0'),           noise,
        std::string(4 << 20, '\n'),        std::string(4 << 20, 'x'),
        "\r\r\r===[[[]]];;;\n=\n[]\n[\n]",
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        IniFile document(input);
        EXPECT_EQ(document.text(), input);
        EXPECT_EQ(document.readString("Quenmark", "Color"), std::nullopt);
        document.write("Quenmark", "Color", "5");
        // This holds because the new section is put in front of the input. An input added to the
        // list must not start with a byte-order mark, which would stay ahead of the section, nor
        // already have a [Quenmark] section.
        EXPECT_TRUE(document.text().ends_with(input));
        EXPECT_EQ(document.readString("Quenmark", "Color"), "5");
    }
}

} // namespace
} // namespace quenmark::settings
