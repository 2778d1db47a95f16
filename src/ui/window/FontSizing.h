#pragma once
// The display font's size: points as the user speaks them, the pixel height the settings file
// keeps, and the font's pixel size drawn for that height.
#include <QFont>
#include <optional>

class QScreen;

namespace quenmark::ui {

// The height is negative for a character height, positive for a cell height, 0 for the font's
// default size.
class FontSizing {
public:
    int height() const { return height_; }
    // The size given last, while it still maps onto the height: beyond the pixel heights an
    // int holds, the height would read back as another size.
    int points(int dpi) const;
    void setPoints(int points, int dpi);
    void setHeight(int height);

private:
    int height_ = 0;
    std::optional<int> givenPoints_;
};

// The font's pixel size for such a height, in its own face; 0 takes the application's size.
void applyFontHeight(QFont& font, int height);

// The size the font dialog offers: the size shown, or for a default or cell height, which has
// no size of its own, the size `drawn` is drawn in (one point at least).
int offeredPoints(int shownPoints, const QFont& drawn);
// The whole points of a font the dialog chose, also when it was given in pixels.
int chosenPoints(const QFont& chosen);

// The size `steps` points from `current`, from one point up to the largest size below
// `largestPixels` (the largest the display draws in this face), so that every step shows;
// none when a step up would not grow a size given above that.
std::optional<int> zoomedPoints(int current, int steps, int largestPixels, int dpi);

// The screen's logical dots per inch; without a screen, the settings file's fallback.
int screenDpi(const QScreen* screen);

} // namespace quenmark::ui
