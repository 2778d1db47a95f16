/*
 * Checks the two ways to name a verse, a typed reference such as "II,3" and three keys such as 2,
 * 0, 5, first in the functions that decode them and then in a Reader that jumps to the result.
 * Both give a position counted from zero, or nothing when no such verse exists. The Reader tests
 * carry position and key buffer from one step to the next, so the order of their steps matters.
 */
#include "VerseEntry.h"

#include "BookText.h"
#include "Reader.h"
#include "testing/FakePorts.h"

#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace quenmark::reader;
using namespace quenmark::reader::testing;

TEST(VerseReference, ParsesAsTyped) {
    struct Case {
        const char* text;
        std::optional<Position> expected;
    };
    // The part before the comma must be a numeral in either case with no blank around it, so "ii
    // ,3" and " i,3" fail. After the comma a leading blank is accepted and "$A" is hexadecimal 10,
    // index 9. What does not convert as a whole, such as "abc", "3 ", "3,4" or nothing, counts as
    // verse 1. A number that does convert must exist in the chapter, so 0 and -2 give nothing.
    const Case cases[] = {
        {"ii,3", Position{1, 2}},  {"II,3", Position{1, 2}},   {"II, 3", Position{1, 2}},
        {"I,1", Position{0, 0}},   {"i,", Position{0, 0}},     {"i,abc", Position{0, 0}},
        {"ii,3 ", Position{1, 0}}, {"i,$A", Position{0, 9}},   {"ii ,3", std::nullopt},
        {"iv,3", std::nullopt},    {"i,0", std::nullopt},      {"i,-2", std::nullopt},
        {"ii3", std::nullopt},     {"", std::nullopt},         {",3", std::nullopt},
        {" i,3", std::nullopt},    {"ii,3,4", Position{1, 0}}, {"\xC3\x8E,3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseVerseReference(c.text), c.expected) << '"' << c.text << '"';
    // Each chapter's last verse, in either case, and the one past it.
    for (int chapter = 0; chapter < quenmark::book::kChapterCount; ++chapter) {
        const int count = quenmark::book::verseCount(chapter);
        const std::string numeral(quenmark::book::chapterNumeral(chapter)); // with its comma
        std::string lower = numeral;
        // The cast matters because tolower is undefined for a negative char.
        for (char& letter : lower)
            letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        for (const std::string& name : {numeral, lower}) {
            // The numeral brings its comma, so the count is simply appended: "II,79" is the last
            // of 79 verses and "II,80" is refused.
            const std::string last = name + std::to_string(count);
            const std::string past = name + std::to_string(count + 1);
            EXPECT_EQ(parseVerseReference(last), (Position{chapter, count - 1})) << last;
            EXPECT_EQ(parseVerseReference(past), std::nullopt) << past;
        }
    }
}

TEST(VerseReference, ReadsAtMost255CharactersAfterTheComma) {
    // 254 blanks and the digit make exactly 255 characters, so the 5 is the last one read.
    EXPECT_EQ(parseVerseReference("i," + std::string(254, ' ') + "5"), (Position{0, 4}));
    EXPECT_EQ(parseVerseReference("i," + std::string(255, ' ') + "5"), (Position{0, 0}))
        << "the digit falls outside the part that is read; blanks alone do not convert";
}

TEST(KeyEntry, DecodesThreeKeys) {
    constexpr int k0 = vk::Digit0;
    constexpr int n0 = vk::Numpad0;
    struct Case {
        std::array<int, 3> keys;
        std::optional<Position> expected;
    };
    // The first key is the chapter, 1 to 3, and the other two are the tens and ones of the verse:
    // 2, 0, 5 is chapter index 1, verse index 4. Number row and numpad may be mixed. In the last
    // case 'A' counts as 0, which makes verse 30, index 29.
    const Case cases[] = {
        {{k0 + 2, k0 + 0, k0 + 5}, Position{1, 4}},
        {{n0 + 2, k0 + 0, n0 + 5}, Position{1, 4}},
        {{n0 + 2, n0 + 0, n0 + 5}, Position{1, 4}},
        {{k0 + 1, k0 + 0, k0 + 7}, Position{0, 6}},
        {{k0 + 1, k0 + 0, k0 + 0}, std::nullopt},
        {{k0 + 4, k0 + 0, k0 + 1}, std::nullopt},
        {{k0 + 0, k0 + 0, k0 + 1}, std::nullopt},
        {{vk::Home, k0 + 1, k0 + 2}, std::nullopt},
        // A key without a digit counts as 0 in the verse number.
        {{k0 + 1, vk::Space, k0 + 5}, Position{0, 4}},
        {{k0 + 2, k0 + 3, 'A'}, Position{1, 29}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeKeys(c.keys), c.expected)
            << c.keys[0] << "," << c.keys[1] << "," << c.keys[2];
    // Each chapter's last verse and the one past it, where two digits can name them.
    for (int chapter = 0; chapter < quenmark::book::kChapterCount; ++chapter) {
        const int count = quenmark::book::verseCount(chapter);
        for (int verse : {count, count + 1}) {
            // Two keys reach 99 at most; beyond that verse / 10 would be no digit. With 79 verses
            // in chapter two, 2, 7, 9 finds the last and 2, 8, 0 finds nothing.
            if (verse > 99)
                continue;
            const std::array<int, 3> keys{k0 + chapter + 1, k0 + verse / 10, k0 + verse % 10};
            const auto expected =
                verse == count ? std::optional(Position{chapter, count - 1}) : std::nullopt;
            EXPECT_EQ(decodeKeys(keys), expected) << chapter + 1 << "," << verse;
        }
    }
}

TEST(KeyEntry, EveryKeyFillsASlotAndTheThirdEmptiesTheBuffer) {
    FakeDisplay display;
    FakeTimer timer;
    Reader reader(display, timer);
    reader.setPosition({1, 10});

    // Home shows the first verse, then fills the first slot: 1, 2 do not jump.
    for (int key : {vk::Home, vk::Digit0 + 1, vk::Digit0 + 2})
        reader.keyDown(key);
    EXPECT_EQ(reader.position(), (Position{0, 0}));
    // All zeros is the empty buffer. A key left over here would shift the groups of three that
    // follow.
    EXPECT_EQ(reader.keyBuffer().contents(), (std::array<int, 3>{}));

    for (int key : {vk::Control, vk::Digit0 + 2, vk::Digit0 + 0})
        reader.keyDown(key);
    // If Control were skipped, 2 and 0 would wait in the buffer and the 3 pressed next would
    // complete II,3.
    EXPECT_EQ(reader.position(), (Position{0, 0})) << "a modifier alone takes a slot too";

    for (int key : {vk::Digit0 + 3, vk::Numpad0 + 1, vk::Digit0 + 5})
        reader.keyDown(key);
    // Keys 3, 1, 5 name verse 15 of chapter three, with the middle digit from the numpad.
    EXPECT_EQ(reader.position(), (Position{2, 14}));
    ASSERT_EQ(display.lines.size(), 1u);
    EXPECT_EQ(display.lines[0].substr(0, 8), "III,15. ");
}

TEST(KeyEntry, SelectVerseAlwaysOffersTheFirstVerse) {
    FakeDisplay display;
    FakeTimer timer;
    Reader reader(display, timer);
    ScriptedPrompter prompter;
    // Used in order, one per call: a valid reference, a cancel and a text that names no verse. The
    // last two must leave the reader where the first put it.
    prompter.answers = {std::string("ii,3"), std::nullopt, std::string("no comma")};
    reader.selectVerseCommand(prompter);
    EXPECT_EQ(reader.position(), (Position{1, 2}));
    reader.selectVerseCommand(prompter);
    reader.selectVerseCommand(prompter);
    EXPECT_EQ(reader.position(), (Position{1, 2}));
    ASSERT_EQ(prompter.asked.size(), 3u);
    // The offer stays "I,1" even in the second and third call, when the reader stands at II,3.
    for (const auto& asked : prompter.asked) {
        EXPECT_EQ(asked.caption, "Select Verse");
        EXPECT_EQ(asked.label, "Verse");
        EXPECT_EQ(asked.initial, "I,1");
    }
}
