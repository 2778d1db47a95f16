#pragma once
// The window's sixteen pictures, drawn as SVG so they stay sharp at any scale.
#include <QIcon>

namespace quenmark::ui {

inline constexpr int kImageCount = 16;

QIcon imageListIcon(int index); // a null icon for an index outside the list
QIcon programIcon();
// Makes the pictures' SVG files (":/icons/...") readable; once is enough, more do nothing.
void ensurePictureResources();

} // namespace quenmark::ui
