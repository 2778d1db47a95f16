// Runs one command of the main window against the real spooler or X clipboard
// for the system test scripts, and reports on standard output what the user
// would have been told. The dialogs answer as the mode says.
//
//   quenmark_system_driver print|print-cancel|print-range WORKDIR
//       Print; prints "error: ...", "printer-dialogs: N" and, after a print,
//       "min-pages: N", the fewest pages the whole book can take on that paper.
//       print-range answers the real print dialog with pages 2 to 3, odd pages
//       only, and prints "range-chosen: 1" and "range-hidden: 1" when it could
//       choose them and the dialog did not show them. Each writes the book's text to
//       WORKDIR/expected.txt.
//   quenmark_system_driver print-twice WORKDIR
//       Prints twice; the first dialog picks the printer "Other". Prints
//       "dialog-printers: A B", the printer each dialog opened on, and the lines of print.
//   quenmark_system_driver copy WORKDIR
//       Whole book, Select All, Copy; writes the book's text to WORKDIR/expected.txt,
//       prints "ready" and keeps the clipboard until standard input closes.
//   quenmark_system_driver listen WORKDIR
//       Places the reader before two short verses and answers the flash prompt with a
//       quick speed; prints "window: ID", "next: TEXT" (shown after N), "tick: TEXT" (after
//       the first flash tick) and "ready", then runs until standard input closes.
//   quenmark_system_driver keys WORKDIR
//       Shows the window for keys pressed on the real keyboard and prints "window: ID",
//       then "ready"; from then on "key: KEYCODE KEYSYM CODE" for each key press the
//       window gets, "at: II,5" whenever the verse on show changes,
//       "menu: NAME" (or "menu: none") when a menu opens or closes, and "find: TEXT" when
//       the find dialog's text changes. Standard input takes "goto CHAPTER VERSE" (indices:
//       shows that verse and empties the key buffer) and "shot FILE" (a picture of the
//       window, then "shot: FILE"); it runs until standard input closes.
//   quenmark_system_driver ink FILE...
//       For each image, the number of pixels that are not white.
#include "BookText.h"
#include "CommandSet.h"
#include "DisplayArea.h"
#include "FindDialog.h"
#include "QtUserDialogs.h"
#include "Reader.h"
#include "Unit1.h"
#include "VirtualKeys.h"
#include "testing/BookQtText.h"
#include "testing/FakeDialogs.h"
#include "testing/WindowTesting.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace quenmark;
using namespace quenmark::ui;

namespace {

// Records what the user would be told; Print's dialog answers as told, or is the real
// one answered by chooseARange.
struct Dialogs : ui::testing::FakeDialogs {
    QPrinter* printer = nullptr;
    QtUserDialogs* real = nullptr;
    bool rangeChosen = false;
    bool rangeHidden = false;

    QStringList offered; // the printer each dialog opened on
    QString switchTo;    // the dialog picks this printer, when set

    bool choosePrinter(QPrinter& chosen) override {
        printer = &chosen;
        offered << chosen.printerName();
        if (!switchTo.isEmpty())
            chosen.setPrinterName(switchTo);
        if (!real)
            return FakeDialogs::choosePrinter(chosen);
        ++printerRequests;
        return chooseARange(chosen);
    }
    // The real dialog, answered with a page range and a page set.
    bool chooseARange(QPrinter& chosen) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* from = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* to = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            auto* pageSet = dialog->findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
            if (range && from && to && pageSet && pageSet->count() > 1) {
                rangeHidden = !range->isVisible() && !pageSet->isVisible();
                range->setChecked(true);
                from->setValue(2);
                to->setValue(3);
                pageSet->setCurrentIndex(1);
                rangeChosen = true;
            }
            dialog->accept();
        });
        poll.start(20);
        return real->choosePrinter(chosen);
    }
};

