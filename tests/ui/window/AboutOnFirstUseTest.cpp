// Help > About with the box the window builds itself, on first use.
#include "BuildSettings.h"
#include "CommandSet.h"
#include "Unit1.h"
#include "Unit2.h"
#include "testing/DialogAnswerer.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

class AboutOnFirstUseTest : public WindowTest {
protected:
    // Runs About1 and, once a box is up, clicks its copyright line and its OK button. The box
    // that was shown, or null if none was.
    TAboutBox* showAbout(TForm1& form) {
        TAboutBox* shown = nullptr;
        ui::testing::DialogAnswerer answerer;
        answerer.whenOpen<TAboutBox>([&shown](TAboutBox& box) {
            shown = &box;
            if (auto* copyright = box.findChild<QLabel*>("Copyright"))
                QTest::mouseClick(copyright, Qt::LeftButton);
            if (auto* ok = box.findChild<QPushButton*>("OKButton"))
                ok->click();
            if (box.isVisible()) {
                ADD_FAILURE() << "OK did not close the About box";
                box.done(-1);
            }
        });
        form.commands().action(Command::About1)->trigger();
        return shown;
    }
};

TEST_F(AboutOnFirstUseTest, TheBoxIsBuiltOnceOwnedByTheWindowAndItsLinkWorks) {
    auto form = newForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(form->findChildren<TAboutBox*>().empty()) << "built before it was asked for";

    TAboutBox* first = showAbout(*form);
    ASSERT_NE(first, nullptr) << "no About box was shown";
    EXPECT_EQ(first->parentWidget(), form.get());
    EXPECT_EQ(dialogs.opened, std::vector<QString>{QString::fromUtf8(build::kLinkHalvenor)});

    dialogs.opened.clear();
    EXPECT_EQ(showAbout(*form), first);
    EXPECT_EQ(form->findChildren<TAboutBox*>().size(), 1);
    EXPECT_EQ(dialogs.opened, std::vector<QString>{QString::fromUtf8(build::kLinkHalvenor)});
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace
