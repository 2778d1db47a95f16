/*
 * Checks how a flash interval of up to 4,294,967,295 ms is split into waits that fit an int, and
 * how the timer built on it behaves while running. The split is tested as plain arithmetic, from
 * interval and elapsed time to the next step. The timer tests run in real time: a spy or a
 * counting handler collects ticks while QTest's waits run the event loop, without which no tick
 * could arrive. Their short intervals sit well inside the waits, so a slow machine has room.
 */
#include "FlashTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using quenmark::ui::FlashStep;
using quenmark::ui::FlashTimer;
using quenmark::ui::nextFlashStep;

namespace {

// A Qt message handler is a plain function that cannot capture, so the count lives here. It is
// atomic because Qt may call the handler from any thread.
std::atomic<int> warnings{0};

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warnings;
}

// Runs `step` every 100 ms until the first tick, or five seconds at most; true if it ticked.
bool tickComesWhile(const QSignalSpy& ticks, const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    // A tick already in the spy ends the loop before the first step, so the spy must start empty.
    while (ticks.isEmpty() && clock.elapsed() < 5000) {
        QTest::qWait(100);
        step();
    }
    return !ticks.isEmpty();
}

} // namespace

TEST(FlashStep, SplitsAnIntervalIntoWaitsQTimerTakes) {
    constexpr std::uint32_t kLongest = INT_MAX;
    // This is twice INT_MAX plus 1, so the full interval takes three waits: INT_MAX, INT_MAX and
    // 1. The cases below follow it: after the first wait 2,147,483,648 ms remain, still one too
    // many for a final step.
    constexpr std::uint32_t kMost = 4'294'967'295u;
    const struct {
        std::uint32_t interval;
        std::uint64_t elapsed;
        std::optional<FlashStep> step;
    } cases[] = {
        {0, 0, std::nullopt}, // stays on without ticking
        {1, 0, FlashStep{1, true}},
        {1000, 0, FlashStep{1000, true}},
        {1000, 999, FlashStep{1, true}},
        {kLongest, 0, FlashStep{INT_MAX, true}},
        {kLongest + 1u, 0, FlashStep{INT_MAX, false}},
        {kLongest + 1u, 1, FlashStep{INT_MAX, true}},
        {kMost, 0, FlashStep{INT_MAX, false}},
        {kMost, kLongest, FlashStep{INT_MAX, false}},
        {kMost, kLongest + 1ull, FlashStep{INT_MAX, true}},
        {kMost, kMost - 1ull, FlashStep{1, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interval << " after " << c.elapsed);
        const std::optional<FlashStep> step = nextFlashStep(c.interval, c.elapsed);
        // A mismatch ends the test here, so c.step holds a value whenever step does below.
        ASSERT_EQ(step.has_value(), c.step.has_value());
        if (step) {
            EXPECT_EQ(step->wait, c.step->wait);
            EXPECT_EQ(step->final, c.step->final);
        }
    }
}

TEST(FlashTimer, StartsOffWithOneSecondAndTicksRepeatedly) {
    FlashTimer timer;
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000u);

    QSignalSpy ticks(&timer, &FlashTimer::timeout);
    timer.setInterval(30);
    EXPECT_TRUE(ticks.isEmpty()); // setting the interval alone does not start it
    timer.start();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 30u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 5000));

    timer.stop();
    const auto seen = ticks.size();
    // Five intervals long, so a timer still running would show up as extra ticks.
    QTest::qWait(150);
    EXPECT_EQ(ticks.size(), seen);
    EXPECT_FALSE(timer.isActive());
}

TEST(FlashTimer, ZeroIntervalStaysOnWithoutTicking) {
    FlashTimer timer;
    QSignalSpy ticks(&timer, &FlashTimer::timeout);
    timer.setInterval(0);
    timer.start();
    // A plain QTimer at 0 would fire on each pass of the event loop and fill the spy here.
    QTest::qWait(100);
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(ticks.isEmpty());

    // Retiming to a real interval from 0 starts the ticks again.
    timer.setInterval(20);
    EXPECT_TRUE(ticks.wait(5000));
}

