/*
 * Converts the display font's size between points, the stored signed height and the pixel size Qt
 * draws. FontSizing treats the height as authoritative and remembers points only to return them
 * unchanged while they still convert to it. The free functions keep no state, so a zoom result
 * takes effect only once the caller stores and applies it.
 */
#include "FontSizing.h"

#include "Settings.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

namespace quenmark::ui {

int FontSizing::points(int dpi) const {
    // Rechecked on each call, since another dpi can map the same points to a different height.
    if (givenPoints_ && settings::pointsToHeight(*givenPoints_, dpi) == height_)
        return *givenPoints_;
    return settings::heightToPoints(height_, dpi);
}

void FontSizing::setPoints(int points, int dpi) {
    height_ = settings::pointsToHeight(points, dpi);
    givenPoints_ = points;
}

void FontSizing::setHeight(int height) {
    height_ = height;
    givenPoints_.reset();
}

void applyFontHeight(QFont& font, int height) {
    if (height == 0) {
        const QFont standard = QApplication::font();
        // Qt reports -1 here for a font sized in points.
        if (standard.pixelSize() > 0)
            font.setPixelSize(standard.pixelSize());
        else
            font.setPointSizeF(standard.pointSizeF());
        return;
    }
    // Computed wide: the magnitude of INT_MIN is no int.
    double pixels = height < 0 ? -static_cast<double>(height) : static_cast<double>(height);
    if (height > 0) {
        // A cell height includes the leading above the characters: scale by this face's ratio.
        QFont probe = font;
        // A large probe keeps rounding in the metrics small: if its cell measures 1250, a height
        // of 20 gives 16 pixels.
        probe.setPixelSize(1000);
        const qreal cell = QFontMetricsF(probe).height();
        if (cell > 0)
            pixels = pixels * 1000.0 / cell;
    }
    // Qt rejects pixel sizes of 0 or less, hence the lower bound.
    font.setPixelSize(static_cast<int>(std::clamp(std::round(pixels), 1.0, double(INT_MAX))));
}

int offeredPoints(int shownPoints, const QFont& drawn) {
    return shownPoints > 0 ? shownPoints : std::max(1, QFontInfo(drawn).pointSize());
}

int chosenPoints(const QFont& chosen) {
    return qRound(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : QFontInfo(chosen).pointSizeF());
}

std::optional<int> zoomedPoints(int current, int steps, int largestPixels, int dpi) {
    // Below one point nothing is readable.
    const int largest = std::max(1, settings::heightToPoints(-largestPixels, dpi) - 1);
    // Summed in long long, so extreme steps cannot overflow; 12 with -20 steps gives 1.
    const int points = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(current) + steps, 1, largest));
    // A size given above the largest stays until the user zooms out.
    if (steps > 0 && points <= current)
        return std::nullopt;
    return points;
}

int screenDpi(const QScreen* screen) {
    return screen ? qRound(screen->logicalDotsPerInchY()) : settings::kFallbackDpi;
}

} // namespace quenmark::ui
