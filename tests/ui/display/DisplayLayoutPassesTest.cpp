// How often the display's document changes, and so is laid out, to show a text: once for
// the whole update, however many lines it holds.
#include "BookText.h"
#include "DisplayArea.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <span>
#include <string_view>
#include <vector>

using quenmark::ui::DisplayArea;

namespace {

class DisplayLayoutPassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        display.resize(400, 300);
        display.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    }

    DisplayArea display;
};

TEST_F(DisplayLayoutPassesTest, TheWholeBookIsLaidOutOncePerUpdateAtItsFinalWidth) {
    const std::vector<std::string_view>& book = quenmark::book::wholeBookLines();
    ASSERT_GT(book.size(), 200U);
    for (const auto placement :
         {quenmark::reader::CaretAt::Start, quenmark::reader::CaretAt::End}) {
        SCOPED_TRACE(placement == quenmark::reader::CaretAt::Start ? "start" : "end");
        struct Change {
            int from, added;
            qreal width; // of the text when the layout took the change
        };
        std::vector<Change> changes;
        QTextDocument& document = *display.document();
        const auto counting = QObject::connect(
            &document, &QTextDocument::contentsChange, [&](int from, int, int added) {
                changes.push_back({from, added, document.textWidth()});
            });
        display.showLines(std::span(book.data(), book.size()), {placement});
        QObject::disconnect(counting);
        QCoreApplication::processEvents();

        // One change brings the whole text in; any other only takes the old text out.
        int adding = 0;
        for (const Change& change : changes) {
            if (change.added == 0)
                continue;
            ++adding;
            EXPECT_EQ(change.from, 0);
            EXPECT_GE(change.added, document.characterCount() - 1);
            // Laid out at the width it is shown at, beside the scroll bar: no second pass.
            EXPECT_EQ(change.width, document.textWidth());
        }
        EXPECT_EQ(adding, 1);
        EXPECT_LE(changes.size(), 2U);
        EXPECT_TRUE(display.verticalScrollBar()->isVisible());
    }
}

} // namespace
