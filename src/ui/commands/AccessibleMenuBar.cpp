/*
 * Describes the wrapping menu bar to assistive technology as a tree: the bar, its titles as menu
 * items, and under each title its menu. The factory picks the interface by the object's real type,
 * and a press asked for through a title goes back to the bar, which opens the menu.
 */
#include "AccessibleMenuBar.h"

#include "MenuTitle.h"
#include "Mnemonic.h"
#include "WrappingMenuBar.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace quenmark::ui {

namespace {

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
        state.focusable = true;
        return state;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        // The menu's own interface comes from Qt, so its items need no code here. indexOfChild
        // must agree with this: 0 for that menu, -1 for anything else.
        return index == 0 ? QAccessible::queryAccessibleInterface(title()->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == title()->menu() ? 0 : -1;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == showMenuAction()) {
            // The cast is unchecked, so a title must stay a direct child of its WrappingMenuBar.
            auto* bar = static_cast<WrappingMenuBar*>(title()->parentWidget());
            bar->openMenu(title()->index(), true);
        }
    }
};

} // namespace

QAccessibleInterface* accessibleMenuBarParts(const QString&, QObject* object) {
    if (auto* title = qobject_cast<MenuTitle*>(object))
        return new AccessibleMenuTitle(title);
    if (auto* bar = qobject_cast<WrappingMenuBar*>(object))
        return new QAccessibleWidget(bar, QAccessible::MenuBar);
    // Null lets Qt go on to its other factories for every other object.
    return nullptr;
}

} // namespace quenmark::ui
