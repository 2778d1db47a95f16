#include "OuterGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace quenmark::ui {

// NOTE: X11 window managers let a window grow far past the screen, and a window of 100000
// pixels squared costs gigabytes of memory; the largest size is the whole desktop's, plus the
// frame, as other platforms' window managers have it. Nor do they keep a window from being
// smaller than its frame: Qt unmaps a window whose client area comes out empty, and the
// program runs on unseen. The smallest size leaves the title bar with its buttons and a line
// of client area. The place is used as it stands.
QSize boundedOuterSize(QSize asked, const QMargins& frame, std::optional<QSize> desktop) {
    const QSize smallest(std::max(kSmallestOuterSize.width(), frame.left() + frame.right() + 1),
                         std::max(kSmallestOuterSize.height(), frame.top() + frame.bottom() + 1));
    if (!desktop)
        return asked.expandedTo(smallest);
    return asked
        .boundedTo(QSize(desktop->width() + frame.left() + frame.right(),
                         desktop->height() + frame.top() + frame.bottom()))
        .expandedTo(smallest);
}

std::optional<QSize> primaryDesktopSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->virtualSize();
}

void OuterGeometry::ask(QPoint pos, QSize size) {
    pos_ = pos;
    size_ = size;
    pending_ = true;
}

QSize OuterGeometry::unframedSize(std::optional<QSize> desktop) const {
    return boundedOuterSize(size_, QMargins(), desktop);
}

std::optional<OuterGeometry::Fit> OuterGeometry::fit(const QMargins& frame,
                                                     std::optional<QSize> desktop) {
    pending_ = false;
    if (frame.isNull())
        return std::nullopt;
    const QSize outer = boundedOuterSize(size_, frame, desktop);
    return Fit{QSize(outer.width() - frame.left() - frame.right(),
                     outer.height() - frame.top() - frame.bottom()),
               pos_};
}

} // namespace quenmark::ui
