#include "KeyboardMap.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <xkbcommon/xkbcommon.h>

namespace quenmark::keys {
namespace {

// What is held with the key; NumLock is the lock, AltGr the third level.
enum Held : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4, NumLock = 8, AltGr = 16 };

// X keycodes of a PC keyboard, named by what a US layout types there.
// clang-format off
enum Key : Keycode {
    Esc = 9, Digit1 = 10, Digit2 = 11, Digit3 = 12, Digit5 = 14, Digit0 = 19, MinusKey = 20,
    Tab = 23, Q = 24, W = 25, Z = 29 /* US Y */, I = 31, BracketRight = 35, Enter = 36,
    CtrlLeft = 37, A = 38, S = 39, F = 41, SemicolonKey = 47, QuoteKey = 48, Backquote = 49,
    ShiftLeft = 50, Y = 52 /* US Z */, N = 57, M = 58, CommaKey = 59, PeriodKey = 60,
    SlashKey = 61, AltLeft = 64, Space = 65, F1 = 67, F10 = 76, KeypadStar = 63, Keypad7 = 79,
    Keypad1 = 87, Keypad0 = 90, KeypadPlus = 86, KeypadEnter = 104, Iso102 = 94, Home = 110,
    PageUp = 112, Left = 113, End = 115, PageDown = 117, Mute = 121, MenuKey = 135,
};
// clang-format on

// One keyboard map per layout, as the X server or the compositor would have it.
const KeyboardMap& mapOf(const std::string& layout) {
    static std::map<std::string, std::unique_ptr<KeyboardMap>> maps;
    auto& map = maps[layout];
    if (!map) {
        const auto colon = layout.find(':');
        map = colon == std::string::npos
                  ? KeyboardMap::fromLayouts(layout)
                  : KeyboardMap::fromLayouts(layout.substr(0, colon), layout.substr(colon + 1));
        if (!map)
            throw std::runtime_error("no keyboard data for " + layout + " (package xkb-data)");
    }
    return *map;
}

// The keysym the key gives with these held in this group, as the platform reports it.
Keysym typed(const KeyboardMap& map, Keycode key, unsigned held, int group) {
    xkb_keymap* keymap = map.keymap();
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state(xkb_state_new(keymap),
                                                                 &xkb_state_unref);
    const auto bit = [&](const char* name) {
        return xkb_mod_mask_t{1} << xkb_keymap_mod_get_index(keymap, name);
    };
    xkb_mod_mask_t pressed = 0;
    if (held & Shift)
        pressed |= bit(XKB_MOD_NAME_SHIFT);
    if (held & Ctrl)
        pressed |= bit(XKB_MOD_NAME_CTRL);
    if (held & Alt)
        pressed |= bit(XKB_MOD_NAME_ALT);
    if (held & AltGr)
        pressed |= bit("Mod5");
    const xkb_mod_mask_t locked = (held & NumLock) ? bit(XKB_MOD_NAME_NUM) : 0;
    xkb_state_update_mask(state.get(), pressed, 0, locked, 0, 0,
                          static_cast<xkb_layout_index_t>(group));
    return xkb_state_key_get_one_sym(state.get(), key);
}

TEST(KeyboardMap, PhysicalKeysGiveTheirCodesOnEveryLayout) {
    const struct {
        const char* layout; // "layout" or "layout:variant"; "a,b" has two groups
        int group;
        Keycode key;
        unsigned held;
        int code;
        int withoutMap; // where the keysym alone gives another code (Wayland), else -1
        const char* what;
    } cases[] = {
        // US: letters, the number row with and without Shift, the keys around them.
        {"us", 0, N, None, 'N', -1, "N"},
        {"us", 0, N, Shift, 'N', -1, "Shift+N is N"},
        {"us", 0, S, Ctrl, 'S', -1, "Ctrl+S"},
        {"us", 0, F, Alt, 'F', -1, "Alt+F"},
        {"us", 0, Digit2, None, '2', -1, "2"},
        {"us", 0, Digit2, Shift, '2', -1, "Shift+2 types @, on the 2 key"},
        {"us", 0, Digit0, None, '0', -1, "0"},
        {"us", 0, Digit1, Shift, '1', -1, "Shift+1 types !, on the 1 key"},
        {"us", 0, MinusKey, Shift, 189, -1, "_ on the minus key"},
        {"us", 0, SlashKey, Shift, 191, -1, "? on the slash key"},
        {"us", 0, CommaKey, None, 188, -1, "comma"},
        {"us", 0, Iso102, None, 226, -1, "the extra key beside left Shift"},
        // The keypad: digits with Num Lock, moving keys without; its operators either way.
        {"us", 0, Keypad0, NumLock, 96, -1, "keypad 0"},
        {"us", 0, Keypad7, NumLock, 103, -1, "keypad 7"},
        {"us", 0, Keypad1, None, 35, -1, "keypad 1 without Num Lock is End"},
        {"us", 0, Keypad1, NumLock | Shift, 35, -1, "Shift undoes Num Lock"},
        {"us", 0, KeypadStar, NumLock, 106, -1, "keypad *"},
        {"us", 0, KeypadPlus, None, 107, -1, "keypad +"},
        {"us", 0, KeypadEnter, None, 13, -1, "keypad Enter"},
        // Keys named by their function, and one that has no code of its own.
        {"us", 0, Enter, None, 13, -1, "Enter"},
        {"us", 0, Space, Shift, 32, -1, "Space"},
        {"us", 0, PageUp, None, 33, -1, "Page Up"},
        {"us", 0, PageDown, None, 34, -1, "Page Down"},
        {"us", 0, End, None, 35, -1, "End"},
        {"us", 0, Home, None, 36, -1, "Home"},
        {"us", 0, Left, None, 37, -1, "Left"},
        {"us", 0, F1, None, 112, -1, "F1"},
        {"us", 0, F10, None, 121, -1, "F10"},
        {"us", 0, Esc, None, 27, -1, "Esc"},
        {"us", 0, Tab, Shift, 9, -1, "Shift+Tab is Tab"},
        {"us", 0, ShiftLeft, None, 16, -1, "Shift alone"},
        {"us", 0, CtrlLeft, None, 17, -1, "Ctrl alone"},
        {"us", 0, AltLeft, None, 18, -1, "Alt alone"},
        {"us", 0, MenuKey, None, 93, -1, "the menu key"},
        {"us", 0, Mute, None, 255, -1, "a media key is another key"},
        // French AZERTY: digits need Shift, letters sit elsewhere.
        {"fr", 0, N, None, 'N', -1, "N"},
        {"fr", 0, Digit2, None, '2', -1, "the 2 key types \xc3\xa9"},
        {"fr", 0, Digit0, None, '0', -1, "the 0 key types \xc3\xa0"},
        {"fr", 0, Digit5, None, '5', -1, "the 5 key types ("},
        {"fr", 0, Digit2, Shift, '2', -1, "Shift+2 types 2"},
        {"fr", 0, Q, None, 'A', -1, "AZERTY's A key"},
        {"fr", 0, A, None, 'Q', -1, "AZERTY's Q key"},
        {"fr", 0, Y, None, 'W', -1, "AZERTY's W key"},
        {"fr", 0, SemicolonKey, Shift, 'M', -1, "AZERTY's M key, shifted"},
        {"fr", 0, M, None, 255, 'M', "the comma key at the US M place is no letter"},
        {"fr", 0, M, Shift, 255, 'M', "nor shifted to ?"},
        {"fr", 0, BracketRight, None, 221, -1, "$ is no digit 4"},
        {"fr", 0, S, Ctrl, 'S', -1, "Ctrl+S"},
        // German QWERTZ.
        {"de", 0, Z, None, 'Z', -1, "QWERTZ's Z key"},
        {"de", 0, Y, Shift, 'Y', -1, "QWERTZ's Y key, shifted"},
        {"de", 0, Q, AltGr, 'Q', -1, "AltGr+Q types @, on the Q key"},
        {"de", 0, SemicolonKey, None, 186, -1, "\xc3\xb6 keeps its US place"},
        {"de", 0, MinusKey, None, 189, -1, "\xc3\x9f keeps its US place"},
        // Czech: accented letters on the number row.
        {"cz", 0, Digit2, None, '2', -1, "the 2 key types \xc4\x9b"},
        {"cz", 0, Digit0, None, '0', -1, "the 0 key types \xc3\xa9"},
        {"cz", 0, Digit5, Shift, '5', -1, "Shift+5 types 5"},
        {"cz", 0, Y, None, 'Y', -1, "Czech Y key"},
        {"cz", 0, N, None, 'N', -1, "N"},
        // Turkish: a Latin layout whose I key types a dotless i.
        {"tr", 0, I, None, 'I', -1, "dotless i"},
        {"tr", 0, QuoteKey, None, 'I', -1, "i"},
        // Layouts without Latin letters: the letter at the US place.
        {"ru", 0, N, None, 'N', -1, "Cyrillic te"},
        {"ru", 0, N, Shift, 'N', -1, "capital te"},
        {"ru", 0, S, Ctrl, 'S', -1, "Ctrl+S"},
        {"ru", 0, F, Alt, 'F', -1, "Alt+F"},
        {"ru", 0, Digit2, None, '2', -1, "2"},
        {"ru", 0, Digit2, Shift, '2', -1, "Shift+2 types \""},
        {"ru", 0, PeriodKey, None, 190, -1, "yu keeps its US place"},
        {"ru", 0, Backquote, None, 192, -1, "yo keeps its US place"},
        {"ua", 0, N, None, 'N', -1, "Ukrainian"},
        {"gr", 0, N, None, 'N', -1, "Greek nu"},
        {"gr", 0, Q, None, 'Q', -1, "the Greek Q key types ;"},
        {"gr", 0, W, None, 'W', -1, "final sigma"},
        {"gr", 0, Digit5, None, '5', -1, "5"},
        {"il", 0, N, None, 'N', -1, "Hebrew mem"},
        {"il", 0, Q, None, 'Q', -1, "the Hebrew Q key types /"},
        {"il", 0, Digit0, None, '0', -1, "0"},
        {"ara", 0, N, None, 'N', -1, "Arabic"},
        {"ara", 0, Digit2, None, '2', -1, "2"},
        // Two groups, as a desktop switches between them.
        {"us,ru", 0, N, None, 'N', -1, "first group"},
        {"us,ru", 1, N, None, 'N', -1, "second group"},
        {"us,ru", 1, S, Ctrl, 'S', -1, "second group, Ctrl+S"},
        {"ru,fr", 1, Q, None, 'A', -1, "AZERTY as second group"},
        {"ru,fr", 1, M, None, 255, 'M', "AZERTY's comma key as second group"},
        // Dvorak: letters where they are typed; a letter place typing no letter.
        {"us:dvorak", 0, SemicolonKey, None, 'S', -1, "Dvorak S"},
        {"us:dvorak", 0, N, None, 'B', -1, "Dvorak B"},
        {"us:dvorak", 0, Q, None, 255, 'Q', "Dvorak's quote key"},
    };
    for (const auto& c : cases) {
        const KeyboardMap& map = mapOf(c.layout);
        const Keysym sym = typed(map, c.key, c.held, c.group);
        const std::string what = std::string(c.layout) + ": " + c.what;
        EXPECT_EQ(virtualKey(c.key, sym, &map, c.group), c.code) << what;
        EXPECT_EQ(virtualKey(c.key, sym, &map), c.code) << what << " (group not given)";
        EXPECT_EQ(virtualKey(c.key, sym, nullptr), c.withoutMap < 0 ? c.code : c.withoutMap)
            << what << " (without a keyboard map)";
    }
}

TEST(KeyboardMap, FindsTheGroupThatGaveTheKeysymOrNone) {
    const KeyboardMap& map = mapOf("us,ru");
    EXPECT_EQ(map.groupOf(N, XKB_KEY_n), 0);
    EXPECT_EQ(map.groupOf(N, XKB_KEY_N), 0);
    EXPECT_EQ(map.groupOf(N, XKB_KEY_Cyrillic_te), 1);
    EXPECT_EQ(map.groupOf(N, XKB_KEY_Cyrillic_TE, 0), 1);
    EXPECT_EQ(map.groupOf(Digit2, XKB_KEY_2, 1), 1) << "the hint decides where both give it";
    EXPECT_EQ(map.groupOf(N, XKB_KEY_Greek_nu), -1) << "a layout that changed since";
    EXPECT_TRUE(map.latinGroup(0));
    EXPECT_FALSE(map.latinGroup(1));
    EXPECT_EQ(map.baseSymbol(Q, 1), XKB_KEY_Cyrillic_shorti);
}

TEST(KeyboardMap, UnknownLayoutGivesNoMap) {
    EXPECT_EQ(KeyboardMap::fromLayouts("no-such-layout"), nullptr);
}

} // namespace
} // namespace quenmark::keys
