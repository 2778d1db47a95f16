// Presses physical keys by X keycode, as a person at the keyboard would:
//   quenmark_press_keys KEYS...   each argument a key ("57") or a chord ("64+50"),
//                                 pressed in order and released in reverse.
// Unlike xdotool, it leaves the keyboard group alone, so a layout switched to by a
// key stays in force for the keys after it.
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
    for (int i = 1; i < argc; ++i) {
        std::vector<unsigned> chord;
        const std::string keys = argv[i];
        for (std::size_t start = 0; start <= keys.size();) {
            const std::size_t end = std::min(keys.find('+', start), keys.size());
            chord.push_back(static_cast<unsigned>(std::atoi(keys.substr(start, end - start).c_str())));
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
