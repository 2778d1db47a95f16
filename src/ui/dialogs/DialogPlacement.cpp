/*
 * Centres a window, frame included, in its screen's available area, and leaves it in place when it
 * has no screen.
 */
#include "DialogPlacement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace quenmark::ui {

void centreOnScreen(QWidget& window) {
    QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace quenmark::ui
