// A flash tick through the real window, offscreen: while the desktop holds the request to keep
// the screen awake (a mock service on a private session bus), where no service answers, and
// beside plain Qt showing the same verses in a text view.
#include "BookText.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "FlashTimer.h"
#include "Unit1.h"
#include "testing/BookQtText.h"
#include "testing/FakeDialogs.h"
#include "testing/MockBus.h"
#include "testing/WindowTesting.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace quenmark;

namespace {

// A shown window with flash mode at the default speed, run for one benchmark.
struct FlashingWindow {
    QTemporaryDir dir;
    ui::testing::FakeDialogs dialogs;
    std::unique_ptr<ui::TForm1> form;
    FlashingWindow() {
        dialogs.silent = true;
        dialogs.everyLine = "31";
        form = std::make_unique<ui::TForm1>(ui::testing::testOptions(
            dir.filePath(QStringLiteral("Quenmark.ini")).toStdString(), dialogs));
        form->resize(647, 365);
        form->show();
        QApplication::processEvents();
    }
    void flash() { form->commands().action(ui::Command::Flash1)->trigger(); }
    // The timer's tick, as the window receives it; the timer itself never fires so soon.
    void tick() { emit form->findChild<ui::FlashTimer*>(QStringLiteral("Timer1"))->timeout(); }
};

void ticks(benchmark::State& state, FlashingWindow& window) {
    // Both sides alike: every answer in, the view idle.
    QTest::qWait(200);
    for (auto _ : state)
        window.tick();
}

void flash_tick_request_held(benchmark::State& state) {
    const testing::MockService screenSaver("screensaver", "org.freedesktop.ScreenSaver");
    if (!screenSaver.serving()) {
        state.SkipWithError("the mock ScreenSaver service did not start");
        return;
    }
    FlashingWindow window;
    window.flash();
    if (!screenSaver.awaitLast(QStringLiteral("cookie 7001"))) {
        state.SkipWithError("no request was made");
        return;
    }
    ticks(state, window);
}

void flash_tick_no_service(benchmark::State& state) {
    FlashingWindow window;
    window.flash(); // both services asked, both refuse
    ticks(state, window);
}

// Plain Qt: each verse in turn set into a text view, and its length read.
void baseline_verse_set_plain_text(benchmark::State& state) {
    QTextEdit view;
    view.setReadOnly(true);
    view.resize(647, 300);
    view.show();
    std::vector<QString> verses;
    verses.reserve(static_cast<std::size_t>(book::verseCount(0)));
    for (int verse = 0; verse < book::verseCount(0); ++verse)
        verses.push_back(testing::decodedLine(book::verseDisplayLine(0, verse)));
    std::size_t next = 0;
    for (auto _ : state) {
        view.setPlainText(verses[next]);
        benchmark::DoNotOptimize(view.document()->characterCount());
        next = (next + 1) % verses.size();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!testing::PrivateBus::instance().running()) {
        fputs("dbus-daemon did not start\n", stderr);
        return 1;
    }
    const auto us = benchmark::kMicrosecond;
    benchmark::RegisterBenchmark("flash_tick/request_held", flash_tick_request_held)->Unit(us);
    benchmark::RegisterBenchmark("flash_tick/no_service", flash_tick_no_service)->Unit(us);
    benchmark::RegisterBenchmark("baseline/verse_set_plain_text", baseline_verse_set_plain_text)
        ->Unit(us);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
