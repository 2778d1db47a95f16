// A size typed into the font dialog's size field, through the window to the settings file:
// the size given is kept, the size drawn stays within what the display can lay out.
#include "CommandSet.h"
#include "DisplayArea.h"
#include "QtUserDialogs.h"
#include "Unit1.h"
#include "testing/DialogAnswerer.h"
#include "testing/WindowTest.h"

#include <QAction>
#include <QDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

using namespace quenmark;
using namespace quenmark::ui;

namespace {

// The real font dialog; the rest answered by the fake.
struct RealFontDialog : ui::testing::FakeDialogs {
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override {
        return QtUserDialogs(window).chooseFont(initial);
    }
    QWidget* window = nullptr;
};

class FontSizeFieldTest : public ui::testing::WindowTest {
protected:
    // Types into the size field of the font dialog, once it is up, and confirms it.
    void typeSizeWhenOpen(ui::testing::DialogAnswerer& answerer, const QString& typed) {
        answerer.whenOpen<QDialog>([this, typed](QDialog& dialog) {
            QLineEdit* field = sizeField(dialog);
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok"));
            if (field == nullptr || ok == nullptr) {
                ADD_FAILURE() << "no size field or OK button";
                dialog.reject();
                return;
            }
            field->clear();
            QTest::keyClicks(field, typed);
            fieldText = field->text();
            ok->click();
        });
    }

    // The line edit above the size list: the only one the user types a number into.
    static QLineEdit* sizeField(QDialog& dialog) {
        auto* fonts = dialog.findChild<QFontDialog*>();
        if (fonts == nullptr)
            return nullptr;
        for (auto* edit : fonts->findChildren<QLineEdit*>()) {
            if (edit->validator() != nullptr)
                return edit;
        }
        return nullptr;
    }

    RealFontDialog realDialogs;
    QString fieldText;
};

TEST_F(FontSizeFieldTest, EverySizeTheSettingsFileHoldsCanBeTypedAndIsKept) {
    const struct {
        const char* typed;
        const char* kept;
        const char* shown; // in the field
    } cases[] = {
        {"600", "600", "600"},
        {"100000", "100000", "100000"},
        {"2147483647", "2147483647", "2147483647"},
        // Past what the settings file holds the field takes no more digits.
        {"2147483648", "214748364", "214748364"},
        // No size: the size stays as it was.
        {"0", "16", "0"},
        {"", "16", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        storeSettings("Font Size=16\n");
        auto form = std::make_unique<TForm1>(ui::testing::testOptions(settingsFile, realDialogs));
        realDialogs.window = form.get();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        fieldText.clear();
        {
            ui::testing::DialogAnswerer answerer;
            typeSizeWhenOpen(answerer, QString::fromLatin1(c.typed));
            form->commands().action(Command::Font1)->trigger();
        }
        EXPECT_EQ(fieldText.toStdString(), c.shown);

        DisplayArea& display = form->display();
        EXPECT_EQ(form->collectSettings().fontSize, std::stoi(c.kept));
        EXPECT_LE(QFontInfo(display.font()).pixelSize(), display.largestPixelSize(display.font()));
        form->commands().action(Command::All1)->trigger();
        form.reset();
        EXPECT_NE(savedSettings().find(std::string("Font Size=") + c.kept + "\n"),
                  std::string::npos)
            << savedSettings();
    }
}

} // namespace