TEST(FlashTimer, IntervalBeyondIntMaxArmsQuietlyAndWaits) {
    FlashTimer timer;
    QSignalSpy ticks(&timer, &FlashTimer::timeout);
    warnings = 0;
    // The handler is process-wide, so it is put back before the checks, and nothing between may
    // leave the test early.
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    timer.setInterval(3'000'000'000u);
    timer.start();
    // Changes the interval while running, so re-arming is covered as well as the first start.
    timer.setInterval(4'294'967'295u);
    QTest::qWait(100);
    qInstallMessageHandler(previous);

    EXPECT_EQ(warnings, 0);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 4'294'967'295u);
    EXPECT_TRUE(ticks.isEmpty());
}

TEST(FlashTimer, SameIntervalKeepsTheCountAndAnotherRestartsIt) {
    FlashTimer timer;
    QSignalSpy ticks(&timer, &FlashTimer::timeout);
    timer.setInterval(400);
    timer.start();

    // Re-setting 400 every 100 ms must not push the tick back.
    EXPECT_TRUE(tickComesWhile(ticks, [&] { timer.setInterval(400); }));

    // A new value, set again and again before it runs out, never lets a tick through.
    // 3 s in all, past the interval, with each value set well within it. The test's own
    // clock tells a stall longer than the interval (a tick would then be right) from a fault.
    ticks.clear();
    constexpr qint64 kInterval = 2000;
    QElapsedTimer sinceLastSet;
    qint64 longestGap = 0;
    for (int i = 0; i < 12; ++i) {
        if (i > 0)
            longestGap = std::max(longestGap, sinceLastSet.elapsed());
        // Alternates 2000 and 2001 because setting an equal value would keep the count instead of
        // restarting it.
        timer.setInterval(i % 2 == 0 ? kInterval : kInterval + 1);
        sinceLastSet.start();
        QTest::qWait(250);
    }
    // Covers the wait after the last set, which the loop does not measure.
    longestGap = std::max(longestGap, sinceLastSet.elapsed());
    ASSERT_LT(longestGap, kInterval) << "the machine stalled for a whole interval";
    EXPECT_TRUE(ticks.isEmpty());
    // Left alone, the last value, 2001, runs out and ticks.
    EXPECT_TRUE(ticks.wait(5000));
}

TEST(FlashTimer, StartWhileRunningKeepsTheCount) {
    FlashTimer timer;
    QSignalSpy ticks(&timer, &FlashTimer::timeout);
    timer.setInterval(400);
    timer.start();
    // If start() began the count again, 400 ms would never pass between calls and the helper would
    // give up with false.
    EXPECT_TRUE(tickComesWhile(ticks, [&] { timer.start(); }));
}

TEST(FlashTimer, HandlerCanRetimeOrStop) {
    FlashTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &FlashTimer::timeout, [&] {
        ++ticks;
        // The reader retimes on every tick, usually to a new value.
        timer.setInterval(ticks == 1 ? 40 : 1'000'000);
    });
    timer.setInterval(20);
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    // Long enough for more ticks at 40 ms, so a count still at 2 shows that the second retiming
    // took hold.
    QTest::qWait(150);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(timer.isActive());

    FlashTimer stopping;
    int stopped = 0;
    QObject::connect(&stopping, &FlashTimer::timeout, [&] {
        ++stopped;
        stopping.stop();
    });
    stopping.setInterval(10);
    stopping.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stopped >= 1; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(stopping.isActive());
}

TEST(FlashTimer, HandlerSettingTheSameIntervalKeepsRepeating) {
    FlashTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &FlashTimer::timeout, [&] {
        ++ticks;
        // Setting an equal value from inside the handler must not leave the timer unarmed; a third
        // tick proves it went on after two such calls.
        timer.setInterval(timer.interval());
    });
    timer.setInterval(20);
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
}
