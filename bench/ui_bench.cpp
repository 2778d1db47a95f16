// The window's commands, offscreen, each beside a baseline of plain Qt doing the same work:
// the whole-book view, Find Next over the whole book, save, the settings at start and exit,
// and the flash timer's accuracy.
#include "BookText.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "FlashTimer.h"
#include "Settings.h"
#include "Unit1.h"
#include "UserDialogs.h"
#include "testing/BookQtText.h"
#include "testing/FakeDialogs.h"
#include "testing/WindowTesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace quenmark;

namespace {

using ui::testing::FakeDialogs;

// One shown window for the whole run, as a user has it after start-up.
struct Window {
    // Declared first, so destroyed last: members go in reverse order, which takes down the form,
    // then the dialogs handed to it, and then the directory holding their files.
    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<ui::TForm1> form;
    Window() {
        dialogs.silent = true;
        dialogs.everySave = dir.filePath(QStringLiteral("book.txt"));
        form = std::make_unique<ui::TForm1>(ui::testing::testOptions(
            dir.filePath(QStringLiteral("Quenmark.ini")).toStdString(), dialogs));
        form->resize(647, 365);
        form->show();
        QApplication::processEvents();
    }
};

Window& window() {
    // Built on the first call, which must come after main has created the QApplication, since
    // widgets need one. Later calls share this window, so what one benchmark leaves in the display
    // is still there for the next.
    static Window instance;
    return instance;
}

// A plain Qt window of the same size with a text view in the same font.
struct BaselineView {
    QTextEdit view;
    BaselineView() {
        view.setReadOnly(true);
        // Font and size come from the window's own display, so that both views wrap and lay out
        // the book under like conditions.
        view.setFont(window().form->display().font());
        view.resize(window().form->display().size());
        view.show();
        QApplication::processEvents();
    }
};

BaselineView& baselineView() {
    static BaselineView instance;
    return instance;
}

QString wholeBookText() {
    // The closing line feed leaves an empty last paragraph, which matches
    // baseline_whole_book_cursor_inserts, where insertBlock follows the last line too.
    return quenmark::testing::joinedLines(book::wholeBookLines()) + QLatin1Char('\n');
}

// Until the window has painted what the command changed.
void settle() {
    // Handles the events already pending and returns without waiting for more. Called inside the
    // timed loops, it makes the repaint that Qt has put off part of the measured time.
    QApplication::processEvents();
}

void whole_book_view(benchmark::State& state) {
    ui::TForm1& form = *window().form;
    for (auto _ : state) {
        form.commands().action(ui::Command::All1)->trigger();
        settle();
    }
    state.counters["lines"] = static_cast<double>(book::wholeBookLines().size());
}

void baseline_whole_book_set_plain_text(benchmark::State& state) {
    QTextEdit& view = baselineView().view;
    const QString text = wholeBookText();
    for (auto _ : state) {
        view.setPlainText(text);
        settle();
    }
}

// The same lines inserted one by one in a single edit block, as an append of lines must.
void baseline_whole_book_cursor_inserts(benchmark::State& state) {
    QTextEdit& view = baselineView().view;
    std::vector<QString> lines;
    for (std::string_view line : book::wholeBookLines())
        lines.push_back(quenmark::testing::decodedLine(line));
    for (auto _ : state) {
        view.clear();
        QTextCursor cursor(view.document());
        // The edit block holds back the layout until endEditBlock, so the document is laid out
        // once for the whole run of lines and not after each insert.
        cursor.beginEditBlock();
        for (const QString& line : lines) {
            cursor.insertText(line);
            cursor.insertBlock();
        }
        cursor.endEditBlock();
        settle();
    }
}

// All lines joined into one text and inserted at once: the cheapest plain-text way that still
// goes through a cursor (a line feed in inserted text starts a new paragraph).
void baseline_whole_book_one_insert(benchmark::State& state) {
    QTextEdit& view = baselineView().view;
    const QString text = wholeBookText();
    for (auto _ : state) {
        view.clear();
        QTextCursor cursor(view.document());
        cursor.insertText(text);
        settle();
    }
}

// Find Next from the top for a text that is not there, so the whole book is searched.
void find_next_whole_book(benchmark::State& state, ui::FindOptions options) {
    ui::TForm1& form = *window().form;
    form.commands().action(ui::Command::All1)->trigger();
    ui::DisplayArea& display = form.display();
    const QString missing = QStringLiteral("zqxj");
    for (auto _ : state)
        benchmark::DoNotOptimize(display.find(missing, 0, display.textLength(), options));
}

void baseline_document_find(benchmark::State& state, QTextDocument::FindFlags flags) {
    ui::TForm1& form = *window().form;
    form.commands().action(ui::Command::All1)->trigger();
    // Searches the very document that the window shows, so both find benchmarks scan the same
    // text. With no FindBackward among the registered flags, the search runs from position 0 to
    // the end.
    QTextDocument* document = form.display().document();
    const QString missing = QStringLiteral("zqxj");
    for (auto _ : state)
        benchmark::DoNotOptimize(document->find(missing, 0, flags));
}

void save_command(benchmark::State& state) {
    ui::TForm1& form = *window().form;
    for (auto _ : state) {
        form.commands().action(ui::Command::Save1)->trigger();
        settle();
    }
}

void save_rtf_composition_only(benchmark::State& state) {
    ui::TForm1& form = *window().form;
    form.commands().action(ui::Command::All1)->trigger();
    for (auto _ : state)
        benchmark::DoNotOptimize(form.display().toRtf());
}

void baseline_save_plain_text(benchmark::State& state) {
    const QByteArray bytes = wholeBookText().toUtf8();
    const QString path = window().dir.filePath(QStringLiteral("plain.txt"));
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // QSaveFile writes to a temporary file and puts it in the place of plain.txt only on
        // commit; without this call the destructor would discard the data.
        file.commit();
    }
}

