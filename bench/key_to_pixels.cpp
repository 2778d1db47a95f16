// Key to pixels from outside: sends keys through XTEST to real windows and times each to the
// first change of the window's pixels on the X server (XDamage). Windows take turns key by
// key, so that both meet the same load. Prints median and p95 per window and key, in ms.
//
//   key_to_pixels [--presses N] [--keys n,a,...] [--all] WINDOW_ID...
//
// --all adds every sample, in the order taken, under the table.
// Each window is focused in turn, left to settle, and then given the keys in order, each
// measured; after every key the driver waits until the window has not changed for
// kQuietMs, so that idle-time layout and repaints do not fall into the next measurement.
// Xlib first: the extension headers build on its types.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <poll.h>
#include <string>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kQuietMs = 250;
constexpr int kTimeoutMs = 3000;

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Watched {
    Window window;
    Damage damage;
};

class Driver {
public:
    explicit Driver(Display* display) : display_(display) {
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error))
            fail("no XDamage on this display");
        int major = 0, minor = 0, opcode = 0;
        if (!XTestQueryExtension(display_, &opcode, &error, &major, &minor))
            fail("no XTEST on this display");
    }

    Watched watch(Window window) {
        return {window, XDamageCreate(display_, window, XDamageReportNonEmpty)};
    }

    void focus(const Watched& watched) {
        XRaiseWindow(display_, watched.window);
        XSetInputFocus(display_, watched.window, RevertToParent, CurrentTime);
        XSync(display_, False);
        waitQuiet(watched);
    }

    // Milliseconds from the key to the first damage of the window; negative if none came.
    double press(const Watched& watched, KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        waitQuiet(watched);
        const double start = nowMs();
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
        const double changed = nextDamage(watched, kTimeoutMs);
        return changed < 0 ? -1 : changed - start;
    }

private:
    [[noreturn]] static void fail(const char* message) {
        std::fprintf(stderr, "key_to_pixels: %s\n", message);
        std::exit(2);
    }

    // The time of the next damage notice for the window, or -1 after timeoutMs.
    double nextDamage(const Watched& watched, int timeoutMs) {
        const double deadline = nowMs() + timeoutMs;
        for (;;) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify) {
                    const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    const double at = nowMs();
                    XDamageSubtract(display_, notice.damage, None, None);
                    XFlush(display_);
                    if (notice.drawable == watched.window)
                        return at;
                }
            }
            const double left = deadline - nowMs();
            if (left <= 0)
                return -1;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left) + 1);
        }
    }

    void waitQuiet(const Watched& watched) {
        XDamageSubtract(display_, watched.damage, None, None);
        XSync(display_, False);
        while (nextDamage(watched, kQuietMs) >= 0) {
        }
    }

    Display* display_;
    int damageEvent_ = 0;
};

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(std::lround(q * static_cast<double>(values.size() - 1)))];
}

} // namespace

int main(int argc, char** argv) {
    int presses = 40;
    std::vector<std::string> keys = {"n", "a"};
    std::vector<Window> windows;
    windows.reserve(static_cast<size_t>(argc));
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else if (std::strcmp(argv[i], "--presses") == 0 && i + 1 < argc) {
            presses = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
            keys.clear();
            std::string list = argv[++i];
            for (size_t start = 0, comma; start <= list.size(); start = comma + 1) {
                comma = list.find(',', start);
                if (comma == std::string::npos)
                    comma = list.size();
                keys.push_back(list.substr(start, comma - start));
            }
        } else {
            windows.push_back(std::strtoul(argv[i], nullptr, 0));
        }
    }
    if (windows.empty()) {
        std::fprintf(stderr, "usage: key_to_pixels [--presses N] [--keys n,a] WINDOW_ID...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "key_to_pixels: cannot open the display\n");
        return 2;
    }
    Driver driver(display);
    std::vector<Watched> watched;
    watched.reserve(windows.size());
    for (Window window : windows)
        watched.push_back(driver.watch(window));

    std::map<std::pair<size_t, std::string>, std::vector<double>> samples;
    std::map<std::pair<size_t, std::string>, int> missed;
    for (int round = 0; round < presses; ++round)
        for (size_t w = 0; w < watched.size(); ++w) {
            driver.focus(watched[w]);
            for (const std::string& key : keys) {
                const double ms = driver.press(watched[w], XStringToKeysym(key.c_str()));
                if (ms < 0)
                    ++missed[{w, key}];
                else
                    samples[{w, key}].push_back(ms);
            }
        }

    std::printf("%-10s %-8s %8s %8s %10s\n", "window", "key", "median", "p95", "over 16.7");
    for (const auto& [which, values] : samples) {
        const long over =
            std::count_if(values.begin(), values.end(), [](double ms) { return ms > kFrameMs; });
        std::printf("0x%-8lx %-8s %8.1f %8.1f %6ld/%zu", windows[which.first], which.second.c_str(),
                    quantile(values, 0.5), quantile(values, 0.95), over, values.size());
        if (missed.count(which))
            std::printf("  (%d without a change)", missed[which]);
        std::printf("\n");
    }
    if (all)
        for (const auto& [which, values] : samples) {
            std::printf("0x%lx %s:", windows[which.first], which.second.c_str());
            for (double ms : values)
                std::printf(" %.1f", ms);
            std::printf("\n");
        }
    XCloseDisplay(display);
    return 0;
}
