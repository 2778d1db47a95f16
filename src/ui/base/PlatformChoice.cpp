#include "PlatformChoice.h"

#include <cstdlib>

namespace quenmark::ui {

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string choosePlatform(const PlatformEnvironment& environment) {
    if (!environment.qpaPlatform.empty() || environment.platformArgument)
        return {};
    const bool wayland =
        !environment.waylandDisplay.empty() || environment.sessionType == "wayland";
    if (!wayland)
        return {};
    // NOTE: a Wayland client can neither place its window nor keep it on top, and
    // learns no position to save; XWayland, where there is one, does all three. Qt
    // takes the next name of the list when the X display cannot be reached.
    return environment.display.empty() ? "wayland" : "xcb;wayland";
}

PlatformEnvironment currentPlatformEnvironment(int argc, const char* const* argv) {
    PlatformEnvironment environment;
    environment.qpaPlatform = environmentValue("QT_QPA_PLATFORM");
    environment.display = environmentValue("DISPLAY");
    environment.waylandDisplay = environmentValue("WAYLAND_DISPLAY");
    environment.sessionType = environmentValue("XDG_SESSION_TYPE");
    // Qt takes "-platform NAME" and "--platform NAME" alike.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-platform" || argument == "--platform")
            environment.platformArgument = true;
    }
    return environment;
}

bool applyPlatformChoice(int argc, const char* const* argv) {
    const std::string platform = choosePlatform(currentPlatformEnvironment(argc, argv));
    return !platform.empty() && ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1) == 0;
}

bool platformKnowsWindowPosition(std::string_view platformName) {
    return !platformName.starts_with("wayland");
}

} // namespace quenmark::ui
