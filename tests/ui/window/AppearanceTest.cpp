// The Options menu driven through the main window, the dialogs answered by a fake.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "QtUserDialogs.h"
#include "Settings.h"
#include "Unit1.h"
#include "testing/DialogAnswerer.h"
#include "testing/ScopedEnv.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QWheelEvent>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace quenmark;
using namespace quenmark::ui;
using quenmark::ui::testing::WindowTest;

namespace {

// Drives the Options menu through a real window: a test stores settings if it needs them, builds
// the window, queues answers in dialogs, triggers commands, and reads the result back from the
// display, the panel or the saved settings. A dialog for which no answer was queued counts as
// cancelled.
class AppearanceTest : public WindowTest {
protected:
    // The settings text has to be stored before newForm() builds the window. With no argument
    // whatever is already stored stays in place, which is how a test opens a second window on what
    // the first one saved.
    std::unique_ptr<TForm1> makeForm(const std::string& storedSettings = {}) {
        if (!storedSettings.empty())
            storeSettings(storedSettings);
        return newForm();
    }

    // The answer to the line prompt is queued first because the prompt is answered inside
    // trigger(). A failed ASSERT here ends this helper, not the test that called it.
    void startFlash(TForm1& form) {
        dialogs.lineAnswers.push_back(std::string("1"));
        form.commands().action(Command::Flash1)->trigger();
        ASSERT_TRUE(form.reader().flashOn());
    }

    // Reads the colour of the frame named "bg" itself, not display().backgroundColor(), so a test
    // can tell whether the panel followed the display. The frame must exist, as the result of
    // findChild is used directly.
    static QColor panelColor(const TForm1& form) {
        return form.findChild<QFrame*>("bg")->palette().color(QPalette::Window);
    }

