/*
 * Drives a Reader with a fake display, timer and prompter and checks the verse it stands on, the
 * text it shows and its flash mode. The Reader works through these ports, so the tests read the
 * results from the display's lines and the timer's interval and active flag. That flag is flash
 * mode itself: setting it by hand puts the Reader in the mode without a prompt. Cases that must
 * not inherit flash state build their own fakes.
 */
#include "Reader.h"

#include "BookText.h"
#include "testing/FakePorts.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace quenmark;
using namespace quenmark::reader;
using namespace quenmark::reader::testing;

namespace {

class ReaderTest : public ::testing::Test {
protected:
    // Display and timer stay declared before the reader: it is constructed from them, and members
    // are built in this order and destroyed in reverse.
    FakeDisplay display;
    FakeTimer timer;
    Reader reader{display, timer};
    ScriptedPrompter prompter;

    std::string shown() const { return display.lines.size() == 1 ? display.lines[0] : "<none>"; }
    std::string prefix(std::size_t n) const { return shown().substr(0, n); }
    void at(int chapter, int verse) { reader.setPosition({chapter, verse}); }
};

} // namespace

TEST_F(ReaderTest, StepsAcrossChaptersAndWrapsRound) {
    struct Case {
        Position from;
        bool forward;
        Position to;
        std::string shows;
    };
    const auto last = [](int chapter) { return book::verseCount(chapter) - 1; };
    // Builds the prefix from the embedded count, so chapter three with 75 verses gives "III,75. ".
    const auto lastShown = [](const char* numeral, int chapter) {
        return numeral + std::string(",") + std::to_string(book::verseCount(chapter)) + ". ";
    };
    const Case cases[] = {
        {{0, last(0)}, true, {1, 0}, "II,1. "},
        {{1, last(1)}, true, {2, 0}, "III,1. "},
        {{2, last(2)}, true, {0, 0}, "I,1. "},
        {{0, 4}, true, {0, 5}, "I,6. "},
        {{0, 0}, false, {2, last(2)}, lastShown("III", 2)},
        {{1, 0}, false, {0, last(0)}, lastShown("I", 0)},
        {{2, 0}, false, {1, last(1)}, lastShown("II", 1)},
        {{1, 5}, false, {1, 4}, "II,5. "},
    };
    for (const auto& c : cases) {
        reader.setPosition(c.from);
        if (c.forward)
            reader.nextVerse(NextSender::NextCommand);
        else
            reader.previousVerse();
        EXPECT_EQ(reader.position(), c.to) << c.shows;
        EXPECT_EQ(prefix(c.shows.size()), c.shows);
        EXPECT_EQ(display.placement.caret, CaretAt::End);
    }
}

TEST_F(ReaderTest, FirstAndLastVerse) {
    // Starts away from both ends, so that each of the two commands has to move.
    at(1, 10);
    reader.lastVerse();
    EXPECT_EQ(reader.position(), (Position{2, book::verseCount(2) - 1}));
    reader.firstVerse();
    EXPECT_EQ(reader.position(), (Position{0, 0}));
    EXPECT_EQ(shown(), book::verseDisplayLine(0, 0));
}

TEST(RandomTest, FollowsTheLinearCongruentialSequence) {
    Random fresh;
    Random seededWithOne;
    seededWithOne.seed(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fresh.draw(), seededWithOne.draw());

    Random r;
    // Seeding already takes one step, 0 * 22695477 + 1 = 1. The first draw steps to 22695478 and
    // returns bits 16 to 30 of it, which is 346.
    r.seed(0);
    // state: 0 -> 1 (thrown away) -> 22695478 -> ...
    EXPECT_EQ(r.state(), 1u);
    EXPECT_EQ(r.draw(), static_cast<int>((22695478u >> 16) & 0x7FFF));
    std::uint32_t s = 22695478u;
    // Repeats the recurrence beside the generator in unsigned 32-bit arithmetic, which wraps
    // modulo 2^32. A mismatch is fatal because one wrong state would spoil the draws after it.
    for (int i = 0; i < 1000; ++i) {
        s = s * 22695477u + 1u;
        ASSERT_EQ(r.draw(), static_cast<int>((s >> 16) & 0x7FFF));
    }
}

TEST_F(ReaderTest, RandomVerseTakesChapterThenVerseFromTwoDraws) {
    // The two draws after each seed, worked out by hand from the sequence: chapter = first draw
    // % 3, verse = second draw % its verses.
    const struct {
        std::uint32_t seed;
        int chapterDraw;
        int verseDraw;
    } cases[] = {
        {0u, 346, 130},
        {1u, 130, 10982},
        {7u, 31604, 10557},
        {1765000000u, 31306, 2777},
        {0xFFFFFFFFu, 561, 22046},
    };
    for (const auto& c : cases) {
        reader.random().seed(c.seed);
        reader.randomVerse();
        // Seed 0 draws 346 and 130: 346 % 3 = 1 picks the second chapter, and with 79 verses there
        // 130 % 79 = 51 picks the verse at index 51. Swapping the draws would change both.
        const int chapter = c.chapterDraw % 3;
        EXPECT_EQ(reader.position(), (Position{chapter, c.verseDraw % book::verseCount(chapter)}))
            << c.seed;
    }
}

