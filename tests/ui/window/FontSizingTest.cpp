// The display font's size in points and pixel heights, and the zoom's steps, without a window.
#include "FontSizing.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QWidget>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using quenmark::ui::applyFontHeight;
using quenmark::ui::chosenPoints;
using quenmark::ui::FontSizing;
using quenmark::ui::offeredPoints;
using quenmark::ui::zoomedPoints;

// Each row sets a size in points or as a height, then reads both back. Points become a height as
// points times dpi over 72, rounded and negated: 12 at 96 dpi gives -16, and -5 gives 6.67, so 7.
// Reading works the other way, so -16 at 120 dpi is 9.6, so 10.
TEST(FontSizing, KeepsTheHeightAndReadsBackTheSizeGivenWhileItStillMapsOntoIt) {
    struct Case {
        std::optional<int> points; // given in points at setDpi, else the height given
        int height;
        int setDpi;
        int readDpi;
        int expectedHeight;
        int expectedPoints;
    };
    const Case cases[] = {
        {12, 0, 96, 96, -16, 12},
        {12, 0, 120, 120, -20, 12},
        {9, 0, 96, 96, -12, 9},
        {0, 0, 96, 96, 0, 0},
        // A negative size is a cell height.
        {-5, 0, 96, 96, 7, -5},
        // Read at another resolution, the height decides.
        {12, 0, 96, 120, -16, 10},
        // Past the heights an int holds, the size given stays as given.
        {INT_MAX, 0, 96, 96, INT_MIN, INT_MAX},
        {INT_MAX - 7, 0, 96, 144, INT_MIN, INT_MAX - 7},
        {std::nullopt, -16, 0, 96, -16, 12},
        {std::nullopt, 16, 0, 96, 16, -12},
        {std::nullopt, INT_MIN, 0, 96, INT_MIN, 1610612736},
        {std::nullopt, 0, 0, 96, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "points " << c.points.value_or(-1) << " height "
                                        << c.height << " read at " << c.readDpi);
        FontSizing sizing;
        // Points given are remembered beside the height and win while they still map onto it:
        // INT_MAX - 7 set at 96 dpi and read at 144 comes back unchanged, as both resolutions end
        // at INT_MIN. After setHeight the size is worked out instead, INT_MIN giving 2147483648 *
        // 72 / 96 = 1610612736.
        if (c.points)
            sizing.setPoints(*c.points, c.setDpi);
        else
            sizing.setHeight(c.height);
        EXPECT_EQ(sizing.height(), c.expectedHeight);
        EXPECT_EQ(sizing.points(c.readDpi), c.expectedPoints);
    }
}

TEST(FontSizing, AHeightGivenForgetsTheSizeGivenBefore) {
    FontSizing sizing;
    // INT_MAX points already put the height at INT_MIN, so the next call leaves the height as it
    // was. Only when the remembered points are dropped does the calculated size come back instead
    // of INT_MAX.
    sizing.setPoints(INT_MAX, 96);
    sizing.setHeight(INT_MIN);
    EXPECT_EQ(sizing.points(96), 1610612736);
}

TEST(FontHeight, GivesTheFontThePixelSizeOfACharacterHeightOrACellHeight) {
    const QFont face;
    for (const int height : {-1, -16, -37, -400}) {
        SCOPED_TRACE(height);
        QFont font = face;
        applyFontHeight(font, height);
        EXPECT_EQ(font.pixelSize(), -height);
    }
    // The font's own metrics say how tall a cell is.
    for (const int height : {12, 16, 40, 300}) {
        SCOPED_TRACE(height);
        QFont font = face;
        applyFontHeight(font, height);
        EXPECT_LT(font.pixelSize(), height);
        // The slack grows with the height, from 1.12 at 12 to 4 at 300, since a whole pixel size
        // cannot hit every cell height exactly.
        EXPECT_NEAR(QFontMetricsF(font).height(), height, 1.0 + height / 100.0);
    }
}

TEST(FontHeight, StaysWithinThePixelSizesAFontTakes) {
    QFont font;
    // Negating INT_MIN would overflow an int, so the size stops at INT_MAX. At the other end a
    // cell of 1 must still give 1, because QFont refuses a pixel size of zero or less.
    applyFontHeight(font, INT_MIN);
    EXPECT_EQ(font.pixelSize(), INT_MAX);
    applyFontHeight(font, 1);
    EXPECT_EQ(font.pixelSize(), 1);
    applyFontHeight(font, INT_MAX);
    EXPECT_GT(font.pixelSize(), INT_MAX / 2);
}

