#pragma once
// Shared pieces of the tests that build the main window offscreen.
#include "Unit1.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>

namespace quenmark::ui::testing {

// A window with its settings in settingsFile, dialogs answered by the test, and
// the generator left as if seeded with 1.
inline TForm1::Options testOptions(const std::filesystem::path& settingsFile,
                                   UserDialogs& dialogs) {
    TForm1::Options options;
    options.settingsFile = settingsFile;
    options.dialogs = &dialogs;
    options.seedFromClock = false;
    return options;
}

// A key as the window system delivers it: to the focus widget, shortcut override
// first, one timestamp per key for both events.
inline void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {},
                     const QString& text = {}, bool autoRepeat = false) {
    static quint64 timestamp = 0;
    ++timestamp;
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text, autoRepeat);
    override.setTimestamp(timestamp);
    QApplication::sendEvent(target, &override);
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text, autoRepeat);
    down.setTimestamp(timestamp);
    QApplication::sendEvent(target, &down);
}

} // namespace quenmark::ui::testing
