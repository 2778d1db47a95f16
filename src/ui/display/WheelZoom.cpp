#include "WheelZoom.h"

#include <QWheelEvent>
#include <QWidget>

namespace quenmark::ui {

namespace {
constexpr int kNotch = 120; // a wheel's notch in eighths of a degree
}

WheelZoom::WheelZoom(std::initializer_list<QWidget*> watched, std::function<void(int)> zoom,
                     QObject* parent)
    : QObject(parent), zoom_(std::move(zoom)) {
    for (QWidget* widget : watched)
        widget->installEventFilter(this);
}

bool WheelZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    // Fine-grained wheels and touchpads send parts of a notch.
    pending_ += wheel->angleDelta().y();
    const int steps = pending_ / kNotch;
    pending_ -= steps * kNotch;
    if (steps != 0)
        zoom_(steps);
    wheel->accept();
    return true;
}

} // namespace quenmark::ui
