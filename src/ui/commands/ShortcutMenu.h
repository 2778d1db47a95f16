#pragma once
// A menu that shows an item's shortcut in the shortcut column without registering
// it (the key router clicks the items) and without putting it into the item's
// text, which screen readers take as the item's name.
#include <QAction>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace quenmark::ui {

// The action property that holds the shortcut text to show.
inline constexpr char kShownShortcut[] = "quenmarkShownShortcut";

class ShortcutMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        const QString shortcut = action->property(kShownShortcut).toString();
        if (shortcut.isEmpty())
            return;
        option->text += QLatin1Char('\t') + shortcut;
        // NOTE: QMenu sizes its shortcut column from the items' own text and shortcut,
        // so the width is reserved here.
        option->reservedShortcutWidth =
            std::max(option->reservedShortcutWidth, fontMetrics().horizontalAdvance(shortcut));
    }
};

} // namespace quenmark::ui
