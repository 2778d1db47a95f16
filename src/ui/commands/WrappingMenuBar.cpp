/*
 * Lays out one title widget per menu, wraps the titles onto further rows when the width runs
 * short, and handles mouse and keyboard use of them. The bar holds the shared state: open_ is the
 * index of the title whose menu is showing and active_ that of the highlighted one, with -1 for
 * none. Titles pass their clicks and keys to the bar, and an event filter watches the menus. A
 * menu that hides reports to menuClosing, which either returns to its title or gives the focus
 * back.
 */
#include "WrappingMenuBar.h"

#include "VirtualKeys.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace quenmark::ui {

namespace {

// A caption without its mnemonic marks ("&&" stays one "&").
QString withoutMnemonic(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Steps over the mark and takes the next character unseen, so "&File" gives "File" and "A
        // && B" gives "A & B". A mark at the very end has nothing to underline and stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

// The virtual-key code of a caption's underlined letter, 0 for none.
int mnemonicKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        // Upper case, because the virtual-key codes of the letters A to Z are their capitals. In
        // "R&&D &View" the double mark is skipped as a pair and the result is 'V', 86.
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper().unicode();
        ++i;
    }
    return 0;
}

// Assistive technology sees the bar as a menu bar and each title as a menu item
// that holds its menu, as with a native bar.
class AccessibleMenuTitle : public QAccessibleWidget {
public:
    explicit AccessibleMenuTitle(MenuTitle* title)
        : QAccessibleWidget(title, QAccessible::MenuItem) {}

    MenuTitle* title() const { return static_cast<MenuTitle*>(widget()); }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return withoutMnemonic(title()->text());
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        // Set by hand: the title's focus policy is NoFocus, from which the base class would
        // conclude that it cannot take the focus.
        state.focusable = true;
        return state;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(title()->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == title()->menu() ? 0 : -1;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& name) override {
        // Both actions open the menu as the keyboard does, so its first item is chosen at once.
        if (name == pressAction() || name == showMenuAction()) {
            auto* bar = static_cast<WrappingMenuBar*>(title()->parentWidget());
            bar->openMenu(title()->index(), true);
        }
    }
};

// Chooses by the object's type and ignores the class name; null leaves the object to Qt's other
// factories.
QAccessibleInterface* accessibleBarParts(const QString&, QObject* object) {
    if (auto* title = qobject_cast<MenuTitle*>(object))
        return new AccessibleMenuTitle(title);
    if (auto* bar = qobject_cast<WrappingMenuBar*>(object))
        return new QAccessibleWidget(bar, QAccessible::MenuBar);
    return nullptr;
}

// Closes an open menu and the submenus open inside it, innermost first.
void closeMenuChain(QMenu* menu) {
    // Follows the active item of each menu for as long as its submenu is showing, so the list runs
    // from the outermost menu to the innermost.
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

// --- titles -------------------------------------------------------------

MenuTitle::MenuTitle(QMenu* menu, WrappingMenuBar* bar) : QWidget(bar), menu_(menu), bar_(bar) {
    // Read once here, so the menu needs its object name before it is added; one named File1 gives
    // File1Title.
    setObjectName(menu->objectName() + QStringLiteral("Title"));
    setAttribute(Qt::WA_Hover);
    // NOTE: titles take the focus only in keyboard mode, so a screen reader follows the highlight.
    setFocusPolicy(Qt::NoFocus);
}

QString MenuTitle::text() const {
    return menu_->title();
}

int MenuTitle::index() const {
    // Gives -1 until addMenu has put the title into the list.
    return static_cast<int>(bar_->titles_.indexOf(const_cast<MenuTitle*>(this)));
}

QSize MenuTitle::sizeHint() const {
    const QString caption = text();
    // Layout asks for this size many times over, so it is kept together with the caption it was
    // measured for. A changed caption is noticed here; changes of font, style or screen clear it
    // in event().
    if (hint_.isValid() && caption == hintText_)
        return hint_;
    QStyleOptionMenuItem option;
    option.initFrom(this);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = caption;
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, caption);
    hintText_ = caption;
    hint_ = style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, textSize, this);
    return hint_;
}

