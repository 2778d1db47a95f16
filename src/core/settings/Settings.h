#pragma once

#include "AtomicFile.h"
#include "ColorValue.h"
#include "IniFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quenmark::settings {

// Outer rectangle of the main window in screen pixels.
struct WindowRect {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// What the settings file keeps. A default-constructed Settings is a first run's look: every
// member holds its key's default from the table of keys in Settings.cpp.
struct Settings {
    Settings();
    ColorValue color{}; // display background
    ColorValue fontColor{};
    std::string fontName; // as read: empty means "keep the face", see faceNameToApply
    int fontSize{};       // points
    bool bold{};
    bool toolBar{};
    bool statusBar{};
    bool italic{};
    WindowRect window{};
    bool stayOnTop{};
    friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr std::string_view kSettingsSection = "Quenmark";

// The section's keys as read from a document; any key that is missing or does not convert
// keeps its default.
Settings readSettings(const IniFile& document);
// Writes all keys into the document, replacing their lines and keeping every other line.
void storeSettings(IniFile& document, const Settings& settings);

// Reading never fails: a missing, unreadable or garbled file gives the defaults.
Settings loadSettings(const std::filesystem::path& file) noexcept;

using SettingsWriteError = files::FileWriteError;

// Rewrites the file with the settings, keeping its other lines, through rewriteFile: a failed
// save leaves the old file as it was, and a refused one throws SettingsWriteError ("Unable to
// write to <full path>"); a save that put the file in place but could not confirm it on disk,
// or left out the end past kKeptRestLimit, throws it with that problem.
void saveSettings(const std::filesystem::path& file, const Settings& settings);

// For a save while the program runs, so that a display lost without any exit code running
// loses nothing: rewrites the file as saveSettings does only when it does not hold these
// settings already, and leaves a file whose end a save would cut (see kKeptRestLimit) to the
// save at exit, which can tell the user. True when it wrote.
bool saveSettingsIfChanged(const std::filesystem::path& file, const Settings& settings);

// Font heights in pixels (negative: character height without internal leading) and sizes in
// points, rounded to the nearest, halves away from zero. A dpi of 0 or less counts as
// kFallbackDpi.
inline constexpr int kFallbackDpi = 96;
int pointsToHeight(int points, int dpi);
int heightToPoints(int height, int dpi);

// The face to give the display after reading `read`: an empty name keeps the current face, and
// a name longer than a font face can be is cut to 31 characters (UTF-8, never inside one).
std::string faceNameToApply(std::string_view current, std::string_view read);

} // namespace quenmark::settings
