// The window's layout as its widgets' places and its pixels show it, and the small facts
// of its bars: button pictures, the shortcut column, hints, names.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "Unit1.h"
#include "testing/WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

// Measures a shown window of fixed size, partly from the geometry of its named child widgets and
// partly from images grabbed from them. The fixture stores a reading colour first and then makes
// the form, so the pixel checks know which colour to look for. Rows, frame and margin are judged
// in window coordinates, while button pictures and the shortcut column are found as pixels that
// differ from a corner of their own image. Menu items and the status bar are reached through the
// command set and the accessibility interface.
class WindowLayoutTest : public WindowTest {
protected:
    // The settings are stored before the form is made, so that it can start with this colour.
    void SetUp() override {
        WindowTest::SetUp();
        storeSettings("Color=1973308\n"); // 0x001E1C3C: red 0x3C, green 0x1C, blue 0x1E
        form = newShownForm({400, 300});
    }

    // A widget's place in the window's coordinates.
    QRect place(const char* name) const {
        auto* widget = form->findChild<QWidget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        // A missing widget is reported and gives a null rectangle, so the remaining checks still
        // run. Such a rectangle is also empty, which is why the failure has to be recorded here
        // and not left to the caller's isEmpty().
        return widget ? QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size()) : QRect();
    }

    // The pixels inside a rectangle that are not this colour.
    static int otherPixels(const QImage& image, const QRect& area, const QColor& colour) {
        int count = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, so both
        // loops include them.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) == colour ? 0 : 1;
        return count;
    }

    std::unique_ptr<TForm1> form;
};

// Each row's expected place is built from the row above. As bottom() is the last row inside, a bar
// of height 20 at y 0 ends at 19 and the next one must start at 20, hence the + 1.
TEST_F(WindowLayoutTest, RowsAreFlushWithTheClientAreaAndNoEmptyDockTakesAPixel) {
    const QRect window = form->rect();
    const QRect dock = place("TBDock1");
    const QRect menuBar = place("TBToolbar1");
    const QRect buttons = place("Toolbar");
    const QRect client = place("clientArea");
    const QRect panel = place("bg");
    const QRect status = place("StatusBar1");
    EXPECT_EQ(dock, QRect(0, 0, window.width(), dock.height()));
    EXPECT_EQ(menuBar, QRect(0, 0, window.width(), menuBar.height()));
    EXPECT_EQ(buttons, QRect(0, menuBar.bottom() + 1, window.width(), buttons.height()));
    // No + 1 here, because the buttons lie inside the dock and share its last row.
    EXPECT_EQ(buttons.bottom(), dock.bottom());
    EXPECT_EQ(client.top(), dock.bottom() + 1);
    EXPECT_EQ(panel, client) << "the panel fills the client area";
    EXPECT_EQ(status, QRect(0, client.bottom() + 1, window.width(), status.height()));
    EXPECT_EQ(status.bottom(), window.bottom());
    for (const char* name : {"TBDock2", "TBDock3", "TBDock4"})
        EXPECT_TRUE(place(name).isEmpty()) << name << " takes room";
}

TEST_F(WindowLayoutTest, ThePanelsTwoPixelFrameAndItsMarginShowTheReadingColour) {
    // QColor takes red first, whereas the stored number holds red in its lowest byte.
    const QColor reading(0x3C, 0x1C, 0x1E);
    const QRect panel = place("bg");
    const QRect display = place("main");
    EXPECT_EQ(display, panel.adjusted(4, 4, -4, -4)) << "two pixels of frame, two of margin";
    const QImage image = form->grab().toImage();
    // The margin, a ring two pixels wide inside the frame, is the reading colour all round.
    const QRect outer = panel.adjusted(2, 2, -2, -2);
    // The strips are top, bottom, left and right. The last two rows start at bottom() - 1: with
    // bottom() at 99 they are 98 and 99. The corners are counted twice, which doesn't matter when
    // the expected count is zero.
    for (const QRect& strip : {QRect(outer.left(), outer.top(), outer.width(), 2),
                               QRect(outer.left(), outer.bottom() - 1, outer.width(), 2),
                               QRect(outer.left(), outer.top(), 2, outer.height()),
                               QRect(outer.right() - 1, outer.top(), 2, outer.height())})
        EXPECT_EQ(otherPixels(image, strip, reading), 0)
            << strip.x() << "," << strip.y() << " " << strip.width() << "x" << strip.height();
    // The frame itself is drawn in the shades of a sunken panel, darker at the top left.
    for (int ring = 0; ring < 2; ++ring) {
        SCOPED_TRACE(ring);
        // Despite their names, both points lie halfway along the left and right edges, clear of
        // the corners where light and dark shades meet. Ring 0 is the outer pixel of the frame and
        // ring 1 the inner one.
        const QPoint topLeft = panel.topLeft() + QPoint(ring, panel.height() / 2);
        const QPoint bottomRight = panel.bottomRight() - QPoint(ring, panel.height() / 2);
        EXPECT_NE(image.pixelColor(topLeft), reading);
        EXPECT_NE(image.pixelColor(bottomRight), reading);
        EXPECT_LT(image.pixelColor(topLeft).lightness(), image.pixelColor(bottomRight).lightness());
    }
}

