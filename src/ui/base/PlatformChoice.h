#pragma once
// Which of Qt's window-system plugins the program runs on when the user has not
// chosen one. Plain C++: it runs before Qt is set up.
#include <string>
#include <string_view>

namespace quenmark::ui {

struct PlatformEnvironment {
    std::string qpaPlatform;       // QT_QPA_PLATFORM
    bool platformArgument = false; // Qt's own -platform option on the command line
    std::string display;           // DISPLAY
    std::string waylandDisplay;    // WAYLAND_DISPLAY
    std::string sessionType;       // XDG_SESSION_TYPE
};

// The plugin to ask for, or empty to leave the choice to Qt.
std::string choosePlatform(const PlatformEnvironment& environment);

// The environment of this process and its command line.
PlatformEnvironment currentPlatformEnvironment(int argc, const char* const* argv);

// Sets QT_QPA_PLATFORM from choosePlatform; call before QApplication exists.
// True when it was set, so that it can be taken back once Qt has read it.
bool applyPlatformChoice(int argc, const char* const* argv);

// Whether a client on this plugin can place its window and learn where it is.
bool platformKnowsWindowPosition(std::string_view platformName);

} // namespace quenmark::ui
