/*
 * Runs a repeating timer under a live Qt event loop and checks when it ticks, keeps its count or
 * stays silent. Ticks are counted by a QSignalSpy or a connected lambda, and they arrive while the
 * test spins the loop in a wait. Waits for an expected tick allow 5000 ms so that a slow machine
 * does not fail them, while silence is watched for a short fixed time.
 */
#include "ui/FlashTimer.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using quenmark::ui::FlashTimer;

namespace {

// Atomic because Qt calls the message handler on whichever thread logs.
std::atomic<int> warnings{0};

void countWarnings(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++warnings;
}

} // namespace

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
    // A tick from before stop() may already be counted, so only growth during the next 150 ms,
    // five intervals of 30, is a failure.
    const auto seen = ticks.size();
    QTest::qWait(150);
    EXPECT_EQ(ticks.size(), seen);
    EXPECT_FALSE(timer.isActive());
}

TEST(FlashTimer, ZeroIntervalStaysOnWithoutTicking) {
    FlashTimer timer;
    QSignalSpy ticks(&timer, &FlashTimer::timeout);
    timer.setInterval(0);
    timer.start();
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
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    // Above INT_MAX (2,147,483,647), so as a signed int of milliseconds it would turn negative.
    // The second value is the largest 32-bit one and takes the retiming path of a running timer.
    timer.setInterval(3'000'000'000u);
    timer.start();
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
    QElapsedTimer clock;
    clock.start();
    // The tick is due in about the fourth pass. If setting an equal interval restarted the count,
    // no pass would see one.
    while (ticks.isEmpty() && clock.elapsed() < 5000) {
        QTest::qWait(100);
        timer.setInterval(400);
    }
    EXPECT_FALSE(ticks.isEmpty());

    // A new value, set again and again before it runs out, never lets a tick through.
    ticks.clear();
    // Twelve passes take about 1200 ms, twice the interval. Alternating 600 and 601 makes each
    // call a real change.
    for (int i = 0; i < 12; ++i) {
        timer.setInterval(i % 2 == 0 ? 600 : 601);
        QTest::qWait(100);
    }
    EXPECT_TRUE(ticks.isEmpty());
    EXPECT_TRUE(ticks.wait(5000));
}

TEST(FlashTimer, StartWhileRunningKeepsTheCount) {
    FlashTimer timer;
    QSignalSpy ticks(&timer, &FlashTimer::timeout);
    timer.setInterval(400);
    timer.start();
    QElapsedTimer clock;
    clock.start();
    while (ticks.isEmpty() && clock.elapsed() < 5000) {
        QTest::qWait(100);
        timer.start();
    }
    EXPECT_FALSE(ticks.isEmpty());
}

TEST(FlashTimer, HandlerCanRetimeOrStop) {
    FlashTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &FlashTimer::timeout, [&] {
        // The first tick sets 40 ms and the second 1,000,000 ms, so no third can fall into the 150
        // ms watched below.
        ++ticks;
        // The reader retimes on every tick, usually to a new value.
        timer.setInterval(ticks == 1 ? 40 : 1'000'000);
    });
    timer.setInterval(20);
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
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
        // The handler has already run this twice when the third tick arrives.
        timer.setInterval(timer.interval());
    });
    timer.setInterval(20);
    timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
}
