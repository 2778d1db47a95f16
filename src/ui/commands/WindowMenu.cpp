/*
 * Builds the window menu and keeps its two changeable parts current: the size item's text, renamed
 * when the window state changes, and the Show Menu check mark, tied in reverse to the Hide menu
 * action. Hide menu's toggled signal shows or hides the bar, so a toggle of Show Menu, by click or
 * through systemCommand, takes effect by way of that action.
 */
#include "WindowMenu.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>

namespace quenmark::ui {

WindowMenu::WindowMenu(QMainWindow& window, QWidget& menuBar, QAction& hideMenu, QMenu& contextMenu)
    : QObject(&window), window_(window), menu_(new QMenu(&window)) {
    menu_->setObjectName(QStringLiteral("SystemMenu"));
    menu_->addAction(QStringLiteral("Mi&nimize"), &window, &QWidget::showMinimized);
    // The state is read at the click, so one item serves both directions.
    sizeItem_ = menu_->addAction(QString(), &window, [&window] {
        window.isMaximized() ? window.showNormal() : window.showMaximized();
    });
    menu_->addAction(QStringLiteral("&Close"), &window, &QWidget::close);
    menu_->addSeparator();
    nameSizeItem();

    showMenu_ = new QAction(QStringLiteral("Show Menu"), &window);
    showMenu_->setObjectName(QStringLiteral("ShowMenu"));
    showMenu_->setCheckable(true);
    showMenu_->setChecked(!hideMenu.isChecked());
    // The connections below report only later changes, so the starting state is applied directly.
    menuBar.setVisible(!hideMenu.isChecked());
    menu_->addAction(showMenu_);
    contextMenu.addSeparator();
    contextMenu.addAction(showMenu_);
    // Each check mark follows the other and the bar follows Hide menu; setChecked signals
    // only a change, so the pair settles after one round.
    connect(&hideMenu, &QAction::toggled, this, [this, &menuBar](bool hidden) {
        menuBar.setVisible(!hidden);
        showMenu_->setChecked(!hidden);
    });
    connect(showMenu_, &QAction::toggled, &hideMenu,
            [&hideMenu](bool shown) { hideMenu.setChecked(!shown); });
    window.installEventFilter(this);
}

void WindowMenu::popup(const QPoint& globalPosition) {
    menu_->popup(globalPosition);
}

void WindowMenu::popupAtWindow() {
    popup(window_.mapToGlobal(QPoint(0, 0)));
}

bool WindowMenu::systemCommand(int id) {
    if (id != kShowMenuCommand)
        return false;
    showMenu_->toggle();
    return true;
}

bool WindowMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange)
        nameSizeItem();
    // Only watches: the window still receives the event.
    return false;
}

void WindowMenu::nameSizeItem() {
    sizeItem_->setText(window_.isMaximized() ? QStringLiteral("&Restore")
                                             : QStringLiteral("Ma&ximize"));
}

} // namespace quenmark::ui
