#pragma once
// What assistive technology sees of the wrapping menu bar: a menu bar whose titles are menu
// items, each holding its menu, as with a native bar.
class QAccessibleInterface;
class QObject;
class QString;

namespace quenmark::ui {

// The accessibility factory for the bar and its titles (QAccessible::installFactory).
QAccessibleInterface* accessibleMenuBarParts(const QString& className, QObject* object);

} // namespace quenmark::ui
