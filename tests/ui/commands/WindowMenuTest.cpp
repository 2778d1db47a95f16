// The window menu and the menu bar as the mouse, the keyboard, the eye and a screen reader
// meet them.
#include "WindowMenu.h"

#include "CommandSet.h"
#include "Unit1.h"
#include "WrappingMenuBar.h"
#include "testing/WindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

// Paints a selected menu-bar title plain red, as a desktop style with a hover highlight would
// light it; the styles Qt brings light a bar title only while its menu is open.
class LitTitles : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the base style created here.
    LitTitles() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The red fill covers the whole title and leaves its text out, so a lit title is nearly
        // solid red. Everything else goes to Fusion unchanged.
        if (element == CE_MenuBarItem && option->state.testFlag(State_Selected))
            painter->fillRect(option->rect, Qt::red);
        else
            QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Counts exact matches only; a blended or slightly different red adds nothing.
int redPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    return count;
}

// Gives each test a freshly shown form of its own, with helpers that send input the way a user
// would and then let Qt handle the events that follow.
class WindowMenuTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = newShownForm({600, 300});
    }

    WrappingMenuBar& bar() const { return form->menuBarWidget(); }
    // Gives the open menu's object name, such as "Help1", or an empty string when none is open, so
    // that a failed comparison prints something readable.
    QString openMenu() const {
        return bar().openMenu() ? bar().openMenu()->objectName() : QString();
    }

    // A click as the window system delivers it, at a point of this widget.
    void click(QWidget& on, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // The click goes to the form's native window, not straight to the widget, so Qt itself has
        // to find the widget under the point. This works only for widgets inside the form.
        QTest::mouseClick(form->windowHandle(), button, {}, on.mapTo(form.get(), at));
        QApplication::processEvents();
    }
    void key(Qt::Key key) {
        // An open popup takes the keyboard, so keys go there first and otherwise to the form's
        // focused widget.
        QWidget* to = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                        : form->focusWidget();
        QTest::keyClick(to, key);
        QApplication::processEvents();
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(WindowMenuTest, ItsItemsActOnTheWindowAndTheSizeItemFollowsItsState) {
    QMenu& menu = *form->windowMenu().menu();
    QStringList items;
    for (QAction* item : menu.actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // The ampersands mark the mnemonic letters. The lookups by position below depend on this
    // order.
    EXPECT_EQ(items, (QStringList{"Mi&nimize", "Ma&ximize", "&Close", "-", "Show Menu"}));
    QAction* size = menu.actions().at(1);
    QAction* showMenu = menu.actions().last();
    EXPECT_TRUE(showMenu->isChecked()) << "the bar shows at start";

    // One action serves both directions: the first trigger maximizes and turns the text into
    // Restore, the second undoes both.
    size->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(size->text(), "&Restore");
    size->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(size->text(), "Ma&ximize");
    menu.actions().at(0)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->isMinimized());
    form->showNormal();

    // The first click on Show Menu hides the bar, the second brings it back.
    showMenu->trigger();
    EXPECT_TRUE(bar().isHidden());
    // HideMenu is the inverse of Show Menu, and both must follow the bar whichever of them was
    // used.
    EXPECT_TRUE(form->commands().action(Command::HideMenu)->isChecked());
    showMenu->trigger();
    EXPECT_FALSE(bar().isHidden());
    EXPECT_FALSE(form->commands().action(Command::HideMenu)->isChecked());

    // Closing comes last because the checks above need the window.
    menu.actions().at(2)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible()) << "Close closes the window";
}

TEST_F(WindowMenuTest, ARightClickOnEachBarOpensItAndBringsAHiddenMenuBarBack) {
    QMenu& menu = *form->windowMenu().menu();
    auto* buttons = form->findChild<QToolBar*>("Toolbar");
    auto* status = form->findChild<QStatusBar*>("StatusBar1");
    ASSERT_TRUE(buttons && status);
    for (QWidget* on : {static_cast<QWidget*>(bar().title(2)), static_cast<QWidget*>(buttons),
                        static_cast<QWidget*>(status)}) {
        SCOPED_TRACE(on->objectName().toStdString());
        const QPoint at(on->width() - 8, on->height() / 2);
        click(*on, at, Qt::RightButton);
        ASSERT_EQ(QApplication::activePopupWidget(), &menu);
        // The menu's top left corner belongs exactly at the point clicked, in screen coordinates.
        EXPECT_EQ(menu.pos(), on->mapToGlobal(at));
        // Left open, the popup would receive the next bar's click itself.
        menu.close();
    }
    form->commands().action(Command::HideMenu)->trigger();
    ASSERT_TRUE(bar().isHidden());
    // With the menu bar hidden, the status bar still offers the window menu and so a way to bring
    // the bar back.
    click(*status, QPoint(status->width() / 2, status->height() / 2), Qt::RightButton);
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    QAction* showMenu = menu.actions().last();
    EXPECT_FALSE(showMenu->isChecked());
    // A real click at the item's place in the menu, where the test above only triggers the action.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(showMenu).center());
    QApplication::processEvents();
    EXPECT_FALSE(bar().isHidden());
    EXPECT_TRUE(showMenu->isChecked());
}

