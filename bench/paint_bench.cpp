// Key to paint: for every command of the main window, the time from the key (or the menu
// command) to the end of the display's first paint after it, interleaved press by press with
// a bare QTextEdit doing the same work. Prints median and p95 per command as a table.
//
//   paint_bench [--presses N] [--only NAME[;NAME...]] [--side quenmark|baseline|both]
//               [--points SIZE[,SIZE...]]
//
// --points gives the display's font sizes, one table each (default 16); "largest" is the
// largest size the settings file holds, which the display draws at its largest drawn size.
// The bare view always takes the font the display draws.
// Runs wherever QT_QPA_PLATFORM points (offscreen unless set); QT_SCALE_FACTOR=2 gives the
// doubled scale. Under callgrind, --toggle-collect='*pressAndSettle*' counts what the presses
// cost until the view is idle again (idle-time layout included) and nothing of the set-up;
// '*pressUntilPaint*' counts only what comes before the first paint.
#include "BookText.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "Unit1.h"
#include "UserDialogs.h"
#include "testing/BookQtText.h"
#include "testing/FakeDialogs.h"
#include "testing/WindowTesting.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace quenmark;

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kSettleMs = 60; // at least; then until the last line is laid out

// Colour and font commands get their answers without a dialog: each press alternates.
class AlternatingDialogs : public ui::testing::FakeDialogs {
public:
    AlternatingDialogs() { silent = true; }
    int colorRound = 0;
    int fontRound = 0;
    int fontPoints = 12; // the font command alternates between this and one point more
    std::optional<QColor> chooseColor(const QColor&) override {
        return ++colorRound % 2 ? QColor(Qt::darkBlue) : QColor(Qt::darkRed);
    }
    std::optional<ui::FontChoice> chooseFont(const ui::FontChoice& initial) override {
        QFont font = initial.font;
        font.setPointSize(++fontRound % 2 ? fontPoints + 1 : fontPoints);
        return ui::FontChoice{font, initial.color};
    }
};

// Lets a widget's paint event run inside the filter, so its end can be timed.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* target, const QElapsedTimer& clock) : target_(target), clock_(clock) {
        target_->installEventFilter(this);
    }
    void arm() {
        paintedAt_ = -1;
        loop_ = nullptr;
    }
    // Nanoseconds on the clock at the end of the first paint since arm(); -1 if none came
    // within the time limit.
    qint64 waitForPaint() {
        if (paintedAt_ < 0) {
            QEventLoop loop;
            loop_ = &loop;
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            loop.exec();
            loop_ = nullptr;
        }
        return paintedAt_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != target_ || event->type() != QEvent::Paint || inside_)
            return false;
        inside_ = true;
        QCoreApplication::sendEvent(target_, event);
        inside_ = false;
        if (paintedAt_ < 0) {
            paintedAt_ = clock_.nsecsElapsed();
            if (loop_)
                loop_->quit();
        }
        return true;
    }

private:
    QWidget* target_;
    const QElapsedTimer& clock_;
    qint64 paintedAt_ = -1;
    QEventLoop* loop_ = nullptr;
    bool inside_ = false;
};

QtMessageHandler qtHandler = nullptr;

// NOTE: the offscreen platform warns on every raise() of the find dialog.
void quietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support raise()")))
        qtHandler(type, context, message);
}

void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// WholeBook is the whole book with the find dialog open (Find Next needs it); A alone leaves
// WholeBookAlone.
enum class Shown { Verse, WholeBook, WholeBookAlone, Other };

// One side of the comparison: a window whose display is watched, and how it does each command.
struct Side {
    QTextEdit* view = nullptr;
    std::unique_ptr<PaintWatch> watch;
    Shown shown = Shown::Other;
    std::function<void(Shown)> show; // untimed: puts a verse or the whole book on show
};

struct Command {
    const char* name;
    Shown from; // what is on show before the press
    Shown to;
    std::function<void()> quenmark;
    std::function<void()> baseline;
};

struct Samples {
    std::vector<double> ms;
    std::vector<double> commandMs; // of which in the command itself, before the event loop
    int missed = 0;
};

double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::lround(q * static_cast<double>(values.size() - 1)));
    return values[index];
}

// Until the text view has laid out its last line (Qt lays out the rest of a long text in
// idle time), so that the next press starts from rest.
void settle(const QTextEdit& view) {
    runEventsFor(kSettleMs);
    QElapsedTimer waited;
    waited.start();
    while (view.document()->lastBlock().layout()->lineCount() == 0 && waited.elapsed() < 20000)
        runEventsFor(5);
}

qint64 commandNs = 0;

// Both kept out of line so that a profiler can collect exactly the presses (see the top).
[[gnu::noinline]] qint64 pressUntilPaint(PaintWatch& watch, const std::function<void()>& press,
                                         const QElapsedTimer& clock) {
    watch.arm();
    const qint64 start = clock.nsecsElapsed();
    press();
    commandNs = clock.nsecsElapsed() - start;
    const qint64 painted = watch.waitForPaint();
    return painted < 0 ? -1 : painted - start;
}

