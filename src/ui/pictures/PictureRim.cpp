/*
 * Draws an icon into an image of device pixels and, if asked, lays it over a white, slightly
 * widened copy of its own outline.
 */
#include "PictureRim.h"

#include <QPainter>
#include <algorithm>

namespace quenmark::ui {

QImage withRim(const QImage& picture) {
    const QImage shape = picture.convertToFormat(QImage::Format_ARGB32);
    QImage rim(shape.size(), QImage::Format_ARGB32);
    rim.fill(Qt::transparent);
    const int width = shape.width();
    const int height = shape.height();
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(rim.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The strongest alpha among the pixel and its neighbours, clipped at the edges: a lone
            // pixel of alpha 200 spreads to a 3 by 3 block. The image does not grow, so a shape
            // touching the edge has no rim there.
            int alpha = 0;
            for (int dy = std::max(0, y - 1); dy <= std::min(height - 1, y + 1); ++dy) {
                const auto* in = reinterpret_cast<const QRgb*>(shape.constScanLine(dy));
                for (int dx = std::max(0, x - 1); dx <= std::min(width - 1, x + 1); ++dx)
                    alpha = std::max(alpha, qAlpha(in[dx]));
            }
            out[x] = qRgba(255, 255, 255, alpha);
        }
    }
    QPainter painter(&rim);
    painter.drawImage(0, 0, shape);
    painter.end();
    return rim.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage drawPicture(const QIcon& svg, QSize size, QIcon::Mode mode, QIcon::State state, bool rim) {
    // The ratio 1.0 makes size count device pixels, whatever the screen's scale.
    const QImage picture = svg.pixmap(size, 1.0, mode, state).toImage();
    return rim ? withRim(picture) : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace quenmark::ui
