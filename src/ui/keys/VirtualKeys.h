#pragma once
// Qt key events as the virtual-key codes and shortcut codes the reader speaks.
#include "VirtualKeyCodes.h"

#include <QKeyEvent>

namespace quenmark::ui {

// From the key Qt names: US-layout symbols map to the key that carries them.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
// From the physical key where the platform says which it was, else from Qt's key.
int virtualKey(const QKeyEvent& event);

// The key plus the modifiers held; 0 when the key code is above 255.
int shortcutCode(int virtualKey, Qt::KeyboardModifiers modifiers);

// Text shown at the right of a menu item: "N", "Ctrl+S".
QString shortcutText(int shortcutCode);

} // namespace quenmark::ui
