#pragma once
// One table builds the menu bar, the button bar and the shortcuts.
#include "Commands.h"

#include <span>

namespace quenmark::ui {

// In menu order, depth first, one row per command in the order of the command list;
// shortcut search relies on that order.
std::span<const CommandRow> commandTable();

} // namespace quenmark::ui
