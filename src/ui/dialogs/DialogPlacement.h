#pragma once
// Where the program's own boxes stand and what their title bars offer.
#include <Qt>

class QWidget;

namespace quenmark::ui {

// Places a top-level window in the middle of its screen's available area,
// whatever window it belongs to.
void centreOnScreen(QWidget& window);

// A dialog of fixed size: a title bar with the close box alone.
inline Qt::WindowFlags fixedDialogFlags() {
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
           Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

} // namespace quenmark::ui
