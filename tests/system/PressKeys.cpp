// Presses physical keys by X keycode, as a person at the keyboard would:
//   quenmark_press_keys KEYS...   each argument a key ("57") or a chord ("64+50"),
//                                 pressed in order and released in reverse.
// Unlike xdotool, it leaves the keyboard group alone, so a layout switched to by a
// key stays in force for the keys after it.
//   quenmark_press_keys --names RULES,MODEL,LAYOUT,VARIANT,OPTIONS
//                                 records the keyboard's names on the root window, where
//                                 a nested compositor reads its keymap from (setxkbmap
//                                 leaves them as they were under Xvfb).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fputs("quenmark_press_keys: no X display with the XTEST extension\n", stderr);
        return 2;
    }
    if (argc == 3 && std::string(argv[1]) == "--names") {
        // The property holds the five names one after another, each ended by a NUL.
        std::string names = argv[2];
        for (char& c : names)
            if (c == ',')
                c = '\0';
        names += '\0';
        XChangeProperty(display, DefaultRootWindow(display),
                        XInternAtom(display, "_XKB_RULES_NAMES", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(names.data()),
                        static_cast<int>(names.size()));
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::vector<unsigned> chord;
        const std::string keys = argv[i];
        for (std::size_t start = 0; start <= keys.size();) {
            const std::size_t end = std::min(keys.find('+', start), keys.size());
            chord.push_back(
                static_cast<unsigned>(std::atoi(keys.substr(start, end - start).c_str())));
            start = end + 1;
        }
        for (const unsigned key : chord)
            XTestFakeKeyEvent(display, key, True, CurrentTime);
        for (auto key = chord.rbegin(); key != chord.rend(); ++key)
            XTestFakeKeyEvent(display, *key, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
