#pragma once
// The virtual-key code of a physical key under the keyboard layout in force. The
// number row gives its digits and the keypad its own codes on every layout; a letter
// key gives the letter it types in a layout with Latin letters and the letter at its
// place on a US keyboard in one without; every other key keeps the code of its
// function or of its US place. Plain C++ over xkbcommon: no Qt.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xkb_keymap;

namespace quenmark::keys {

// An X keycode: the Linux evdev code plus 8, on X11 and under Wayland alike.
using Keycode = std::uint32_t;
using Keysym = std::uint32_t;

// One keymap: its groups (the layouts a desktop switches between) and their symbols.
class KeyboardMap {
public:
    // Takes the keymap over; a null keymap gives a map that knows no key.
    explicit KeyboardMap(xkb_keymap* keymap);
    // The map of these layouts ("us", "fr", "us,ru") from the system's keyboard data,
    // null when that data has no such layout.
    static std::unique_ptr<KeyboardMap> fromLayouts(const std::string& layouts,
                                                    const std::string& variants = {});

    xkb_keymap* keymap() const { return keymap_.get(); }
    // The group in which this key gives this keysym: the hinted one if it does, else
    // the first that does; -1 when none does (the layout changed since the map was made).
    int groupOf(Keycode key, Keysym sym, int hint = -1) const;
    // What the key types in this group without a modifier.
    Keysym baseSymbol(Keycode key, int group) const;
    // Most letter keys of this group type Latin letters.
    bool latinGroup(int group) const;

private:
    struct Free {
        void operator()(xkb_keymap* keymap) const;
    };
    std::unique_ptr<xkb_keymap, Free> keymap_;
    std::vector<bool> latin_;
};

// The code of the key with this keycode that gave this keysym (the one the platform
// reports, modifiers applied). With a map that knows the key, letters follow the
// group's own letters; without one, what the keysym says.
int virtualKey(Keycode key, Keysym sym, const KeyboardMap* map, int groupHint = -1);

} // namespace quenmark::keys
