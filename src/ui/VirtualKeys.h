#pragma once
// Qt key events as the virtual-key codes and shortcut codes the reader speaks.
#include <QKeyEvent>

namespace quenmark::ui {

// Shift, Ctrl and Alt as they combine into a shortcut code.
inline constexpr int kShortcutShift = 0x2000;
inline constexpr int kShortcutCtrl = 0x4000;
inline constexpr int kShortcutAlt = 0x8000;

// Code for a key without its own virtual-key code; never 0, so it fills a slot.
inline constexpr int kOtherKey = 0xFF;

int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
int virtualKey(const QKeyEvent& event);

// The key plus the modifiers held; 0 when the key code is above 255.
int shortcutCode(int virtualKey, Qt::KeyboardModifiers modifiers);

// Text shown at the right of a menu item: "N", "Ctrl+S".
QString shortcutText(int shortcutCode);

} // namespace quenmark::ui