[[gnu::noinline]] qint64 pressAndSettle(const QTextEdit& view, PaintWatch& watch,
                                        const std::function<void()>& press,
                                        const QElapsedTimer& clock) {
    const qint64 ns = pressUntilPaint(watch, press, clock);
    settle(view);
    return ns;
}

void press(Side& side, const Command& command, const std::function<void()>& work,
           const QElapsedTimer& clock, Samples& samples) {
    if (side.shown != command.from) {
        side.show(command.from);
        settle(*side.view);
    }
    const qint64 ns = pressAndSettle(*side.view, *side.watch, work, clock);
    side.shown = command.to;
    if (ns < 0)
        ++samples.missed;
    else
        samples.ms.push_back(static_cast<double>(ns) / 1e6);
    samples.commandMs.push_back(static_cast<double>(commandNs) / 1e6);
}

void sendKey(QWidget& window, int key, const QString& text) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

QString cell(const Samples& samples) {
    if (samples.ms.empty())
        return QStringLiteral("no paint");
    const long over = std::count_if(samples.ms.begin(), samples.ms.end(),
                                    [](double ms) { return ms > kFrameMs; });
    QString text = QStringLiteral("%1 / %2 (%3 over a frame; command %4)")
                       .arg(quantile(samples.ms, 0.5), 0, 'f', 1)
                       .arg(quantile(samples.ms, 0.95), 0, 'f', 1)
                       .arg(over)
                       .arg(quantile(samples.commandMs, 0.5), 0, 'f', 1);
    if (samples.missed)
        text += QStringLiteral(", %1 without paint").arg(samples.missed);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qtHandler = qInstallMessageHandler(quietRaise);

    int presses = 40;
    QStringList only;
    QString sides = QStringLiteral("both");
    std::vector<int> sizes{16};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--presses") == 0)
            presses = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--only") == 0)
            only = QString::fromLocal8Bit(argv[i + 1]).split(QLatin1Char(';'));
        else if (std::strcmp(argv[i], "--side") == 0)
            sides = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--points") == 0) {
            sizes.clear();
            for (const QString& size : QString::fromLocal8Bit(argv[i + 1]).split(QLatin1Char(',')))
                sizes.push_back(size == QStringLiteral("largest") ? INT_MAX : size.toInt());
        }
    }

    QElapsedTimer clock;
    clock.start();

    // The program's window as a user has it, 800 by 600.
    QTemporaryDir dir;
    AlternatingDialogs dialogs;
    ui::TForm1 form(ui::testing::testOptions(
        dir.filePath(QStringLiteral("Quenmark.ini")).toStdString(), dialogs));
    form.show();
    runEventsFor(200);
    // After the first show: showing applies the settings file, window size included.
    form.resize(800, 600);
    runEventsFor(200);
    ui::DisplayArea& display = form.display();

    // The bare view: same size and font as the display, its own window.
    QTextEdit bare;
    bare.setReadOnly(true);
    bare.setFont(display.displayFont());
    bare.resize(display.size());
    bare.show();
    runEventsFor(200);

    const QString wholeBook = testing::joinedLines(book::wholeBookLines());
    const QString commentary = testing::joinedLines(book::commentaryLines());
    std::vector<QString> verses;
    verses.reserve(static_cast<size_t>(book::verseCount(1)));
    for (int verse = 0; verse < book::verseCount(1); ++verse)
        verses.push_back(testing::decodedLine(book::verseDisplayLine(1, verse)));
    size_t nextVerse = 0;
    const auto bareVerse = [&] { bare.setPlainText(verses[nextVerse++ % verses.size()]); };

    Side ours;
    ours.view = &display;
    ours.watch = std::make_unique<PaintWatch>(display.viewport(), clock);
    ours.show = [&](Shown shown) {
        if (shown == Shown::WholeBook)
            form.commands()
                .action(ui::Command::Find1)
                ->trigger(); // the whole book and the find dialog, as Find Next needs
        else
            sendKey(form, Qt::Key_N, QStringLiteral("n"));
        form.activateWindow();
        ours.shown = shown;
    };
    Side base;
    base.view = &bare;
    base.watch = std::make_unique<PaintWatch>(bare.viewport(), clock);
    base.show = [&](Shown shown) {
        if (shown == Shown::WholeBook)
            bare.setPlainText(wholeBook);
        else
            bareVerse();
        base.shown = shown;
    };

    const QString word = QStringLiteral("light");
    const auto key = [&](int code, const char* text) {
        return [&form, code, text] { sendKey(form, code, QString::fromLatin1(text)); };
    };
    bool wide = true;
    bool bareWide = true;
    const QSize bareFull = bare.size();
    QColor bareColor = Qt::darkBlue;
    int barePixels = 0;

    const std::vector<Command> commands = {
        {"N", Shown::Verse, Shown::Verse, key(Qt::Key_N, "n"), bareVerse},
        {"P", Shown::Verse, Shown::Verse, key(Qt::Key_P, "p"), bareVerse},
        {"R", Shown::Verse, Shown::Verse, key(Qt::Key_R, "r"), bareVerse},
        {"Enter", Shown::Verse, Shown::Verse, key(Qt::Key_Return, "\r"), bareVerse},
        {"Home", Shown::Verse, Shown::Verse, key(Qt::Key_Home, ""), bareVerse},
        {"End", Shown::Verse, Shown::Verse, key(Qt::Key_End, ""), bareVerse},
        {"N, whole book shown", Shown::WholeBook, Shown::Verse, key(Qt::Key_N, "n"), bareVerse},
        {"A (whole book)", Shown::Verse, Shown::WholeBookAlone, key(Qt::Key_A, "a"),
         [&] { bare.setPlainText(wholeBook); }},
        {"The Comment", Shown::Verse, Shown::Other,
         [&] { form.commands().action(ui::Command::TheComment1)->trigger(); },
         [&] {
             bare.setPlainText(commentary);
             bare.moveCursor(QTextCursor::End);
         }},
        {"Find Next, whole book", Shown::WholeBook, Shown::WholeBook,
         [&] {
             auto* dialog = form.findChild<QDialog*>(QStringLiteral("FindDialog1"));
             dialog->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(word);
             dialog->findChild<QPushButton*>(QStringLiteral("findNext"))->click();
         },
         [&] {
             QTextCursor found = bare.document()->find(word, bare.textCursor());
             bare.setTextCursor(found.isNull() ? QTextCursor(bare.document()) : found);
         }},
        {"text colour, whole book shown", Shown::WholeBook, Shown::WholeBook,
         [&] { form.commands().action(ui::Command::Text1)->trigger(); },
         [&] {
             bareColor = bareColor == Qt::darkBlue ? QColor(Qt::darkRed) : QColor(Qt::darkBlue);
             QPalette palette = bare.palette();
             palette.setColor(QPalette::Text, bareColor);
             bare.setPalette(palette);
         }},
        {"font, whole book shown", Shown::WholeBook, Shown::WholeBook,
         [&] { form.commands().action(ui::Command::Font1)->trigger(); },
         [&] {
             // The size the display draws after the same answer.
             QFont font = bare.font();
             font.setPixelSize(font.pixelSize() == barePixels ? barePixels + 1 : barePixels);
             bare.setFont(font);
         }},
        {"resize, whole book shown", Shown::WholeBook, Shown::WholeBook,
         [&] {
             wide = !wide;
             form.resize(wide ? QSize(800, 600) : QSize(720, 560));
         },
         [&] {
             bareWide = !bareWide;
             bare.resize(bareWide ? bareFull : bareFull - QSize(80, 40));
         }},
    };

    for (const int points : sizes) {
        QFont font = display.displayFont();
        form.setPointSize(font, points);
        display.setDisplayFont(font);
        dialogs.fontPoints = std::min(points, INT_MAX - 1);
        bare.setFont(display.font());
        barePixels = QFontInfo(display.font()).pixelSize();
        ours.shown = base.shown = Shown::Other;
        runEventsFor(200);
        const bool runOurs = sides != QStringLiteral("baseline");
        const bool runBase = sides != QStringLiteral("quenmark");
        std::vector<Samples> oursSamples(commands.size());
        std::vector<Samples> baseSamples(commands.size());
        for (int round = 0; round < presses; ++round) {
            for (size_t index = 0; index < commands.size(); ++index) {
                const Command& command = commands[index];
                if (!only.isEmpty() && !only.contains(QLatin1String(command.name)))
                    continue;
                // Each goes first in every other round, so neither always meets the other's
                // leftovers (idle layout, caches) first.
                const auto pressOurs = [&] {
                    if (runOurs)
                        press(ours, command, command.quenmark, clock, oursSamples[index]);
                };
                const auto pressBase = [&] {
                    if (runBase)
                        press(base, command, command.baseline, clock, baseSamples[index]);
                };
                if (round % 2 == 0) {
                    pressOurs();
                    pressBase();
                } else {
                    pressBase();
                    pressOurs();
                }
            }
        }

        std::printf(
            "Font Size %d (drawn at %d pixels). Key to end of first paint, ms: median / p95 "
            "(presses over %.1f ms); %d presses each, device pixel ratio %.1f, platform %s, "
            "display %dx%d\n\n",
            points, QFontInfo(display.font()).pixelSize(), kFrameMs, presses,
            display.devicePixelRatioF(), qPrintable(QGuiApplication::platformName()),
            display.width(), display.height());
        std::printf("| Command | Quenmark | bare QTextEdit |\n| --- | --- | --- |\n");
        for (size_t index = 0; index < commands.size(); ++index) {
            if (!only.isEmpty() && !only.contains(QLatin1String(commands[index].name)))
                continue;
            std::printf("| %s | %s | %s |\n", commands[index].name,
                        qPrintable(runOurs ? cell(oursSamples[index]) : QStringLiteral("-")),
                        qPrintable(runBase ? cell(baseSamples[index]) : QStringLiteral("-")));
        }
        std::printf("\n");
    }
    return 0;
}
