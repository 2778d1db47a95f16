/*
 * Builds the menus, items and buttons in one pass over the command table, then finds them again by
 * command or shortcut code. The command's number is the index into the table and the action list
 * alike, so rows must stand in the order of the enumerators. However an action is triggered, by
 * mouse or through clickShortcut, it ends in the same runner.
 */
#include "CommandSet.h"

#include "ImageList.h"
#include "ProgramStyle.h"
#include "ShortcutMenu.h"
#include "VirtualKeys.h"
#include "WrappingMenuBar.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace quenmark::ui {

CommandSet::CommandSet(std::span<const CommandRow> table, Places places, const Runner& run)
    : QObject(&places.owner), table_(table), actions_(table.size(), nullptr) {
    std::vector<QMenu*> submenus(table.size(), nullptr);
    // A submenu's row must come before the rows placed in it, as its pointer is still null until
    // then.
    const auto menuFor = [&](const CommandParent& parent) -> QMenu& {
        return parent.place == CommandParent::Place::ContextMenu
                   ? places.contextMenu
                   : *submenus[static_cast<std::size_t>(parent.submenu)];
    };
    for (const CommandRow& row : table_) {
        const auto index = static_cast<std::size_t>(row.id);
        const QString name = QLatin1String(commandName(row.id));
        const QString caption = QString::fromUtf8(row.caption);
        // For a button this is the menu item's row, which supplies the picture and the command;
        // the caption stays the button's own.
        const CommandRow& runs = table_[static_cast<std::size_t>(row.runs)];
        if (row.kind == CommandKind::Submenu) {
            auto* menu = new ShortcutMenu(caption, &places.owner);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name + QStringLiteral("Item"));
            menu->setIcon(imageListIcon(row.picture));
            if (row.parent.place == CommandParent::Place::MenuBar)
                places.menuBar.addMenu(menu);
            else
                menuFor(row.parent).addMenu(menu);
            submenus[index] = menu;
            // Leaves the entry in actions_ null, which action() hands out for a submenu.
            continue;
        }
        auto* act = new QAction(caption, &places.owner);
        act->setObjectName(name);
        act->setIcon(imageListIcon(runs.picture));
        // The lambda holds copies of the runner and the command, so the constructor's reference
        // need not outlive the call.
        connect(act, &QAction::triggered, this, [run, command = runs.id] { run(command); });
        if (row.kind == CommandKind::Button) {
            act->setToolTip(caption);
            places.buttonBar.addAction(act);
            if (auto* button = qobject_cast<QToolButton*>(places.buttonBar.widgetForAction(act))) {
                button->setObjectName(name);
                button->setAccessibleName(caption);
                button->setToolTipDuration(kHintHideMs);
            }
        } else {
            // NOTE: the shortcut is only shown; routing clicks it, as registered Qt
            // shortcuts depend on focus and menu-bar visibility.
            if (row.shortcut != 0)
                act->setProperty(kShownShortcut, shortcutText(row.shortcut));
            act->setCheckable(row.kind == CommandKind::CheckItem);
            // Setting the mark emits toggled but not triggered, so the initial state runs no
            // command.
            act->setChecked(row.checked);
            menuFor(row.parent).addAction(act);
        }
        actions_[index] = act;
    }
}

QAction* CommandSet::action(Command command) const {
    return actions_[static_cast<std::size_t>(command)];
}

bool CommandSet::clickShortcut(int shortcutCode) const {
    // Rows without a shortcut hold 0, so a key without a code would otherwise click the first
    // enabled one of them.
    if (shortcutCode == 0)
        return false;
    for (const CommandRow& row : table_) {
        QAction* act = action(row.id);
        // A disabled match does not end the search; a later enabled row with the same code is
        // still clicked.
        if (row.shortcut == shortcutCode && act && act->isEnabled()) {
            act->trigger();
            return true;
        }
    }
    return false;
}

bool CommandSet::hasShortcut(int shortcutCode) const {
    // Disabled items count here, unlike in clickShortcut: KeyRouter claims the key for them too,
    // so that no widget's built-in binding takes it.
    return shortcutCode != 0 && std::ranges::any_of(table_, [shortcutCode](const CommandRow& row) {
               return row.shortcut == shortcutCode;
           });
}

} // namespace quenmark::ui
