#pragma once
// The actions a command table builds, placed in the menu bar, the context menu and the
// button bar, and found by command or by shortcut.
#include "Commands.h"

#include <QObject>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace quenmark::ui {

class WrappingMenuBar;

class CommandSet : public QObject {
    Q_OBJECT
public:
    struct Places {
        QWidget& owner; // parent of the actions and menus
        WrappingMenuBar& menuBar;
        QMenu& contextMenu;
        QToolBar& buttonBar;
    };
    // Runs a command when its action is triggered (a button runs the item it names); what a
    // command does is the owner's business.
    using Runner = std::function<void(Command)>;

    // The table's rows follow the command list, one each.
    CommandSet(std::span<const CommandRow> table, Places places, const Runner& run);

    // A menu item's or button's action; null for a submenu.
    QAction* action(Command command) const;
    // Clicks the first enabled menu item with this shortcut code; false if none.
    bool clickShortcut(int shortcutCode) const;
    bool hasShortcut(int shortcutCode) const;

private:
    std::span<const CommandRow> table_;
    std::vector<QAction*> actions_; // by command; null for submenus
};

} // namespace quenmark::ui
