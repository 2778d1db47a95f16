#pragma once
// Ctrl + mouse wheel over a widget: one step of zoom a notch; the plain wheel
// still scrolls.
#include <QObject>
#include <functional>

class QWidget;

namespace quenmark::ui {

class WheelZoom : public QObject {
    Q_OBJECT
public:
    // Watches the widgets; zoom gets +1 a notch away from the user, -1 towards.
    WheelZoom(std::initializer_list<QWidget*> watched, std::function<void(int)> zoom,
              QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> zoom_;
    int pending_ = 0; // eighths of a degree short of a whole notch
};

} // namespace quenmark::ui