    // Taken from the application's palette at run time, so the expected colour follows whatever
    // theme the tests run under.
    static QColor systemColor(QPalette::ColorRole role) {
        return QApplication::palette().color(QPalette::Active, role);
    }
};

// Text1 and Background1 must stop flash before their dialog opens, not after it returns; Font1 and
// Default1 must leave it running. The state is therefore sampled twice, at the moment of the
// dialog call and after the command.
TEST_F(AppearanceTest, ColourCommandsEndFlashBeforeTheirDialogAndTheOthersLeaveIt) {
    struct Case {
        Command command;
        const char* dialog; // the call that opens its dialog, if any
        bool endsFlash;
    };
    for (const Case& c :
         {Case{Command::Text1, "chooseColor", true},
          Case{Command::Background1, "chooseColor", true},
          Case{Command::Font1, "chooseFont", false}, Case{Command::Default1, nullptr, false}}) {
        SCOPED_TRACE(commandName(c.command));
        // A new window for each row, so that flash ended by one command cannot influence the next
        // row.
        auto form = makeForm();
        startFlash(*form);
        // A list, not a single flag: comparing it with a one-element vector also proves that the
        // dialog was opened exactly once. For Text1 it must be {false}, for Font1 {true}.
        std::vector<bool> flashAtDialog;
        dialogs.onCall = [&](const char* call) {
            if (c.dialog && std::string(call) == c.dialog)
                flashAtDialog.push_back(form->reader().flashOn());
        };
        form->commands().action(c.command)->trigger(); // every dialog is cancelled
        // The callback refers to form and flashAtDialog, which end with this round of the loop, so
        // it is removed before they go.
        dialogs.onCall = nullptr;
        EXPECT_EQ(form->reader().flashOn(), !c.endsFlash);
        if (c.dialog) {
            EXPECT_EQ(flashAtDialog, std::vector<bool>{!c.endsFlash});
        }
    }
}

TEST_F(AppearanceTest, BackgroundOpensOnTheCurrentColourAndSetsThePanelEvenOnCancel) {
    // The low byte is red: 0x11 + 0x22 * 256 + 0x33 * 65536 = 3351057, which is QColor(0x11, 0x22,
    // 0x33).
    auto form = makeForm("Color=3351057\n"); // 0x00332211
    auto* panel = form->findChild<QFrame*>("bg");
    // The panel is given a wrong colour on purpose. Without this it would already show the stored
    // colour, and the check after the cancelled dialog would pass even if the command never
    // touched the panel.
    QPalette spoilt = panel->palette();
    spoilt.setColor(QPalette::Window, Qt::magenta);
    panel->setPalette(spoilt);

    form->commands().action(Command::Background1)->trigger();
    ASSERT_EQ(dialogs.colorRequests.size(), 1u);
    EXPECT_EQ(dialogs.colorRequests[0], QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(form->display().backgroundColor(), 0x00332211u);
    EXPECT_EQ(panelColor(*form), QColor(0x11, 0x22, 0x33));

    // Now with an answer: the chosen colour must reach both the display and the panel.
    dialogs.colorAnswers.push_back(QColor(10, 20, 30));
    form->commands().action(Command::Background1)->trigger();
    EXPECT_EQ(form->display().backgroundColor(), settings::makeDirectColor(10, 20, 30));
    EXPECT_EQ(panelColor(*form), QColor(10, 20, 30));
}

TEST_F(AppearanceTest, DefaultGivesTheSystemColoursAndDropsOnlyBoldAndItalic) {
    auto form = makeForm("Bold=1\nItalic=1\nFont Size=20\n");
    // Underline and strike-out are put straight on the display's font, on top of the stored bold
    // and italic, so that Default has attributes to remove and attributes to leave alone.
    QFont underlined = form->display().displayFont();
    underlined.setUnderline(true);
    underlined.setStrikeOut(true);
    form->display().setDisplayFont(underlined);
    startFlash(*form);

    form->commands().action(Command::Default1)->trigger();
    const QFont font = form->display().displayFont();
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(form->collectSettings().fontSize, 20);
    EXPECT_EQ(form->display().textColor(), settings::kSystemWindowTextColor);
    EXPECT_EQ(form->display().backgroundColor(), settings::kSystemWindowColor);
    EXPECT_EQ(panelColor(*form), systemColor(QPalette::Base));
    EXPECT_TRUE(form->reader().flashOn());

    // The window is destroyed before the settings are read, so that the text examined is what it
    // leaves behind on closing.
    form.reset();
    const std::string saved = savedSettings();
    // The system values are stored as such, not as the RGB they currently resolve to: as signed
    // 32-bit numbers 0x80000005 is -2147483643 and 0x80000008 is -2147483640. "Font Color=" also
    // contains "Color=", but its different number keeps it from satisfying the first search.
    EXPECT_NE(saved.find("Color=-2147483643\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Font Color=-2147483640\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Bold=0\n"), std::string::npos) << saved;
}

// A system value has to be resolved to a palette colour for the dialog, while the answer is stored
// as a direct colour. Text is asked first and background second, which fixes the indexes into
// colorRequests.
TEST_F(AppearanceTest, AfterDefaultTheColourDialogOpensOnTheSystemValueAndStoresADirectColour) {
    auto form = makeForm();
    form->commands().action(Command::Default1)->trigger();

    dialogs.colorAnswers.push_back(QColor(1, 2, 3));
    form->commands().action(Command::Text1)->trigger();
    dialogs.colorAnswers.push_back(QColor(4, 5, 6));
    form->commands().action(Command::Background1)->trigger();

    ASSERT_EQ(dialogs.colorRequests.size(), 2u);
    EXPECT_EQ(dialogs.colorRequests[0], systemColor(QPalette::Text));
    EXPECT_EQ(dialogs.colorRequests[1], systemColor(QPalette::Base));
    EXPECT_EQ(form->display().textColor(), settings::makeDirectColor(1, 2, 3));
    EXPECT_EQ(form->display().backgroundColor(), settings::makeDirectColor(4, 5, 6));
}

TEST_F(AppearanceTest, FontDialogStartsFromTheDisplayAndAnUntouchedChoiceChangesNothing) {
    // A system text colour must stay one when the user leaves the colour alone.
    auto form = makeForm("Bold=1\nFont Size=20\nFont Color=-2147483640\n");
    form->commands()
        .action(Command::Font1)
        ->trigger(); // cancelled: only look at what the dialog was given
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    // Copied, not referenced, because the second Font1 call below adds to fontRequests and may
    // move its elements.
    const FontChoice offered = dialogs.fontRequests[0];
    EXPECT_EQ(offered.font.pointSize(), 20);
    EXPECT_TRUE(offered.font.bold());
    EXPECT_FALSE(offered.font.italic());
    EXPECT_EQ(offered.color, systemColor(QPalette::Text));

    // Handing back exactly what was offered stands for pressing OK without touching anything.
    dialogs.fontAnswers.push_back(offered);
    form->commands().action(Command::Font1)->trigger();
    const QFont font = form->display().displayFont();
    EXPECT_EQ(font.family(), "Arial") << "the face drawn in its stand-in stays named as it was";
    EXPECT_EQ(form->collectSettings().fontSize, 20);
    EXPECT_TRUE(font.bold());
    // The dialog dealt in a resolved RGB colour, yet the system value must survive, since the
    // colour returned equals the one offered.
    EXPECT_EQ(form->display().textColor(), settings::kSystemWindowTextColor);
}

TEST_F(AppearanceTest, FontDialogChoiceGoesToTheDisplay) {
    auto form = makeForm();
    startFlash(*form);
    struct Case {
        QFont::Weight weight;
        bool bold; // bold is any weight above normal
    };
    // The rows share one window and go bold, not bold, bold, so the middle one also proves that a
    // lighter choice takes bold away again.
    for (const Case& c :
         {Case{QFont::Medium, true}, Case{QFont::Normal, false}, Case{QFont::DemiBold, true}}) {
        SCOPED_TRACE(c.weight);
        QFont chosen(QStringLiteral("Quenmark Test Face"), 30);
        chosen.setWeight(c.weight);
        chosen.setItalic(true);
        chosen.setStrikeOut(true);
        // In Qt a style name can decide the face regardless of weight and italic, so the command
        // must drop it for bold and italic to keep their effect.
        chosen.setStyleName(QStringLiteral("Heavy Oblique"));
        dialogs.fontAnswers.push_back(FontChoice{chosen, QColor(0, 0, 255)});
        form->commands().action(Command::Font1)->trigger();

        const QFont font = form->display().displayFont();
        EXPECT_EQ(font.family(), "Quenmark Test Face");
        EXPECT_EQ(form->collectSettings().fontSize, 30);
        // QFont::bold() is true only for weights above Medium. The Medium row therefore passes
        // only if the command turned the chosen weight into a real bold.
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_TRUE(font.italic());
        EXPECT_TRUE(font.strikeOut());
        EXPECT_FALSE(font.underline());
        EXPECT_TRUE(font.styleName().isEmpty()) << "a style name would outrank a later Default";
        EXPECT_EQ(form->display().textColor(), settings::makeDirectColor(0, 0, 255));
    }
    EXPECT_TRUE(form->reader().flashOn());
}

TEST_F(AppearanceTest, UnderlineFromTheFontDialogIsDrawnAndWrittenBySaveButNotKept) {
    auto form = makeForm();
    FontChoice underlined{form->display().displayFont(), QColor(0, 0, 0)};
    underlined.font.setUnderline(true);
    dialogs.fontAnswers.push_back(underlined);
    form->commands().action(Command::Font1)->trigger();
    EXPECT_TRUE(form->display().displayFont().underline());
    // charFormat() reports the character before the cursor, so the cursor steps past the first one
    // to read the format the document really uses.
    QTextCursor text(form->display().document());
    text.movePosition(QTextCursor::NextCharacter);
    EXPECT_TRUE(text.charFormat().font().underline()) << "the text is not drawn underlined";
    EXPECT_TRUE(form->display().toRtf().contains("\\ul")) << "Save would write none";
    form.reset();
    // Searched without its first letter, so that neither "Underline" nor "underline" slips
    // through.
    EXPECT_EQ(savedSettings().find("nderline"), std::string::npos) << savedSettings();
    EXPECT_FALSE(makeForm()->display().displayFont().underline());
}

TEST_F(AppearanceTest, FontDialogOpensOnTheFaceDrawnWhenTheNamedOneIsMissing) {
    auto form = makeForm("Font Name=Quenmark Missing Face\n");
    // The test means nothing if a font of this name is installed, so that is ruled out first.
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Quenmark Missing Face")));
    form->commands().action(Command::Font1)->trigger();
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    const QString offered = dialogs.fontRequests[0].font.family();
    // QFontInfo gives the family actually used for drawing, where QFont::family() would repeat the
    // requested, missing name.
    EXPECT_EQ(offered, QFontInfo(form->display().font()).family());
    EXPECT_TRUE(QFontDatabase::hasFamily(offered)) << offered.toStdString();
}

TEST_F(AppearanceTest, StayOnTopAndTheBarsToggleTheirCheckMarksAndActAtOnce) {
    auto form = makeForm("Left=40\nTop=50\nWidth=400\nHeight=300\n");
    form->show();
    QApplication::processEvents();
    const QString text = form->display().plainText();
    // Text and position are noted before the toggling because changing window flags with
    // setWindowFlags() makes Qt hide the window until it is shown again. The round trip must leave
    // it visible, in place and with its text.
    const QPoint place = form->pos();

    form->commands().action(Command::Stayontop1)->trigger();
    EXPECT_FALSE(form->commands().action(Command::Stayontop1)->isChecked());
    EXPECT_FALSE(form->staysOnTop());
    form->commands().action(Command::Stayontop1)->trigger();
    EXPECT_TRUE(form->commands().action(Command::Stayontop1)->isChecked());
    EXPECT_TRUE(form->staysOnTop());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->pos(), place);
    EXPECT_EQ(form->display().plainText(), text);

    struct Case {
        Command command;
        QWidget* bar;
    };
    for (const Case& c : {Case{Command::Toolbar1, form->findChild<QToolBar*>("Toolbar")},
                          Case{Command::StatusBar2, form->findChild<QStatusBar*>("StatusBar1")}}) {
        SCOPED_TRACE(commandName(c.command));
        ASSERT_NE(c.bar, nullptr);
        // Measured anew for each bar. Hiding must make the display taller than this, and showing
        // the bar again must give back exactly this height.
        const int shownHeight = form->display().height();
        form->commands().action(c.command)->trigger();
        // Lets the layout react to the hidden bar before the height is read.
        QApplication::processEvents();
        EXPECT_FALSE(form->commands().action(c.command)->isChecked());
        EXPECT_TRUE(c.bar->isHidden());
        EXPECT_GT(form->display().height(), shownHeight) << "the display takes the bar's room";
        form->commands().action(c.command)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(form->commands().action(c.command)->isChecked());
        EXPECT_FALSE(c.bar->isHidden());
        EXPECT_EQ(form->display().height(), shownHeight);
    }
}

TEST(ColourDialogCustomColours, LastForTheRunAndStayOutOfQtsOwnSettingsFile) {
    QTemporaryDir config;
    // The environment variable and the QSettings path both lead to the temporary folder, so that
    // the user's own Qt settings are neither read nor written here.
    const quenmark::testing::ScopedEnv configEnv("XDG_CONFIG_HOME", config.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());

    QWidget window;
    QtUserDialogs real(&window);
    QColorDialog::setCustomColor(3, Qt::darkCyan); // what "Add to Custom Colors" does
    ui::testing::DialogAnswerer answerer;
    // Registered before chooseColor(), which returns only when its dialog is closed. Closing
    // without a choice must give nullopt.
    answerer.whenOpen<QColorDialog>([](QColorDialog& dialog) { dialog.close(); });
    EXPECT_EQ(real.chooseColor(Qt::red), std::nullopt);

    EXPECT_EQ(QColorDialog::customColor(3), QColor(Qt::darkCyan));
    // Qt keeps its own settings under the organisation QtProject, with custom colours under
    // Qt/customColors. The colour must live on in QColorDialog's shared list and yet be absent
    // from that file.
    const QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_FALSE(qt.contains(QStringLiteral("Qt/customColors/3"))) << qt.fileName().toStdString();
}

// The dialog cannot have the missing face in its list and so has to show another one. Accepting it
// untouched must still return the requested name and size.
TEST(FontDialogFace, AFaceTheDialogCannotListComesBackUnlessAnotherIsPicked) {
    QWidget window;
    QtUserDialogs real(&window);
    ui::testing::DialogAnswerer answerer;
    answerer.whenOpen<QDialog>([](QDialog& dialog) { dialog.accept(); });
    const auto choice =
        real.chooseFont({QFont(QStringLiteral("Quenmark Missing Face"), 12), Qt::black});
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->font.family().toStdString(), "Quenmark Missing Face");
    EXPECT_EQ(choice->font.pointSize(), 12);
}

} // namespace

