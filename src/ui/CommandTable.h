#pragma once
// One table builds the menu bar, the button bar and the shortcuts.
#include <span>

namespace quenmark::ui {

class TForm1;
using Handler = void (TForm1::*)();

enum class CommandKind {
    Submenu,   // a menu of the bar, or a submenu inside one
    Item,      // a menu item
    CheckItem, // a menu item with a check mark
    Button,    // a picture button of the button bar
};

struct CommandRow {
    const char* name;    // element name, also the Qt object name
    const char* parent;  // "TBToolbar1", a submenu's name, or "Toolbar"
    const char* caption; // menu caption, or a button's hint
    int shortcut;        // shortcut code, 0 for none
    int image;           // index into the image list, -1 for none
    CommandKind kind;
    bool checked;    // initial check mark
    Handler handler; // nullptr for submenus
};

// In menu order, depth first; shortcut search relies on that order.
std::span<const CommandRow> commandTable();

} // namespace quenmark::ui