bool MenuTitle::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // In keyboard mode the bar takes every key, shortcuts included.
        event->accept();
        return true;
    case QEvent::KeyPress:
        return bar_->titleKey(static_cast<QKeyEvent&>(*event));
    case QEvent::KeyRelease:
        return bar_->titleKeyRelease(static_cast<QKeyEvent&>(*event));
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::LayoutDirectionChange:
        hint_ = QSize(); // measured again on the next call
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void MenuTitle::paintEvent(QPaintEvent*) {
    QStyleOptionMenuItem option;
    option.initFrom(this);
    // Drops the flags initFrom took from the widget, such as focus and mouse-over, so that only
    // the tests below decide how the title looks.
    option.state = QStyle::State_None;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (isActiveWindow())
        option.state |= QStyle::State_Active;
    option.menuRect = bar_->rect();
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.checkType = QStyleOptionMenuItem::NotCheckable;
    option.text = text();
    const bool lit = bar_->highlighted() == index();
    if (underMouse() || lit)
        option.state |= QStyle::State_Selected;
    // NOTE: several styles (Fusion among them) draw a bar item highlighted only
    // when it is also sunken, so the keyboard highlight asks for both.
    if (lit)
        option.state |= QStyle::State_Sunken | QStyle::State_HasFocus;
    QPainter painter(this);
    style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, bar_);
}

void MenuTitle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        bar_->titleClicked(index());
    else
        QWidget::mousePressEvent(event);
}

// --- the bar ------------------------------------------------------------

WrappingMenuBar::WrappingMenuBar(QWidget* parent) : QWidget(parent) {
    // A static initialiser runs once, so the factory is installed with the first bar and not again
    // for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleBarParts);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Qt does not clear the background for such a widget, so paintEvent has to cover the whole
    // bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The focus went elsewhere (a click, another window): keyboard mode ends.
        if (keyboardMode_ && open_ < 0 && !owns(now)) {
            // The earlier focus widget is forgotten, not restored, because the focus has already
            // been placed elsewhere. An open menu keeps the mode alive; menuClosing deals with
            // that case.
            keyboardMode_ = false;
            active_ = -1;
            focusBefore_ = nullptr;
            refresh();
        }
    });
}

void WrappingMenuBar::addMenu(QMenu* menu) {
    auto* title = new MenuTitle(menu, this);
    // Taken before the title is appended, so it is the title's own position. The connection below
    // keeps this number, which requires that titles are neither removed nor reordered.
    const int index = count();
    titles_ << title;
    menu->installEventFilter(this);
    connect(menu, &QMenu::aboutToHide, this, [this, index] { menuClosing(index); });
    // A child added to a parent that is already visible stays hidden until it is shown.
    title->show();
    updateGeometry();
    // Placed directly as well, since no resize event comes if the bar keeps its size.
    placeTitles(width(), true);
}

bool WrappingMenuBar::owns(const QObject* object) const {
    // A menu need not be a child of the bar (the command set gives it another parent), so each
    // ancestor is compared with the titles' menus too. Null belongs to nobody and gives false.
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
    // Remembered on first entry only. While the arrows step along the bar the focus is on a title,
    // and storing that would lose the widget to return to.
    if (!keyboardMode_ && !owns(focus))
        focusBefore_ = focus;
    keyboardMode_ = true;
    // Wraps at both ends, also for negative values: with four titles, -1 becomes 3 and 4 becomes
    // 0.
    active_ = (index % count() + count()) % count();
    altArmed_ = false;
    // The NoFocus policy keeps Tab and clicks away, but a direct setFocus still works.
    titles_[active_]->setFocus(Qt::MenuBarFocusReason);
    refresh();
}

void WrappingMenuBar::leaveKeyboardMode() {
    const bool wasOn = keyboardMode_;
    // Cleared before the focus moves, so the focusChanged handler finds the mode already over.
    keyboardMode_ = false;
    // A menu that is still open keeps its title highlighted; otherwise this is -1.
    active_ = open_;
    altArmed_ = false;
    // The focus goes back only if the bar or one of its menus still holds it, so a widget the user
    // has meanwhile chosen keeps it.
    if (wasOn && focusBefore_ && owns(window()->focusWidget()))
        focusBefore_->setFocus(Qt::MenuBarFocusReason);
    focusBefore_ = nullptr;
    refresh();
}

// When two titles underline the same letter, the first one wins; -1 means that none does.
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
    // Queued, so that the key now being handled finishes its delivery before the popup appears.
    // The caller learns at once that a menu will open, and openMenu checks visibility again when
    // its turn comes.
    QMetaObject::invokeMethod(
        this, [this, index] { openMenu(index, true); }, Qt::QueuedConnection);
    return true;
}

