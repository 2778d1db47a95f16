#pragma once
// The set-up of a test of the main window: a folder of its own with the settings file in
// it, the dialogs answered by a fake, and a way to press keys.
#include "Unit1.h"
#include "testing/FakeDialogs.h"
#include "testing/TempFolder.h"
#include "testing/WindowTesting.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace quenmark::ui::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()) << "no temporary folder"; }

    // A new window on this test's settings file and dialogs.
    std::unique_ptr<TForm1> newForm() {
        return std::make_unique<TForm1>(testOptions(settingsFile, dialogs));
    }

    // A new window as above, shown at this size and active, once the window system has it.
    std::unique_ptr<TForm1> newShownForm(QSize size) {
        auto form = newForm();
        form->resize(size);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Writes the settings file with these lines of the program's section.
    void storeSettings(const std::string& lines) const {
        storeSettingsText("[Quenmark]\n" + lines);
    }

    // Writes the settings file as given, other programs' sections and all.
    void storeSettingsText(const std::string& text) const { std::ofstream(settingsFile) << text; }

    std::string savedSettings() const {
        std::ifstream in(settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    quenmark::testing::TempFolder folder;
    QDir dir{QString::fromStdString(folder.path().string())}; // the same folder, for Qt
    std::filesystem::path settingsFile = folder.path() / "Quenmark.ini";
    FakeDialogs dialogs;
};

} // namespace quenmark::ui::testing
