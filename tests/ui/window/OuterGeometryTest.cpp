// The main window's outer size bounded by the desktop and the smallest size, and the fit
// once the frame is known, without a window.
#include "OuterGeometry.h"

#include <gtest/gtest.h>
#include <optional>

using quenmark::ui::boundedOuterSize;
using quenmark::ui::OuterGeometry;

TEST(OuterSize, IsBoundedByTheDesktopWithItsFrameAndByTheSmallestSize) {
    struct Case {
        QSize asked;
        QMargins frame; // left, top, right, bottom
        std::optional<QSize> desktop;
        QSize expected;
    };
    const QSize desktop(1920, 1080);
    const Case cases[] = {
        {{800, 600}, {}, desktop, {800, 600}},
        {{800, 600}, {4, 24, 4, 4}, desktop, {800, 600}},
        {{100000, 100000}, {}, desktop, {1920, 1080}},
        {{100000, 100000}, {4, 24, 4, 4}, desktop, {1928, 1108}},
        {{100000, 600}, {4, 24, 4, 4}, desktop, {1928, 600}},
        // Without a desktop only the smallest size holds.
        {{100000, 100000}, {4, 24, 4, 4}, std::nullopt, {100000, 100000}},
        {{10, 10}, {}, std::nullopt, {136, 39}},
        {{10, 10}, {}, desktop, {136, 39}},
        {{-500, 0}, {}, desktop, {136, 39}},
        {{136, 39}, {}, desktop, {136, 39}},
        {{135, 38}, {}, desktop, {136, 39}},
        // A frame larger than the smallest size keeps a pixel of client area.
        {{10, 10}, {200, 10, 200, 10}, desktop, {401, 39}},
        {{10, 10}, {4, 50, 4, 50}, desktop, {136, 101}},
        // A desktop smaller than the smallest size gives way to it.
        {{500, 500}, {}, QSize(100, 20), {136, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.asked.width() << "x" << c.asked.height() << " frame " << c.frame.left()
                     << "," << c.frame.top() << "," << c.frame.right() << "," << c.frame.bottom()
                     << (c.desktop ? "" : " no desktop"));
        EXPECT_EQ(boundedOuterSize(c.asked, c.frame, c.desktop), c.expected);
    }
}

TEST(OuterGeometry, WaitsForTheFrameThenGivesTheClientSizeAndThePlaceAsked) {
    struct Case {
        QPoint pos;
        QSize asked;
        QMargins frame;
        QSize expectedClient;
    };
    const QSize desktop(1920, 1080);
    const Case cases[] = {
        {{30, 40}, {640, 480}, {4, 24, 4, 4}, {632, 452}},
        {{-100, -7}, {640, 480}, {1, 1, 1, 1}, {638, 478}},
        // However large the size asked, the client area is at most the desktop.
        {{0, 0}, {100000, 100000}, {4, 24, 4, 4}, desktop},
        {{0, 0}, {10, 10}, {4, 24, 4, 4}, {128, 11}},
        {{0, 0}, {10, 10}, {200, 10, 200, 10}, {1, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.width() << "x" << c.asked.height());
        OuterGeometry outer;
        EXPECT_FALSE(outer.fitPending());
        outer.ask(c.pos, c.asked);
        EXPECT_TRUE(outer.fitPending());
        EXPECT_EQ(outer.askedPos(), c.pos);
        const auto fit = outer.fit(c.frame, desktop);
        EXPECT_FALSE(outer.fitPending());
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->clientSize, c.expectedClient);
        EXPECT_EQ(fit->pos, c.pos);
    }
}

TEST(OuterGeometry, BeforeTheFrameIsKnownSizesTheWindowAsIfItHadNone) {
    OuterGeometry outer;
    outer.ask({5, 6}, {100000, 20});
    EXPECT_EQ(outer.unframedSize(QSize(1920, 1080)), QSize(1920, 39));
    EXPECT_EQ(outer.unframedSize(std::nullopt), QSize(100000, 39));
    // Asking again starts another wait.
    ASSERT_TRUE(outer.fit({1, 1, 1, 1}, std::nullopt));
    outer.ask({7, 8}, {300, 200});
    EXPECT_TRUE(outer.fitPending());
    EXPECT_EQ(outer.unframedSize(std::nullopt), QSize(300, 200));
}

TEST(OuterGeometry, AFrameStillUnknownEndsTheWaitAndLeavesTheSizeAsItIs) {
    OuterGeometry outer;
    outer.ask({30, 40}, {640, 480});
    EXPECT_FALSE(outer.fit(QMargins(), QSize(1920, 1080)));
    EXPECT_FALSE(outer.fitPending());
    EXPECT_EQ(outer.askedPos(), QPoint(30, 40));
}
