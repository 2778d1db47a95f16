// Every font size the program can be given, from the settings file, the font dialog or the
// zoom: the whole book, the commentary, Find and Save finish, and the size given is the size
// kept. A size the layout cannot hold makes Qt loop for ever, so this program runs under a
// CTest time limit: a hang fails there.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "LayoutLimit.h"
#include "Unit1.h"
#include "testing/WindowTest.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QTextDocument>
#include <QWheelEvent>
#include <climits>
#include <gtest/gtest.h>
#include <string>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

class FontSizeTest : public WindowTest {
protected:
    std::unique_ptr<TForm1> showForm(const std::string& size, QSize displaySize) {
        storeSettings("Font Size=" + size + "\nWidth=800\nHeight=600\n");
        auto form = newForm();
        form->show();
        // The display's width decides how many lines the book takes; set it directly.
        form->display().setFixedSize(displaySize);
        QApplication::processEvents();
        return form;
    }

    // Lays out every line, as painting and scrolling to the end would.
    static QSizeF laidOut(const DisplayArea& display) {
        return display.document()->documentLayout()->documentSize();
    }

    static int drawnPixels(const DisplayArea& display) {
        return QFontInfo(display.font()).pixelSize();
    }
};

// 792 is the display of an 800 by 600 window; near one em wide, a line holds a letter or two
// and the book takes the most lines.
const QSize kDisplaySizes[] = {{792, 524}, {300, 300}, {120, 200}, {20, 20}};

TEST_F(FontSizeTest, TheWholeBookIsLaidOutAtEveryGivenSize) {
    for (const char* size : {"16", "100", "300", "400", "500", "2000", "100000", "2147483647",
                             "-2147483648", "-500"}) {
        for (const QSize displaySize : kDisplaySizes) {
            SCOPED_TRACE(std::string(size) + " points, display " +
                         std::to_string(displaySize.width()));
            auto form = showForm(size, displaySize);
            DisplayArea& display = form->display();
            const int largest = display.largestPixelSize(display.font());
            EXPECT_LE(drawnPixels(display), largest);
            form->commands().action(Command::All1)->trigger();
            EXPECT_LT(laidOut(display).height(), kLayoutHeightLimit);
            EXPECT_EQ(form->collectSettings().fontSize, std::stoi(size));
        }
    }
}

TEST_F(FontSizeTest, ASizeTheDisplayCannotDrawIsDrawnAtItsLargestAndKeptAsGiven) {
    auto form = showForm("2147483647", kDisplaySizes[0]);
    DisplayArea& display = form->display();
    const int largest = display.largestPixelSize(display.font());
    // About 170 points for this face and book: far above reading sizes, far below the limit.
    EXPECT_GT(largest, 150);
    EXPECT_EQ(drawnPixels(display), largest);
    EXPECT_EQ(display.displayFont().pixelSize(), INT_MAX);

    // Every command that shows the whole book or the commentary finishes.
    dialogs.saveAnswers.push_back(QString::fromStdString((dir.path() + "/book.txt").toStdString()));
    for (const Command command :
         {Command::All1, Command::TheComment1, Command::Find1, Command::Save1}) {
        form->commands().action(command)->trigger();
        laidOut(display);
    }
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.plainMessages.size(), 1U);

    // The font dialog offers the size given; cancelling it changes nothing.
    form->commands().action(Command::Font1)->trigger();
    ASSERT_EQ(dialogs.fontRequests.size(), 1U);
    EXPECT_EQ(dialogs.fontRequests[0].font.pointSize(), INT_MAX);

    form.reset();
    EXPECT_NE(savedSettings().find("Font Size=2147483647\n"), std::string::npos) << savedSettings();
}

void zoom(TForm1& form, int notches) {
    QWidget* over = form.display().viewport();
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}

TEST_F(FontSizeTest, TheZoomStopsAtTheLargestDrawnSize) {
    auto form = showForm("16", kDisplaySizes[0]);
    DisplayArea& display = form->display();
    const int largest = display.largestPixelSize(display.font());
    zoom(*form, 1000);
    const int top = form->collectSettings().fontSize;
    EXPECT_LE(drawnPixels(display), largest);
    EXPECT_GE(drawnPixels(display), largest - 2);
    // Each step up to there showed: the size drawn is the size given.
    EXPECT_EQ(display.font().pixelSize(), display.displayFont().pixelSize());
    zoom(*form, 1);
    EXPECT_EQ(form->collectSettings().fontSize, top);
    form->commands().action(Command::All1)->trigger();
    EXPECT_LT(laidOut(display).height(), kLayoutHeightLimit);
    zoom(*form, -1);
    EXPECT_EQ(form->collectSettings().fontSize, top - 1);

    // A size given above it stays until the user zooms out, then the zoom goes on from there.
    auto large = showForm("500", kDisplaySizes[0]);
    zoom(*large, 1);
    EXPECT_EQ(large->collectSettings().fontSize, 500);
    zoom(*large, -1);
    EXPECT_EQ(large->collectSettings().fontSize, top);
}

} // namespace
