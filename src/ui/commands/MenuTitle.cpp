#include "MenuTitle.h"

#include "WrappingMenuBar.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace quenmark::ui {

MenuTitle::MenuTitle(QMenu* menu, WrappingMenuBar* bar) : QWidget(bar), menu_(menu), bar_(bar) {
    setObjectName(menu->objectName() + QStringLiteral("Title"));
    setAttribute(Qt::WA_Hover);
    // NOTE: titles take the focus only in keyboard mode, so a screen reader follows the highlight.
    setFocusPolicy(Qt::NoFocus);
}

QString MenuTitle::text() const {
    return menu_->title();
}

int MenuTitle::index() const {
    return static_cast<int>(bar_->titles_.indexOf(const_cast<MenuTitle*>(this)));
}

QSize MenuTitle::sizeHint() const {
    const QString caption = text();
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

} // namespace quenmark::ui