// What start-up and exit do with the settings file, through the window.
void settings_load_and_apply(benchmark::State& state) {
    ui::TForm1& form = *window().form;
    const std::filesystem::path file =
        window().dir.filePath(QStringLiteral("look.ini")).toStdString();
    // Gives loadSettings a file to find, holding the window's present settings, so each round
    // applies the same values.
    settings::saveSettings(file, form.collectSettings());
    for (auto _ : state) {
        form.applySettings(settings::loadSettings(file));
        settle();
    }
}

void settings_collect_and_save(benchmark::State& state) {
    ui::TForm1& form = *window().form;
    const std::filesystem::path file =
        window().dir.filePath(QStringLiteral("look.ini")).toStdString();
    for (auto _ : state)
        settings::saveSettings(file, form.collectSettings());
}

// Qt's own INI class doing the same: ten keys read, or written and synced.
void baseline_qsettings_read(benchmark::State& state) {
    const QString path = window().dir.filePath(QStringLiteral("qt.ini"));
    {
        // The inner scope ends this object's life before the timing starts; its destructor writes
        // pending keys out, so the loop finds them.
        QSettings ini(path, QSettings::IniFormat);
        for (int key = 0; key < 10; ++key)
            ini.setValue(QStringLiteral("Quenmark/Key%1").arg(key), key);
    }
    for (auto _ : state) {
        QSettings ini(path, QSettings::IniFormat);
        int sum = 0;
        for (int key = 0; key < 10; ++key)
            sum += ini.value(QStringLiteral("Quenmark/Key%1").arg(key)).toInt();
        benchmark::DoNotOptimize(sum);
    }
}

void baseline_qsettings_write(benchmark::State& state) {
    const QString path = window().dir.filePath(QStringLiteral("qt.ini"));
    int round = 0;
    for (auto _ : state) {
        QSettings ini(path, QSettings::IniFormat);
        // Shifts every value by one per round, so each sync has changed values to write: key 3
        // stores 4 in the first round and 5 in the second.
        ++round;
        for (int key = 0; key < 10; ++key)
            ini.setValue(QStringLiteral("Quenmark/Key%1").arg(key), key + round);
        ini.sync();
    }
}

// How far each tick lands from the interval since the one before it.
struct TickStats {
    // Signed, so early and late ticks cancel out: offsets of +2 and -2 ms give a mean of 0, while
    // meanAbsMs and maxAbsMs are both 2.
    double meanMs = 0;
    double meanAbsMs = 0;
    double maxAbsMs = 0;
};

// Runs the timer in a local event loop until the given number of offsets is gathered, then
// averages them. The caller must have set the timer's interval to intervalMs beforehand, as that
// argument is only subtracted here. FlashTimer and QTimer both offer timeout, start and stop, so
// they share this measurement.
template <typename Timer> TickStats measureTicks(Timer& timer, int intervalMs, int ticks) {
    std::vector<double> offsets;
    QElapsedTimer clock;
    QEventLoop loop;
    // Negative until the first tick, which only sets the reference point. The delay between start
    // and that tick is therefore left out, and 4 offsets take 5 ticks.
    qint64 last = -1;
    // The loop is the context object, so the connection ends with it and the lambda cannot run on
    // these locals after the function returns.
    QObject::connect(&timer, &Timer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        // Ticks at 250 ms and 501.5 ms with an interval of 250 give 251.5 - 250 = 1.5. Measuring
        // from the previous tick keeps one late tick from adding to every later offset.
        if (last >= 0)
            offsets.push_back(static_cast<double>(now - last) / 1e6 - intervalMs);
        last = now;
        if (static_cast<int>(offsets.size()) == ticks) {
            timer.stop();
            loop.quit();
        }
    });
    clock.start();
    timer.start();
    loop.exec();
    TickStats stats;
    for (double offset : offsets) {
        stats.meanMs += offset / ticks;
        stats.meanAbsMs += std::abs(offset) / ticks;
        stats.maxAbsMs = std::max(stats.maxAbsMs, std::abs(offset));
    }
    return stats;
}