void say(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

void report(const Dialogs& dialogs) {
    for (const QString& error : dialogs.errors)
        say(QStringLiteral("error: ") + error);
    for (const QString& message : dialogs.plainMessages)
        say(QStringLiteral("message: ") + message);
    for (const auto& message : dialogs.systemMessages)
        say(QStringLiteral("message: ") + message.text);
    say(QStringLiteral("printer-dialogs: %1").arg(dialogs.printerRequests));
}

// Every line of the book takes at least one line of the font's height.
int fewestPages(const QPrinter& printer, const QFont& font) {
    const double pageHeight = printer.pageRect(QPrinter::Point).height();
    const double lineHeight = QFontInfo(font).pointSizeF();
    const int linesPerPage = std::max(1, static_cast<int>(pageHeight / lineHeight));
    const auto lines = static_cast<int>(book::wholeBookLines().size());
    return (lines + linesPerPage - 1) / linesPerPage;
}

QString shownLine(int chapter, int verse) {
    return quenmark::testing::decodedLine(book::verseDisplayLine(chapter, verse)).trimmed();
}

// The verse before the shortest pair of verses that follow each other in a chapter,
// so that flash mode ticks soon.
reader::Position beforeAShortPair() {
    reader::Position best;
    qsizetype shortest = -1;
    for (int chapter = 0; chapter < book::kChapterCount; ++chapter)
        for (int verse = 0; verse + 2 < book::verseCount(chapter); ++verse) {
            const qsizetype length =
                shownLine(chapter, verse + 1).size() + shownLine(chapter, verse + 2).size();
            if (shortest < 0 || length < shortest) {
                shortest = length;
                best = {chapter, verse};
            }
        }
    return best;
}

// Runs until standard input closes, or two minutes at most.
int serveUntilInputCloses(QApplication& app) {
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QApplication::quit();
    });
    QTimer::singleShot(120000, &app, &QApplication::quit);
    say(QStringLiteral("ready"));
    return QApplication::exec();
}

// The book's text as the display shows it whole, one line each.
bool writeBookText(const QDir& work) {
    QFile expected(work.filePath(QStringLiteral("expected.txt")));
    if (!expected.open(QIODevice::WriteOnly))
        return false;
    for (std::string_view line : book::wholeBookLines())
        expected.write(quenmark::testing::decodedLine(line).toUtf8() + '\n');
    return true;
}

QString verseName(reader::Position at) {
    static const char* const numerals[] = {"I", "II", "III"};
    return QStringLiteral("%1,%2").arg(QLatin1String(numerals[at.chapter])).arg(at.verse + 1);
}

// Prints "key: KEYCODE KEYSYM CODE" for each key press that reaches the window: the
// physical key, what the layout made of it (hexadecimal) and the code the reader got.
class KeyReport : public QObject {
public:
    explicit KeyReport(TForm1& form) : QObject(&form), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget() &&
            static_cast<QWidget*>(watched)->window() == &form_) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            say(QStringLiteral("key: %1 %2 %3")
                    .arg(key.nativeScanCode())
                    .arg(key.nativeVirtualKey(), 0, 16)
                    .arg(virtualKey(key)));
        }
        return false;
    }

private:
    TForm1& form_;
};

// Says what a person would see change after each key: the verse, an open menu, the
// find dialog's text.
int watchKeys(QApplication& app, TForm1& form) {
    QString verse;
    QString menu = QStringLiteral("none");
    std::optional<QString> found;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (const QString now = verseName(form.reader().position()); now != verse)
            say(QStringLiteral("at: ") + (verse = now));
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (const QString now = popup ? popup->objectName() : QStringLiteral("none"); now != menu)
            say(QStringLiteral("menu: ") + (menu = now));
        if (auto* dialog = form.findChild<FindDialog*>(); dialog && dialog->isVisible())
            if (const QString now = dialog->findText(); now != found)
                say(QStringLiteral("find: ") + *(found = now));
    });
    poll.start(10);
    QApplication::instance()->installEventFilter(new KeyReport(form));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QApplication::quit();
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 3 && words[0] == "goto") {
                form.reader().setPosition({words[1].toInt(), words[2].toInt()});
                form.reader().showCurrentVerse();
                form.reader().keyBuffer().clear();
            } else if (words.size() == 2 && words[0] == "shot") {
                form.grab().save(QString::fromLocal8Bit(words[1]));
                say(QStringLiteral("shot: ") + QString::fromLocal8Bit(words[1]));
            }
        }
    });
    QTimer::singleShot(120000, &app, &QApplication::quit);
    say(QStringLiteral("window: %1").arg(form.winId()));
    say(QStringLiteral("ready"));
    return QApplication::exec();
}

