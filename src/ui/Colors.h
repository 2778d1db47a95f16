#pragma once
// Colour values (0x00BBGGRR or 0x80000000 + system colour index) on Qt.
#include "settings/Settings.h"

#include <QColor>
#include <QPalette>

namespace quenmark::ui {

QColor toQColor(settings::ColorValue value, const QPalette& palette);
settings::ColorValue fromQColor(const QColor& color); // always a direct colour

} // namespace quenmark::ui
