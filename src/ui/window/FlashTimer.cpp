#include "FlashTimer.h"

#include <algorithm>
#include <climits>

namespace quenmark::ui {

std::optional<FlashStep> nextFlashStep(std::uint32_t interval, std::uint64_t elapsed) {
    // QTimer would fire on every pass of the event loop instead.
    if (interval == 0)
        return std::nullopt;
    const std::uint64_t remaining = interval - std::min<std::uint64_t>(elapsed, interval);
    // NOTE: QTimer takes more than INT_MAX milliseconds as negative and never fires.
    const auto longest = static_cast<std::uint64_t>(INT_MAX);
    return FlashStep{static_cast<int>(std::min(remaining, longest)), remaining <= longest};
}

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
    arm(0);
    emit activeChanged(true);
}

void FlashTimer::stop() {
    step_.stop();
    if (!active_)
        return;
    active_ = false;
    emit activeChanged(false);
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
        arm(0);
    }
}

void FlashTimer::arm(std::uint64_t elapsed) {
    const std::optional<FlashStep> step = nextFlashStep(interval_, elapsed);
    if (!step) {
        step_.stop();
        return;
    }
    finalStep_ = step->final;
    step_.start(step->wait);
}

void FlashTimer::onStep() {
    if (!active_)
        return;
    if (!finalStep_) {
        const auto elapsed = static_cast<std::uint64_t>(std::max<qint64>(since_.elapsed(), 0));
        if (elapsed < interval_) {
            arm(elapsed);
            return;
        }
    }
    // Re-armed before the signal, so a handler that retimes or stops the timer
    // has the last word.
    since_.start();
    arm(0);
    emit timeout();
}

} // namespace quenmark::ui