int countInk(const QStringList& files) {
    for (const QString& file : files) {
        const QImage image = QImage(file).convertToFormat(QImage::Format_Grayscale8);
        if (image.isNull())
            return 2;
        qint64 ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                ink += row[x] < 200 ? 1 : 0;
        }
        say(QStringLiteral("%1 %2").arg(file).arg(ink));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("ink"))
        return countInk(args.mid(2));
    if (args.size() != 3) {
        std::fputs("usage: quenmark_system_driver "
                   "print|print-cancel|print-range|print-twice|copy|listen|keys WORKDIR\n",
                   stderr);
        return 2;
    }
    const QString& mode = args[1];
    const QDir work(args[2]);

    Dialogs dialogs;
    TForm1 form(ui::testing::testOptions(
        work.filePath(QStringLiteral("Quenmark.ini")).toStdString(), dialogs));
    form.show();

    QtUserDialogs realDialogs(&form);
    if (mode == QLatin1String("print-range"))
        dialogs.real = &realDialogs;
    if (mode.startsWith(QLatin1String("print"))) {
        if (!writeBookText(work))
            return 2;
        dialogs.everyPrinter = mode != QLatin1String("print-cancel");
        if (mode == QLatin1String("print-twice"))
            dialogs.switchTo = QStringLiteral("Other");
        form.commands().action(Command::Print1)->trigger();
        if (mode == QLatin1String("print-twice")) {
            dialogs.switchTo.clear();
            form.commands().action(Command::Print1)->trigger();
            say(QStringLiteral("dialog-printers: ") + dialogs.offered.join(u' '));
        }
        report(dialogs);
        if (dialogs.real)
            say(QStringLiteral("range-chosen: %1\nrange-hidden: %2")
                    .arg(int(dialogs.rangeChosen))
                    .arg(int(dialogs.rangeHidden)));
        if (dialogs.printer && dialogs.errors.empty() && dialogs.everyPrinter)
            say(QStringLiteral("min-pages: %1")
                    .arg(fewestPages(*dialogs.printer, form.display().font())));
        return 0;
    }

    if (mode == QLatin1String("copy")) {
        form.commands().action(Command::All1)->trigger();
        form.commands().action(Command::Selectall1)->trigger();
        form.commands().action(Command::Copy1)->trigger();
        report(dialogs);
        if (!writeBookText(work))
            return 2;

        // NOTE: X has no clipboard of its own: the contents go when this process
        // ends, so it serves them until the script has read them.
        return serveUntilInputCloses(app);
    }

    if (mode == QLatin1String("listen")) {
        const reader::Position start = beforeAShortPair();
        form.reader().setPosition(start);
        dialogs.everyLine.emplace("5"); // a quick first tick
        say(QStringLiteral("window: %1").arg(form.winId()));
        say(QStringLiteral("next: ") + shownLine(start.chapter, start.verse + 1));
        say(QStringLiteral("tick: ") + shownLine(start.chapter, start.verse + 2));
        return serveUntilInputCloses(app);
    }
    if (mode == QLatin1String("keys"))
        return watchKeys(app, form);
    std::fputs("unknown mode\n", stderr);
    return 2;
}