bool WrappingMenuBar::titleKey(QKeyEvent& key) {
    if (!keyboardMode_)
        return false;
    const bool alone = key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    // Any other key disarms it, so letting go of Alt after Alt+letter does not count as a tap.
    altArmed_ = key.key() == Qt::Key_Alt;
    switch (key.key()) {
    case Qt::Key_Alt:
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Entering again with the neighbouring index moves highlight and focus together and wraps
        // at the ends.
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
        // Hiding the menu calls menuClosing through aboutToHide. Without this flag it would end
        // keyboard mode and hand the focus back in the middle of the switch.
        switching_ = true;
        closeMenuChain(current);
        switching_ = false;
    }
    MenuTitle* title = titles_[index];
    QMenu* menu = title->menu();
    // Left and Right inside any submenu step to the neighbouring title.
    for (QMenu* sub : menu->findChildren<QMenu*>())
        sub->installEventFilter(this);
    for (QAction* act : menu->actions())
        if (act->menu())
            act->menu()->installEventFilter(this);
    // Set before the popup, because the event filter ignores menus while open_ is negative, and
    // the key sent below passes through that filter.
    open_ = active_ = index;
    escaping_ = false;
    refresh();
    // The menu hangs from the title's left edge, or from its right edge in a right-to-left layout:
    // a title 60 wide with a menu 200 wide shifts it by -140.
    const QPoint below = title->mapToGlobal(QPoint(0, title->height()));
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
        closeMenuChain(titles_[index]->menu());
        return;
    }
    openMenu(index, false);
}

void WrappingMenuBar::menuClosing(int index) {
    // A switch to another title sets its own state, and a menu that is not the open one has
    // nothing to reset.
    if (switching_ || open_ != index)
        return;
    // Must come first, as leaveKeyboardMode copies open_ into active_ and would otherwise leave
    // the title highlighted.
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
        // Noted before the menu acts on the key: returning false lets it close itself, and
        // menuClosing then finds the flag. In a submenu the flag stays false, since the title's
        // own menu is not the one being left.
        escaping_ = topMenu;
        return false;
    case Qt::Key_Left:
        if (!topMenu)
            return false; // closes the submenu
        // Adding count() - 1 steps back without going negative: with four titles, 0 leads to (0 +
        // 3) % 4 = 3.
        openMenu((open_ + count() - 1) % count(), true);
        return true;
    case Qt::Key_Right:
        if (QAction* active = menu->activeAction(); active && active->menu() && active->isEnabled())
            return false; // opens the submenu
        // Also reached from inside a submenu when the active item has no submenu of its own to
        // open.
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
        MenuTitle* title = titles_[open_];
        // An open popup receives presses outside itself too. Qt would close it and replay the
        // press to the title, where titleClicked, finding open_ at -1 by then, would open the menu
        // again.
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
    // Rows share the height of the tallest title, which keeps them evenly spaced.
    for (const MenuTitle* title : titles_)
        rowHeight = qMax(rowHeight, title->sizeHint().height());
    const int right = width - hMargin;
    int x = hMargin + spacing;
    int y = vMargin;
    bool rowEmpty = true;
    for (MenuTitle* title : titles_) {
        const int w = title->sizeHint().width();
        // With a width of 200, a margin of 2, spacing of 4 and titles 80 wide, the first two start
        // at 6 and 90; the third would reach 254, past 198, and starts the next row at 6. The very
        // first title stays put however wide it is, so no empty row appears above it.
        if (!rowEmpty && x + w > right) {
            x = hMargin + spacing;
            y += rowHeight;
        }
        // The positions are worked out from left to right, and visualRect mirrors them for a
        // right-to-left layout. It flips horizontally only, so the height of 1 does not matter.
        if (apply)
            title->setGeometry(QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1),
                                                  QRect(x, y, w, rowHeight)));
        x += w + spacing;
        rowEmpty = false;
    }
    // y is the top of the last row: two rows of 20 with a margin of 1 give 21 + 20 + 1 = 42.
    return y + rowHeight + vMargin;
}

int WrappingMenuBar::heightForWidth(int width) const {
    return placeTitles(width, false);
}

QSize WrappingMenuBar::sizeHint() const {
    // At this width nothing wraps, so the result is the height of a single row; heightForWidth
    // reports the taller bar when the titles do wrap.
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
    // No layout manages the titles, so a new width has to break them into rows again here.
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
    // Fills only the background; the titles are child widgets and paint themselves on top.
    style()->drawControl(QStyle::CE_MenuBarEmptyArea, &option, &painter, this);
}

} // namespace quenmark::ui
