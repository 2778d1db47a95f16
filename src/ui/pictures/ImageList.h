#pragma once
// The window's pictures, drawn as SVG so they stay sharp at any scale.
#include "PictureNames.h"

#include <QIcon>

namespace quenmark::ui {

QIcon imageListIcon(Picture picture); // a null icon for Picture::None
QIcon programIcon();
// Makes the pictures' SVG files (":/icons/...") readable; once is enough, more do nothing.
void ensurePictureResources();

} // namespace quenmark::ui
