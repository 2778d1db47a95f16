#pragma once
// Qt key events as the virtual-key codes and shortcut codes the reader speaks.
#include "reader/VirtualKeyCodes.h"

#include <QKeyEvent>

namespace quenmark::ui {

int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
int virtualKey(const QKeyEvent& event);

// The key plus the modifiers held; 0 when the key code is above 255.
int shortcutCode(int virtualKey, Qt::KeyboardModifiers modifiers);

// Text shown at the right of a menu item: "N", "Ctrl+S".
QString shortcutText(int shortcutCode);

} // namespace quenmark::ui
