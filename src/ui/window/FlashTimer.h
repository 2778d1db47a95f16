#pragma once
// The flash timer: a repeating timer with an unsigned 32-bit interval.
// QTimer takes neither 0 (it would fire continuously) nor more than INT_MAX
// milliseconds, so long intervals are waited out in steps.
#include "Ports.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <optional>

namespace quenmark::ui {

// One single-shot wait of the flash timer, and whether it ends the interval.
struct FlashStep {
    int wait;
    bool final;
};

// The next wait when `elapsed` milliseconds of the interval have passed (fewer than the
// interval, or 0 at its start). None for an interval of 0, which stays on without ticking.
std::optional<FlashStep> nextFlashStep(std::uint32_t interval, std::uint64_t elapsed);

class FlashTimer : public QObject, public reader::FlashTimer {
    Q_OBJECT
public:
    explicit FlashTimer(QObject* parent = nullptr);

    bool isActive() const override;
    void start() override;
    void stop() override;
    std::uint32_t interval() const override;
    void setInterval(std::uint32_t milliseconds) override; // same value: no change

signals:
    void timeout();
    // Flash mode went on or off.
    void activeChanged(bool active);

private:
    void arm(std::uint64_t elapsed);
    void onStep();

    QTimer step_;
    QElapsedTimer since_;
    std::uint32_t interval_ = 1000;
    bool active_ = false;
    bool finalStep_ = false; // the armed step ends the interval
};

} // namespace quenmark::ui