TEST_F(WindowLayoutTest, ButtonsDraw16By16PicturesAndKeepTheirHintsTwoAndAHalfSeconds) {
    auto* bar = form->findChild<QToolBar*>("Toolbar");
    ASSERT_NE(bar, nullptr);
    for (const char* name : {"TBItem2", "TBItem1", "TBItem4", "TBItem3", "TBItem5"}) {
        SCOPED_TRACE(name);
        auto* button = bar->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        EXPECT_EQ(button->toolTipDuration(), 2500);
        // The picture's ink: what differs from the button's corner, inside 16 by 16.
        const QImage image = button->grab().toImage();
        // The corner pixel has to be bare button background, since everything that differs from it
        // counts as picture.
        const QColor ground = image.pixelColor(0, 0);
        // Starts as a null rectangle; uniting it with single pixels grows it into the bounding box
        // of the picture.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != ground)
                    ink |= QRect(x, y, 1, 1);
        EXPECT_LE(ink.width(), 16);
        EXPECT_LE(ink.height(), 16);
        // The box must cover at least 144 of the 256 possible pixels. A button with nothing drawn
        // leaves the rectangle null, with an area of 0.
        EXPECT_GE(ink.width() * ink.height(), 12 * 12) << "no picture drawn";
    }
}

TEST_F(WindowLayoutTest, OnlyItemsWithAShortcutShowOneAndTheStatusBarHasAName) {
    struct Case {
        Command item;
        bool shortcut;
    };
    for (const Case& c :
         {Case{Command::Print1, false}, Case{Command::Save1, true}, Case{Command::Exit1, false},
          Case{Command::Selectall1, false}, Case{Command::Copy1, true}}) {
        SCOPED_TRACE(commandName(c.item));
        QAction* action = form->commands().action(c.item);
        auto* menu = qobject_cast<QMenu*>(action->associatedObjects().value(0));
        ASSERT_NE(menu, nullptr);
        // Away from the mouse, so that no item is lit.
        QTest::mouseMove(form->windowHandle(), QPoint(form->width() - 1, form->height() - 1));
        // popup() returns at once, unlike exec(), so the events run next to let the menu appear
        // before it is grabbed.
        menu->popup(form->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        // The shortcut column: the right third of the item's row, short of the menu's frame.
        const QRect row = menu->actionGeometry(action).adjusted(0, 2, -4, -2);
        // For a row 90 wide starting at x 0, right() is 89, so the column runs from 59 to 88.
        const QRect column(row.right() - row.width() / 3, row.top(), row.width() / 3, row.height());
        const QImage image = menu->grab(column).toImage();
        // Needs the column's corner to be free of text, as it is the background that the ink is
        // counted against.
        const QColor ground = image.pixelColor(0, 0);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixelColor(x, y) == ground ? 0 : 1;
        EXPECT_EQ(ink > 0, c.shortcut) << ink;
        // Closed before the next case, so that no earlier menu is still open when another pops up.
        menu->close();
    }
    auto* status = form->findChild<QStatusBar*>("StatusBar1");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(status)->text(QAccessible::Name), "Status bar");
}

} // namespace
