/*
 * Lays menu titles out in wrapping rows and tracks which one the mouse or keyboard has chosen.
 * active_ is the highlighted title and open_ the one whose menu is showing, each -1 for none;
 * keyboardMode_ is set while the keyboard works the titles. Keys arrive in titleKey from the
 * focused title, or in menuKey through the event filter while a menu is open. Opening goes through
 * openMenu; closing comes back through the menu's aboutToHide signal to menuClosing, which either
 * highlights the title again or returns the focus to where it was.
 */
#include "WrappingMenuBar.h"

#include "AccessibleMenuBar.h"
#include "Mnemonic.h"
#include "VirtualKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace quenmark::ui {

namespace {

// Closes an open menu and the submenus open inside it, innermost first.
void closeMenuChain(QMenu* menu) {
    // The chain is collected before anything is hidden, because hiding a menu can clear the active
    // action that leads to its submenu.
    QList<QMenu*> chain{menu};
    while (QAction* active = chain.last()->activeAction()) {
        QMenu* sub = active->menu();
        if (!sub || !sub->isVisible())
            break;
        chain << sub;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->hide();
}

} // namespace

WrappingMenuBar::WrappingMenuBar(QWidget* parent) : QWidget(parent) {
    // The accessibility factory belongs to the whole application, so a second bar must not install
    // it again; the static initialiser runs once.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleMenuBarParts);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // While a menu is open the mode is left alone, since menuClosing settles it. focusBefore_ is
    // dropped unused here, so the focus stays where it has just gone.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The focus went elsewhere (a click, another window): keyboard mode ends.
        if (keyboardMode_ && open_ < 0 && !owns(now)) {
            keyboardMode_ = false;
            active_ = -1;
            focusBefore_ = nullptr;
            refresh();
        }
    });
}

void WrappingMenuBar::addMenu(QMenu* menu) {
    auto* title = new MenuTitle(menu, this);
    // Taken before the append and captured by the connection below, so the titles must keep their
    // order.
    const int index = count();
    titles_ << title;
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToHide, this, [this, index] { menuClosing(index); });
    title->show();
    updateGeometry();
    // A bar whose size does not change gets no resize event, so the new title is placed here.
    placeTitles(width(), true);
}

bool WrappingMenuBar::owns(const QObject* object) const {
    // Climbing the parents makes a submenu created under a listed menu count too. Null gives
    // false, so losing the focus to nothing also ends keyboard mode.
    for (const QObject* o = object; o; o = o->parent()) {
        if (o == this)
            return true;
        for (const MenuTitle* title : titles_)
            if (o == title->menu())
                return true;
    }
    return false;
}

QMenu* WrappingMenuBar::openMenu() const {
    return open_ >= 0 ? titles_[open_]->menu() : nullptr;
}

void WrappingMenuBar::refresh() {
    for (MenuTitle* title : titles_)
        title->update();
}

// --- keyboard mode ------------------------------------------------------

void WrappingMenuBar::enterKeyboardMode(int index) {
    if (titles_.isEmpty() || !isVisible())
        return;
    QWidget* focus = window()->focusWidget();
    // Arrow keys call this again with a title focused; the widget remembered on first entry must
    // survive that.
    if (!keyboardMode_ && !owns(focus))
        focusBefore_ = focus;
    keyboardMode_ = true;
    // Wraps both ways: with 5 titles, -1 gives 4 and 5 gives 0. Adding count() is needed because %
    // keeps the minus sign.
    active_ = (index % count() + count()) % count();
    altArmed_ = false;
    titles_[active_]->setFocus(Qt::MenuBarFocusReason);
    refresh();
}

void WrappingMenuBar::leaveKeyboardMode() {
    const bool wasOn = keyboardMode_;
    // Cleared before the focus moves, or the focusChanged handler could run its own exit in the
    // middle of this one.
    keyboardMode_ = false;
    // A menu still open keeps its title lit; otherwise this is -1 and the highlight goes out.
    active_ = open_;
    altArmed_ = false;
    // The focus is handed back only while the bar still has it, so a widget focused in the
    // meantime keeps it.
    if (wasOn && focusBefore_ && owns(window()->focusWidget()))
        focusBefore_->setFocus(Qt::MenuBarFocusReason);
    focusBefore_ = nullptr;
    refresh();
}

