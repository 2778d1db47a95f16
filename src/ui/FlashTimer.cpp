#include "ui/FlashTimer.h"

#include <algorithm>
#include <climits>

namespace quenmark::ui {

FlashTimer::FlashTimer(QObject* parent) : QObject(parent) {
    step_.setSingleShot(true);
    // NOTE: a coarse timer fires tens of milliseconds late, which adds up over a
    // chapter of short verses.
    step_.setTimerType(Qt::PreciseTimer);
    connect(&step_, &QTimer::timeout, this, &FlashTimer::onStep);
}

bool FlashTimer::isActive() const {
    return active_;
}

void FlashTimer::start() {
    if (active_)
        return;
    active_ = true;
    since_.start();
    arm(interval_);
}

void FlashTimer::stop() {
    active_ = false;
    step_.stop();
}

std::uint32_t FlashTimer::interval() const {
    return interval_;
}

void FlashTimer::setInterval(std::uint32_t milliseconds) {
    // NOTE: QTimer::setInterval restarts the count even for the same value; a
    // retime to the same length must not push the next tick back.
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    if (active_) {
        since_.start();
        arm(interval_);
    }
}

void FlashTimer::arm(std::uint64_t remaining) {
    // An interval of 0 stays on without ticking: QTimer would fire on every pass
    // of the event loop instead.
    if (interval_ == 0) {
        step_.stop();
        return;
    }
    // NOTE: QTimer takes more than INT_MAX milliseconds as negative and never fires.
    finalStep_ = remaining <= static_cast<std::uint64_t>(INT_MAX);
    step_.start(static_cast<int>(std::min<std::uint64_t>(remaining, INT_MAX)));
}

void FlashTimer::onStep() {
    if (!active_)
        return;
    if (!finalStep_) {
        const auto elapsed = static_cast<std::uint64_t>(std::max<qint64>(since_.elapsed(), 0));
        if (elapsed < interval_) {
            arm(interval_ - elapsed);
            return;
        }
    }
    // Re-armed before the signal, so a handler that retimes or stops the timer
    // has the last word.
    since_.start();
    arm(interval_);
    emit timeout();
}

} // namespace quenmark::ui