void report(benchmark::State& state, const TickStats& stats) {
    state.counters["tick_offset_mean_ms"] = stats.meanMs;
    state.counters["tick_offset_mean_abs_ms"] = stats.meanAbsMs;
    state.counters["tick_offset_max_abs_ms"] = stats.maxAbsMs;
}

// Aims at about six seconds per measurement with at least four offsets: 250 ms gives 24, 1500 ms
// gives 4, and 3000 ms would give 2 and be raised to 4. The interval must not be 0, as it is the
// divisor.
int ticksFor(int intervalMs) {
    return std::max(4, 6000 / intervalMs);
}

void flash_timer_accuracy(benchmark::State& state) {
    const int interval = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ui::FlashTimer timer;
        timer.setInterval(static_cast<std::uint32_t>(interval));
        report(state, measureTicks(timer, interval, ticksFor(interval)));
    }
}

// A precise QTimer aims at millisecond accuracy, while a coarse one may stray by 5% of the
// interval, which is 12.5 ms at 250 and 75 ms at 1500.
void baseline_qtimer_accuracy(benchmark::State& state, Qt::TimerType type) {
    const int interval = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTimer timer;
        timer.setTimerType(type);
        timer.setInterval(interval);
        report(state, measureTicks(timer, interval, ticksFor(interval)));
    }
}

void registerAll() {
    using benchmark::RegisterBenchmark;
    const auto ms = benchmark::kMillisecond;
    const auto us = benchmark::kMicrosecond;
    RegisterBenchmark("whole_book_view", whole_book_view)->Unit(ms);
    RegisterBenchmark("baseline/whole_book_set_plain_text", baseline_whole_book_set_plain_text)
        ->Unit(ms);
    RegisterBenchmark("baseline/whole_book_cursor_inserts", baseline_whole_book_cursor_inserts)
        ->Unit(ms);
    RegisterBenchmark("baseline/whole_book_one_insert", baseline_whole_book_one_insert)->Unit(ms);
    RegisterBenchmark("find_next_whole_book/plain", find_next_whole_book, ui::FindOptions{})
        ->Unit(us);
    RegisterBenchmark("find_next_whole_book/match_case_whole_word", find_next_whole_book,
                      ui::FindOptions{true, true})
        ->Unit(us);
    RegisterBenchmark("baseline/document_find/plain", baseline_document_find,
                      QTextDocument::FindFlags{})
        ->Unit(us);
    RegisterBenchmark("baseline/document_find/match_case_whole_word", baseline_document_find,
                      QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords)
        ->Unit(us);
    RegisterBenchmark("save_command", save_command)->Unit(ms);
    RegisterBenchmark("save_rtf_composition_only", save_rtf_composition_only)->Unit(ms);
    RegisterBenchmark("baseline/save_plain_text_qsavefile", baseline_save_plain_text)->Unit(ms);
    RegisterBenchmark("settings_load_and_apply", settings_load_and_apply)->Unit(us);
    RegisterBenchmark("settings_collect_and_save", settings_collect_and_save)->Unit(us);
    RegisterBenchmark("baseline/qsettings_read_10_keys", baseline_qsettings_read)->Unit(us);
    RegisterBenchmark("baseline/qsettings_write_10_keys_sync", baseline_qsettings_write)->Unit(us);
    // One iteration already lasts some seconds and averages its own ticks, so the count is fixed
    // at 1. A further iteration would overwrite the counters, which report assigns.
    for (const int interval : {250, 1500}) {
        RegisterBenchmark("flash_timer_accuracy", flash_timer_accuracy)
            ->Arg(interval)
            ->Iterations(1)
            ->Unit(ms);
        RegisterBenchmark("baseline/qtimer_precise_accuracy", baseline_qtimer_accuracy,
                          Qt::PreciseTimer)
            ->Arg(interval)
            ->Iterations(1)
            ->Unit(ms);
        RegisterBenchmark("baseline/qtimer_coarse_accuracy", baseline_qtimer_accuracy,
                          Qt::CoarseTimer)
            ->Arg(interval)
            ->Iterations(1)
            ->Unit(ms);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication constructor, which picks the platform plugin. A value already
    // set is kept, so the same program can be run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static Window lives until after main returns, when app is gone, so the form is destroyed
    // here while the application still exists.
    window().form.reset();
    return 0;
}
