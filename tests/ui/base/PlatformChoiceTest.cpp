/*
 * Checks which Qt platform plugins are picked from the session's environment and the command line,
 * and which platforms can tell a window's position. The tests are tables of plain values, so they
 * need no window system. A failing row is named by its description, last argument or platform
 * name.
 */
#include "PlatformChoice.h"

#include <gtest/gtest.h>
#include <vector>

namespace quenmark::ui {
namespace {

TEST(ChoosePlatform, XWaylandBesideWaylandAndWhatTheUserChoseAlwaysWins) {
    // The environment's fields are, in order, QT_QPA_PLATFORM, whether -platform was given, the X
    // display, the Wayland socket and the session type. An empty result leaves the choice to Qt;
    // in "xcb;wayland" Qt tries xcb first and falls back to wayland.
    const struct {
        const char* what;
        PlatformEnvironment environment;
        const char* chosen;
    } cases[] = {
        {"X11 session", {"", false, ":0", "", "x11"}, ""},
        {"GNOME on Wayland with XWayland",
         {"", false, ":0", "wayland-0", "wayland"},
         "xcb;wayland"},
        {"Wayland socket without session type", {"", false, ":1", "wayland-1", ""}, "xcb;wayland"},
        {"Wayland session type without socket", {"", false, ":0", "", "wayland"}, "xcb;wayland"},
        {"pure Wayland", {"", false, "", "wayland-0", "wayland"}, "wayland"},
        {"compositor started by hand", {"", false, "", "wayland-1", ""}, "wayland"},
        {"QT_QPA_PLATFORM set", {"wayland", false, ":0", "wayland-0", "wayland"}, ""},
        {"QT_QPA_PLATFORM set, pure Wayland", {"offscreen", false, "", "wayland-0", ""}, ""},
        {"-platform given", {"", true, ":0", "wayland-0", "wayland"}, ""},
        {"no window system named", {"", false, "", "", "tty"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choosePlatform(c.environment), c.chosen) << c.what;
}

TEST(CurrentPlatformEnvironment, OnlyQtsOwnPlatformOptionWithItsValueCounts) {
    const struct {
        // Laid out like argv, with the program's name first. In the last row "-platform" stands in
        // that place and so does not count as an option.
        std::vector<const char*> arguments;
        bool platformArgument;
    } cases[] = {
        {{"quenmark"}, false},
        {{"quenmark", "-platform", "wayland"}, true},
        {{"quenmark", "--platform", "xcb"}, true},
        {{"quenmark", "-platformtheme", "gtk3"}, false},
        {{"quenmark", "-platform"}, false}, // no value: Qt ignores it
        {{"-platform", "xcb"}, false},      // the program's own name
    };
    for (const auto& c : cases) {
        const auto environment =
            currentPlatformEnvironment(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(environment.platformArgument, c.platformArgument) << c.arguments.back();
    }
}

TEST(PlatformKnowsWindowPosition, AllButWayland) {
    for (const char* name : {"xcb", "offscreen", "windows", "cocoa"})
        EXPECT_TRUE(platformKnowsWindowPosition(name)) << name;
    // The variant with a suffix must be recognised too, so comparing with "wayland" alone would
    // not do.
    for (const char* name : {"wayland", "wayland-egl"})
        EXPECT_FALSE(platformKnowsWindowPosition(name)) << name;
}

} // namespace
} // namespace quenmark::ui