int WrappingMenuBar::mnemonicIndex(int key) const {
    for (int i = 0; i < count(); ++i)
        if (mnemonicKey(titles_[i]->text()) == key)
            return i;
    return -1;
}

bool WrappingMenuBar::openByMnemonic(int key) {
    const int index = mnemonicIndex(key);
    if (index < 0 || !isVisible())
        return false;
    // Queued, so the menu opens after the current key event is finished. True means that a title
    // matched, not that its menu is already showing.
    QMetaObject::invokeMethod(
        this, [this, index] { openMenu(index, true); }, Qt::QueuedConnection);
    return true;
}

bool WrappingMenuBar::titleKey(QKeyEvent& key) {
    if (!keyboardMode_)
        return false;
    const bool alone = key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    // Any other key disarms the tap: in Alt+F the F clears the flag, so releasing Alt afterwards
    // does not leave the mode.
    altArmed_ = key.key() == Qt::Key_Alt;
    switch (key.key()) {
    case Qt::Key_Alt:
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        enterKeyboardMode(active_ + (key.key() == Qt::Key_Left ? -1 : 1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_Up:
        openMenu(active_, true);
        break;
    case Qt::Key_Escape:
    case Qt::Key_F10:
        leaveKeyboardMode();
        break;
    default:
        // A letter, alone or with Alt, opens the menu it underlines.
        if (alone || key.modifiers() == Qt::AltModifier)
            if (const int index = mnemonicIndex(virtualKey(key)); index >= 0)
                openMenu(index, true);
        break;
    }
    // The bar takes every key while it has the keyboard.
    return true;
}

bool WrappingMenuBar::titleKeyRelease(QKeyEvent& key) {
    if (keyboardMode_ && key.key() == Qt::Key_Alt && altArmed_)
        leaveKeyboardMode(); // a second Alt tap gives the keyboard back
    return true;
}

// --- menus --------------------------------------------------------------

void WrappingMenuBar::openMenu(int index, bool byKeyboard) {
    if (index < 0 || index >= count() || !isVisible())
        return;
    if (QMenu* current = openMenu()) {
        // menuClosing ignores the hide while this is set; otherwise it would give the focus back
        // and drop the highlight between two menus.
        switching_ = true;
        closeMenuChain(current);
        switching_ = false;
    }
    MenuTitle* title = titles_[index];
    QMenu* menu = title->menu();
    // Left and Right inside any submenu step to the neighbouring title.
    for (QMenu* sub : menu->findChildren<QMenu*>())
        sub->installEventFilter(this);
    // A submenu may have a parent other than this menu, and then findChildren misses it.
    // Installing the same filter twice does not make it run twice.
    for (QAction* act : menu->actions())
        if (act->menu())
            act->menu()->installEventFilter(this);
    open_ = active_ = index;
    escaping_ = false;
    refresh();
    const QPoint below = title->mapToGlobal(QPoint(0, title->height()));
    // From right to left the right edges line up: a title 60 wide with a menu 200 wide shifts the
    // menu by -140.
    menu->popup(layoutDirection() == Qt::RightToLeft
                    ? below + QPoint(title->width() - menu->sizeHint().width(), 0)
                    : below);
    if (byKeyboard) {
        // As in a native bar, a menu opened from the keyboard shows its first item chosen.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &down);
    }
}

void WrappingMenuBar::titleClicked(int index) {
    if (open_ == index) {
        // open_ is not reset here; the hide reaches menuClosing, which does it.
        closeMenuChain(titles_[index]->menu());
        return;
    }
    openMenu(index, false);
}

void WrappingMenuBar::menuClosing(int index) {
    if (switching_ || open_ != index)
        return;
    // Reset before the calls below, because leaveKeyboardMode copies it into active_.
    open_ = -1;
    if (escaping_) {
        // Esc closed the menu: its title stays highlighted until a second Esc.
        escaping_ = false;
        enterKeyboardMode(index);
    } else {
        leaveKeyboardMode();
    }
}

bool WrappingMenuBar::menuKey(QMenu* menu, QKeyEvent& key) {
    const bool topMenu = open_ >= 0 && menu == titles_[open_]->menu();
    switch (key.key()) {
    case Qt::Key_Escape:
        // Only noted here: the menu handles Esc itself, and its hide then brings menuClosing to
        // read the flag. Esc in a submenu leaves it false, as the top menu stays open.
        escaping_ = topMenu;
        return false;
    case Qt::Key_Left:
        if (!topMenu)
            return false; // closes the submenu
        // Adding count() - 1 steps back without going negative: with 4 titles and the first open,
        // (0 + 4 - 1) % 4 is 3, the last.
        openMenu((open_ + count() - 1) % count(), true);
        return true;
    case Qt::Key_Right:
        if (QAction* active = menu->activeAction(); active && active->menu() && active->isEnabled())
            return false; // opens the submenu
        // Reached from a submenu as well, when the chosen item has no submenu of its own to open.
        openMenu((open_ + 1) % count(), true);
        return true;
    default:
        return false;
    }
}

bool WrappingMenuBar::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || open_ < 0)
        return false;
    if (event->type() == QEvent::KeyPress)
        return menuKey(menu, static_cast<QKeyEvent&>(*event));
    if (event->type() == QEvent::MouseButtonPress && menu == titles_[open_]->menu()) {
        // A click on the open menu's own title closes it, and must not open it again.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // QMenu can replay the closing click to the widget beneath it; by then open_ is -1, so
        // titleClicked would take it as a fresh opening.
        MenuTitle* title = titles_[open_];
        if (QRect(title->mapToGlobal(QPoint(0, 0)), title->size()).contains(at))
            menu->setAttribute(Qt::WA_NoMouseReplay);
    }
    return false;
}

