#pragma once
// Which physical key a key event came from, read through the window system's own
// keyboard map, so that the reader's codes do not depend on the layout in force.
class QKeyEvent;

namespace quenmark::ui {

// The virtual-key code of the event's physical key; 0 when the platform does not
// say which key it was (offscreen, or an event the program made itself).
int physicalVirtualKey(const QKeyEvent& event);

} // namespace quenmark::ui
