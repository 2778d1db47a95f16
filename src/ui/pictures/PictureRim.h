#pragma once
// How the window's pictures are drawn from their SVG, at run time and at build time alike.
#include <QIcon>
#include <QImage>

namespace quenmark::ui {

// The picture over a light rim one pixel wide: dark outlines vanish on a dark menu,
// and on a light one the rim does not show. Premultiplied ARGB32, as pixmaps hold it.
QImage withRim(const QImage& picture);

// The SVG icon drawn at exactly size device pixels, over the rim if asked.
QImage drawPicture(const QIcon& svg, QSize size, QIcon::Mode mode, QIcon::State state, bool rim);

} // namespace quenmark::ui
