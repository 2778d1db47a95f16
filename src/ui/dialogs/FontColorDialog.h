#pragma once
// The font dialog with a colour choice: Qt's font dialog embedded without its own buttons, any
// size typed taken as it stands.
#include "UserDialogs.h"

#include <optional>

class QWidget;

namespace quenmark::ui {

// Shows the dialog modally over parent: the choice on OK, nothing otherwise.
std::optional<FontChoice> askFontAndColor(QWidget* parent, const FontChoice& initial);

} // namespace quenmark::ui