// --- layout -------------------------------------------------------------

int WrappingMenuBar::placeTitles(int width, bool apply) const {
    const int frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
    const int hMargin = style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this) + frame;
    const int vMargin = style()->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this) + frame;
    const int spacing = style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);
    int rowHeight = 0;
    // Rows share the tallest title's height, so wrapped rows stay even.
    for (const MenuTitle* title : titles_)
        rowHeight = qMax(rowHeight, title->sizeHint().height());
    const int right = width - hMargin;
    int x = hMargin + spacing;
    int y = vMargin;
    bool rowEmpty = true;
    for (MenuTitle* title : titles_) {
        const int w = title->sizeHint().width();
        // Without margins or spacing, titles of 60, 50 and 40 in a width of 120 put x at 110 after
        // two; 110 + 40 is over 120, so the third starts a second row. rowEmpty stops a first
        // title wider than the bar from leaving a blank row above it.
        if (!rowEmpty && x + w > right) {
            x = hMargin + spacing;
            y += rowHeight;
        }
        // heightForWidth and the size hints only measure, and must not move the titles. visualRect
        // mirrors x alone, so the height of 1 given for the bar does not matter.
        if (apply)
            title->setGeometry(QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1),
                                                  QRect(x, y, w, rowHeight)));
        x += w + spacing;
        rowEmpty = false;
    }
    return y + rowHeight + vMargin;
}

int WrappingMenuBar::heightForWidth(int width) const {
    return placeTitles(width, false);
}

QSize WrappingMenuBar::sizeHint() const {
    // A width this large never wraps, which gives the height of a single row.
    const int oneRow = placeTitles(QWIDGETSIZE_MAX, false);
    int width = 0;
    for (const MenuTitle* title : titles_)
        width += title->sizeHint().width();
    return {width, oneRow};
}

QSize WrappingMenuBar::minimumSizeHint() const {
    // One title a row at the least.
    int widest = 0;
    for (const MenuTitle* title : titles_)
        widest = qMax(widest, title->sizeHint().width());
    return {widest, placeTitles(QWIDGETSIZE_MAX, false)};
}

void WrappingMenuBar::resizeEvent(QResizeEvent* event) {
    placeTitles(width(), true);
    QWidget::resizeEvent(event);
}

void WrappingMenuBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuItemType = QStyleOptionMenuItem::EmptyArea;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.state = QStyle::State_None;
    // The bar is marked as painting opaquely, so Qt clears no background first.
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &option, &painter, this);
}

} // namespace quenmark::ui
