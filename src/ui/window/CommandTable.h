#pragma once
// One table builds the menu bar, the button bar and the shortcuts.
#include "Commands.h"

#include <span>

namespace quenmark::ui {

class TForm1;
// What a command does: one of the window's handlers.
using Handler = void (TForm1::*)();

// In menu order, depth first, one row per command in the order of the command list;
// shortcut search relies on that order.
std::span<const CommandRow> commandTable();

// The window's handler of a command; null for submenus, buttons (they run their item) and check
// items whose check mark is all they do.
Handler handlerOf(Command command);

} // namespace quenmark::ui
