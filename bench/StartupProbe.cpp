// Linked into a start-up probe: when the first frame that shows text in a text view has been
// painted, prints the time since QUENMARK_PROBE_T0 (CLOCK_MONOTONIC nanoseconds, set by the
// launcher just before it starts the process) and the peak resident memory, then ends at once.
#include <QCoreApplication>
#include <QEvent>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

void report() {
    const long long end = monotonicNs();
    const char* start = std::getenv("QUENMARK_PROBE_T0");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first_frame_us=%lld peak_rss_kb=%ld\n",
                start ? (end - std::atoll(start)) / 1000 : -1LL, usage.ru_maxrss);
    std::fflush(stdout);
    // Leaving without teardown keeps shutdown (and the settings save) out of the figure.
    _exit(0);
}

class FirstFrame : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || done_)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* view = widget ? qobject_cast<QTextEdit*>(widget->parentWidget()) : nullptr;
        if (view && view->viewport() == widget && !view->document()->isEmpty()) {
            done_ = true;
            // Queued, so the frame is finished and flushed before the report.
            QTimer::singleShot(0, [] { report(); });
        }
        return false;
    }

private:
    bool done_ = false;
};

void installProbe() {
    QCoreApplication::instance()->installEventFilter(new FirstFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