// The titles' pixels: drawn, lit by the mouse and by the keyboard, and plain otherwise.
TEST_F(WindowMenuTest, TitlesAreDrawnAndLitOnlyUnderTheMouseOrInKeyboardMode) {
    static auto* const lit = new LitTitles; // outlives every window of the run
    // setStyle leaves ownership with the caller, so one style object can serve several titles.
    for (int i = 0; i < bar().count(); ++i)
        bar().title(i)->setStyle(lit);
    MenuTitle& title = *bar().title(1);
    const auto look = [&] { return title.grab().toImage(); };
    const QImage plain = look();
    // The bar's empty area, right of the last title, shows what an undrawn title would.
    const QImage empty = bar()
                             .grab(QRect(bar().width() - title.width() - 2, title.y(),
                                         title.width(), title.height()))
                             .toImage()
                             .convertToFormat(plain.format());
    // Both images have the same size and format on purpose. QImage compares unequal when either
    // differs, and this check would then pass even for an undrawn title.
    EXPECT_NE(plain, empty) << "the title is not drawn";
    EXPECT_EQ(redPixels(plain), 0);
    EXPECT_EQ(bar().highlighted(), -1) << "nothing is lit at start";

    QTest::mouseMove(form->windowHandle(), title.mapTo(form.get(), title.rect().center()));
    QApplication::processEvents();
    // Half the area is enough to tell a lit title from stray pixels: at 40 by 20 pixels, more than
    // 400 of the 800 must be red.
    EXPECT_GT(redPixels(look()), title.width() * title.height() / 2) << "the mouse lights it";
    QTest::mouseMove(form->windowHandle(), form->findChild<QWidget*>("bg")->geometry().center());
    QApplication::processEvents();
    // Once the mouse has left, the title must look as before, pixel for pixel.
    EXPECT_EQ(look(), plain);

    // F10 enters keyboard mode and Right moves the highlight to index 1, the title whose pixels
    // are being compared.
    key(Qt::Key_F10);
    key(Qt::Key_Right);
    ASSERT_EQ(bar().highlighted(), 1);
    EXPECT_GT(redPixels(look()), title.width() * title.height() / 2) << "the keyboard lights it";
    // A click elsewhere ends keyboard mode, and the light with it.
    click(*form->findChild<QWidget*>("main"), QPoint(10, 10));
    EXPECT_FALSE(bar().inKeyboardMode());
    EXPECT_EQ(bar().highlighted(), -1);
    EXPECT_EQ(look(), plain);
}

TEST_F(WindowMenuTest, AMenuOpensLeftAlignedUnderItsTitleAndItsTitleClosesIt) {
    for (int i = 0; i < bar().count(); ++i) {
        MenuTitle& title = *bar().title(i);
        click(title, title.rect().center());
        ASSERT_EQ(bar().openMenu(), title.menu()) << i;
        EXPECT_EQ(title.menu()->geometry().topLeft(), title.mapToGlobal(QPoint(0, title.height())))
            << i;
        // The second click lands on the title while its menu is open. It must only close the menu,
        // not close it and open it again at once.
        click(title, title.rect().center());
        EXPECT_FALSE(title.menu()->isVisible()) << i;
        EXPECT_EQ(bar().openMenu(), nullptr) << i;
    }
}

TEST_F(WindowMenuTest, RightInsideASubmenuStepsToTheNextTitle) {
    struct Case {
        Qt::Key opens;    // the bar's title, by its letter
        int stepsToEntry; // Down (Up when negative) to the item that holds the submenu
        const char* next; // the menu Right opens from inside the submenu
    };
    // Alt with the letter opens the menu. The first case needs no further step to reach the
    // submenu's item, the second needs one Up.
    for (const Case& c : {Case{Qt::Key_O, 0, "Help1"}, Case{Qt::Key_H, -1, "File1"}}) {
        SCOPED_TRACE(c.next);
        QTest::keyClick(form->focusWidget(), c.opens, Qt::AltModifier);
        QApplication::processEvents();
        QMenu* menu = bar().openMenu();
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < std::abs(c.stepsToEntry); ++i)
            key(c.stepsToEntry > 0 ? Qt::Key_Down : Qt::Key_Up);
        // The first Right opens the submenu, which becomes the active popup. The second is pressed
        // inside it and must leave for the next title's menu.
        key(Qt::Key_Right);
        ASSERT_NE(QApplication::activePopupWidget(), menu) << "no submenu opened";
        key(Qt::Key_Right);
        EXPECT_EQ(openMenu(), c.next);
        // Clears away the menu just opened, so that the next case starts from the bar at rest.
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
    }
}

TEST_F(WindowMenuTest, AScreenReaderFindsEachTitleByItsIndexAndPressesIt) {
    QAccessibleInterface* menuBar = QAccessible::queryAccessibleInterface(&bar());
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->childCount(), bar().count());
    for (int i = 0; i < bar().count(); ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* title = menuBar->child(i);
        ASSERT_NE(title, nullptr);
        // Looking up a child and asking for its index must agree, or a screen reader loses its
        // place.
        EXPECT_EQ(menuBar->indexOfChild(title), i);
        EXPECT_EQ(title->object(), bar().title(i));
        QAccessibleInterface* menu = title->child(0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(title->indexOfChild(menu), 0);
        // The bar is the title's parent, not its child, so asking for its index must give -1 and
        // not some valid position.
        EXPECT_EQ(title->indexOfChild(menuBar), -1);
        QAccessibleActionInterface* actions = title->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // Pressing through the accessibility interface must open the same menu as a click.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        EXPECT_EQ(bar().openMenu(), bar().title(i)->menu());
        EXPECT_TRUE(bar().title(i)->menu()->isVisible());
        // Closed again so that the next title is pressed with no menu open.
        bar().title(i)->menu()->close();
        QApplication::processEvents();
    }
}

} // namespace
