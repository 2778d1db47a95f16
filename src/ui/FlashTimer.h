#pragma once
// The flash timer: a repeating timer with an unsigned 32-bit interval.
// QTimer takes neither 0 (it would fire continuously) nor more than INT_MAX
// milliseconds, so long intervals are waited out in steps.
#include "reader/Ports.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace quenmark::ui {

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

private:
    void arm(std::uint64_t remaining);
    void onStep();

    QTimer step_;
    QElapsedTimer since_;
    std::uint32_t interval_ = 1000;
    bool active_ = false;
    bool finalStep_ = false; // the armed step ends the interval
};

} // namespace quenmark::ui