TEST_F(ReaderTest, FlashCommandTakesTheSpeed) {
    struct Case {
        std::optional<std::string> entered;
        bool on;
        std::int32_t speed;
    };
    // Zero is raised to 1, text that is no number falls back to the 31 on offer, a dollar sign
    // marks hexadecimal, so "$10" is 16, and a negative speed is kept. Cancelling leaves the mode
    // off and a fresh reader's speed at 0.
    const Case cases[] = {
        {"31", true, 31}, {"0", true, 1},    {"abc", true, 31},
        {"-5", true, -5}, {"$10", true, 16}, {std::nullopt, false, 0},
    };
    for (const auto& c : cases) {
        // Each case needs its own reader: the command is a toggle, and a second call while the
        // mode is on would stop it without asking.
        FakeDisplay d;
        FakeTimer t;
        Reader r(d, t);
        ScriptedPrompter p;
        p.answers.push_back(c.entered);
        r.flashCommand(p);
        ASSERT_EQ(p.asked.size(), 1u);
        EXPECT_EQ(p.asked[0].caption, "Flash interval");
        EXPECT_EQ(p.asked[0].label, "Speed");
        EXPECT_EQ(p.asked[0].initial, "31");
        EXPECT_EQ(t.active, c.on) << c.entered.value_or("<cancel>");
        EXPECT_EQ(r.flashSpeed(), c.speed) << c.entered.value_or("<cancel>");
        EXPECT_EQ(t.ms, 1000u) << "switching on keeps the interval the timer has";
    }
}

TEST_F(ReaderTest, FlashCommandWhileOnStopsWithoutAsking) {
    timer.active = true;
    reader.flashCommand(prompter);
    EXPECT_FALSE(timer.active);
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(ReaderTest, TickAdvancesAndRetimesForTheNewVerse) {
    prompter.answers.push_back("10");
    reader.flashCommand(prompter);
    at(0, 0);
    reader.flashTick();
    EXPECT_TRUE(timer.active);
    EXPECT_EQ(reader.position(), (Position{0, 1}));
    // The interval is the speed times the shown line's length plus two: at speed 10 a line of 98
    // characters stays for 1000 ms.
    EXPECT_EQ(timer.ms, static_cast<std::uint32_t>(10 * (book::verseDisplayLine(0, 1).size() + 2)));
}

TEST_F(ReaderTest, IntervalWrapsAsA32BitProduct) {
    for (const char* speed : {"-1", "-31", "2147483647", "16777216"}) {
        FakeDisplay d;
        FakeTimer t;
        Reader r(d, t);
        ScriptedPrompter p;
        p.answers.push_back(speed);
        r.flashCommand(p);
        // The command alone leaves the timer's interval as it was; the tick is what computes a new
        // one.
        r.flashTick();
        const auto length = static_cast<std::uint32_t>(d.textLength());
        // Multiplying as unsigned gives the low 32 bits: speed -1 and a length of 100 make
        // 4294967196.
        EXPECT_EQ(t.ms, length * static_cast<std::uint32_t>(std::stoll(speed))) << speed;
    }
    // A product of zero keeps flash mode on with no ticks; the timer decides that.
    FakeDisplay d;
    FakeTimer t;
    Reader r(d, t);
    ScriptedPrompter p;
    p.answers.push_back("16777216"); // 2^24: any length that is a multiple of 256 wraps to 0
    r.flashCommand(p);
    // The length counts two beyond the 254 characters, so it is 256 = 2^8, and 2^8 * 2^24 = 2^32
    // wraps to 0.
    d.lines = {std::string(254, 'x')};
    r.retimeFlash();
    EXPECT_EQ(t.ms, 0u);
    EXPECT_TRUE(t.active);
}

TEST_F(ReaderTest, WhoStopsFlashMode) {
    struct Case {
        const char* name;
        std::function<void(Reader&, Prompter&)> act;
        bool stays;
    };
    // What matters is how a command comes in, not where it leads. nextVerse called as the Next
    // command ends the mode, while a tick, which advances as well, must keep it, or flashing would
    // end after one verse. Page Down and Page Up differ in the same way.
    const std::vector<Case> cases = {
        {"Next command", [](Reader& r, Prompter&) { r.nextVerse(NextSender::NextCommand); }, false},
        {"tick", [](Reader& r, Prompter&) { r.flashTick(); }, true},
        {"Enter", [](Reader& r, Prompter&) { r.keyDown(vk::Enter); }, true},
        {"Space", [](Reader& r, Prompter&) { r.keyDown(vk::Space); }, true},
        {"Page Down", [](Reader& r, Prompter&) { r.keyDown(vk::PageDown); }, true},
        {"Page Up", [](Reader& r, Prompter&) { r.keyDown(vk::PageUp); }, false},
        {"Home", [](Reader& r, Prompter&) { r.keyDown(vk::Home); }, true},
        {"End", [](Reader& r, Prompter&) { r.keyDown(vk::End); }, true},
        {"Previous", [](Reader& r, Prompter&) { r.previousVerse(); }, false},
        {"Random", [](Reader& r, Prompter&) { r.randomVerse(); }, false},
        {"First", [](Reader& r, Prompter&) { r.firstVerse(); }, true},
        {"Select Verse", [](Reader& r, Prompter& p) { r.selectVerseCommand(p); }, false},
    };
    for (const auto& c : cases) {
        FakeDisplay d;
        FakeTimer t;
        Reader r(d, t);
        ScriptedPrompter p;
        // Switched on directly, so that no case depends on the speed prompt.
        t.active = true;
        c.act(r, p);
        EXPECT_EQ(t.active, c.stays) << c.name;
    }
}
