#pragma once
// The light rim that keeps the window's pictures legible on dark menus.
#include <QImage>

namespace quenmark::ui {

// The picture over a light rim one pixel wide: dark outlines vanish on a dark menu,
// and on a light one the rim does not show. Premultiplied ARGB32, as pixmaps hold it.
QImage withRim(const QImage& picture);

} // namespace quenmark::ui