TEST(FontHeight, NoHeightTakesTheApplicationsSizeInItsOwnUnit) {
    const QFont standard = QApplication::font();
    // The application font is shared by the whole process; the destructor puts it back however the
    // test ends, so later tests see the usual one.
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{standard};

    QFont inPoints = standard;
    inPoints.setPointSizeF(13.5);
    QApplication::setFont(inPoints);
    QFont font;
    // Starting from a pixel size shows that it is replaced: a QFont holds its size in one unit,
    // and pixelSize() gives -1 once the size is in points.
    font.setPixelSize(50);
    applyFontHeight(font, 0);
    EXPECT_EQ(font.pixelSize(), -1);
    EXPECT_EQ(font.pointSizeF(), 13.5);

    QFont inPixels = standard;
    inPixels.setPixelSize(23);
    QApplication::setFont(inPixels);
    applyFontHeight(font, 0);
    EXPECT_EQ(font.pixelSize(), 23);
}

TEST(FontDialogSize, OffersTheSizeShownOrElseTheSizeDrawn) {
    QFont drawn;
    drawn.setPixelSize(32);
    const int drawnPoints = QFontInfo(drawn).pointSize();
    ASSERT_GT(drawnPoints, 1);
    EXPECT_EQ(offeredPoints(12, drawn), 12);
    EXPECT_EQ(offeredPoints(INT_MAX, drawn), INT_MAX);
    EXPECT_EQ(offeredPoints(0, drawn), drawnPoints);
    EXPECT_EQ(offeredPoints(-7, drawn), drawnPoints);
}

TEST(FontDialogSize, TakesTheChosenSizeInWholePoints) {
    struct Case {
        double points;
        int expected;
    };
    for (const Case c :
         {Case{12.0, 12}, Case{12.4, 12}, Case{12.5, 13}, Case{1.0, 1}, Case{999.6, 1000}}) {
        SCOPED_TRACE(c.points);
        QFont chosen;
        chosen.setPointSizeF(c.points);
        EXPECT_EQ(chosenPoints(chosen), c.expected);
    }
    // A font given in pixels has its size in points only once resolved.
    QFont inPixels;
    // The font's own pointSizeF() is -1 here, so the size must come through QFontInfo; the last
    // check rules out that the -1, or a floor of 1, slipped through.
    inPixels.setPixelSize(40);
    EXPECT_EQ(chosenPoints(inPixels), std::lround(QFontInfo(inPixels).pointSizeF()));
    EXPECT_GT(chosenPoints(inPixels), 1);
}

TEST(Zoom, StepsFromOnePointUpToBelowTheLargestDrawnSize) {
    struct Case {
        int current;
        int steps;
        int largestPixels;
        int dpi;
        std::optional<int> expected;
    };
    // 1000 pixels at 96 dpi are 750 points: the largest step is 749.
    const Case cases[] = {
        {12, 1, 1000, 96, 13},
        {12, -1, 1000, 96, 11},
        {12, 0, 1000, 96, 12},
        {12, 5, 1000, 96, 17},
        {748, 5, 1000, 96, 749},
        {749, 1, 1000, 96, std::nullopt},
        // A size given above the largest stays on a step up, and comes down on a step down.
        {900, 1, 1000, 96, std::nullopt},
        {900, -1, 1000, 96, 749},
        {900, 0, 1000, 96, 749},
        {1, -1, 1000, 96, 1},
        {1, INT_MIN, 1000, 96, 1},
        {INT_MAX, INT_MAX, 1000, 96, std::nullopt},
        {INT_MAX, -1, 1000, 96, 749},
        {-3, 1, 1000, 96, 1},
        // 1000 pixels at 144 dpi are 500 points.
        {600, -1, 1000, 144, 499},
        // Nothing drawable: one point.
        {5, 1, 0, 96, std::nullopt},
        {5, -1, 0, 96, 1},
        {5, 0, 1, 96, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " by " << c.steps << " below "
                                        << c.largestPixels << " px at " << c.dpi);
        // A step up from the largest size or beyond gives no value; other results are held between
        // 1 and the largest. So 748 + 5 stops at 749, -3 + 1 rises to 1, and INT_MAX + INT_MAX
        // must not wrap round.
        EXPECT_EQ(zoomedPoints(c.current, c.steps, c.largestPixels, c.dpi), c.expected);
    }
}

TEST(ScreenDpi, IsTheResolutionWidgetsOnTheScreenPaintInAndTheFallbackWithoutOne) {
    const QWidget widget;
    EXPECT_EQ(quenmark::ui::screenDpi(widget.screen()), widget.logicalDpiY());
    EXPECT_EQ(quenmark::ui::screenDpi(nullptr), 96);
}
