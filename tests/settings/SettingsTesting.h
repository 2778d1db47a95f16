#pragma once
// What the settings tests share: a readable Settings in failures, the defaults with a change,
// and a folder of the test's own.
#include "Settings.h"
#include "testing/TempFolder.h"

#include <filesystem>
#include <functional>
#include <ostream>

namespace quenmark::settings {

inline void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{color=" << s.color << " fontColor=" << s.fontColor << " fontName=\"" << s.fontName
         << "\" fontSize=" << s.fontSize << " bold=" << s.bold << " toolBar=" << s.toolBar
         << " statusBar=" << s.statusBar << " italic=" << s.italic << " window={" << s.window.left
         << "," << s.window.top << "," << s.window.width << "," << s.window.height
         << "} stayOnTop=" << s.stayOnTop << "}";
}

namespace fs = std::filesystem;
using quenmark::testing::TempFolderTest;

class SettingsFileTest : public TempFolderTest {};

inline Settings changed(const std::function<void(Settings&)>& change) {
    Settings settings;
    change(settings);
    return settings;
}

} // namespace quenmark::settings