namespace {

// Sends one wheel event to the middle of the widget. Angles are in eighths of a degree, so a usual
// notch of 15 degrees is 120; positive turns away from the user. sendEvent() delivers at once, so
// the effect can be checked right after.
void turnWheel(QWidget& over, int eighths, Qt::KeyboardModifiers modifiers) {
    const QPointF at(over.width() / 2.0, over.height() / 2.0);
    QWheelEvent wheel(at, over.mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&over, &wheel);
}

} // namespace

TEST_F(AppearanceTest, CtrlWheelOverTheDisplayZoomsAPointANotchAndIsSaved) {
    auto form = makeForm("Font Size=12\n");
    DisplayArea& display = form->display();
    form->resize(400, 300);
    const auto size = [&] { return form->collectSettings().fontSize; };
    ASSERT_EQ(size(), 12);
    struct Turn {
        QWidget* over;
        int eighths;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    QWidget* bar = display.verticalScrollBar();
    // The rows build on one another and must stay in this order: from 12, one notch gives 13,
    // three give 16, one back gives 15, and two half notches give 15 and then 16.
    for (const Turn& turn : {Turn{display.viewport(), 120, Qt::ControlModifier, 13},
                             Turn{display.viewport(), 360, Qt::ControlModifier, 16},
                             Turn{display.viewport(), -120, Qt::ControlModifier, 15},
                             // A fine wheel zooms once its parts make a whole notch.
                             Turn{display.viewport(), 60, Qt::ControlModifier, 15},
                             Turn{display.viewport(), 60, Qt::ControlModifier, 16},
                             Turn{bar, -120, Qt::ControlModifier, 15},
                             // Without Ctrl the wheel scrolls and the size stays.
                             Turn{display.viewport(), 120, Qt::NoModifier, 15},
                             Turn{display.viewport(), -120, Qt::ShiftModifier, 15}}) {
        turnWheel(*turn.over, turn.eighths, turn.modifiers);
        EXPECT_EQ(size(), turn.expected) << turn.eighths;
    }
    // Never below one point.
    turnWheel(*display.viewport(), -120 * 40, Qt::ControlModifier);
    // Forty notches down from 15 would end at -25; the size stops at 1.
    EXPECT_EQ(size(), 1);

    // The plain wheel still scrolls a long text.
    turnWheel(*display.viewport(), 120 * 20, Qt::ControlModifier);
    form->show();
    // The whole book gives the scroll bar a range, without which the plain wheel would have
    // nothing to move.
    form->commands().action(Command::All1)->trigger();
    QApplication::processEvents();
    display.verticalScrollBar()->setValue(0);
    turnWheel(*display.viewport(), -120, Qt::NoModifier);
    EXPECT_GT(display.verticalScrollBar()->value(), 0);

    // Twenty notches up from 1 made 21, and the plain wheel left that alone. Closing saves it, and
    // a new window must start with it.
    form.reset();
    EXPECT_EQ(makeForm()->collectSettings().fontSize, 21) << savedSettings();
}
