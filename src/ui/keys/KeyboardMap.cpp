/*
 * Turns an X keycode and the keysym it gave into one virtual-key code. virtualKey tries the
 * keysym's function first, then the digit row, then the letter the layout gives, and last the US
 * place. For the letter it asks a KeyboardMap, when it has one, which group yields the keysym and
 * reads that group's unmodified symbol. The constructor judges each group once as Latin or not,
 * and later lookups rely on that list for the number of groups too. The table helpers return 0 for
 * no match, so no entry may carry code 0.
 */
#include "KeyboardMap.h"

#include "VirtualKeyCodes.h"

#include <utility>
#include <xkbcommon/xkbcommon.h>

namespace quenmark::keys {

namespace vk = reader::vk;

namespace {

// X keycodes of the typing block, by what a US keyboard has there.
constexpr Keycode kNumberRowFirst = 10; // 1 .. 9, then 0 at 19
constexpr Keycode kNumberRowLast = 19;
// clang-format off
constexpr std::pair<Keycode, int> kUsPlaces[] = {
    {20, vk::Minus}, {21, vk::Equals},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
    {32, 'O'}, {33, 'P'}, {34, vk::BracketLeft}, {35, vk::BracketRight},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {47, vk::Semicolon}, {48, vk::Quote}, {49, vk::Backquote}, {51, vk::Backslash},
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {59, vk::Comma}, {60, vk::Period}, {61, vk::Slash},
    {94, vk::AngleBracket},
};

// Keys whose function, not their place, gives the code: the keypad follows Num Lock,
// and a key given another function by the layout options does what it says.
constexpr std::pair<Keysym, int> kFunctionKeys[] = {
    {XKB_KEY_BackSpace, vk::Backspace},   {XKB_KEY_Tab, vk::Tab},
    {XKB_KEY_ISO_Left_Tab, vk::Tab},      {XKB_KEY_Clear, vk::Clear},
    {XKB_KEY_Return, vk::Enter},          {XKB_KEY_KP_Enter, vk::Enter},
    {XKB_KEY_Pause, vk::Pause},           {XKB_KEY_Scroll_Lock, vk::ScrollLock},
    {XKB_KEY_Escape, vk::Escape},         {XKB_KEY_Delete, vk::Delete},
    {XKB_KEY_Home, vk::Home},             {XKB_KEY_Left, vk::Left},
    {XKB_KEY_Up, vk::Up},                 {XKB_KEY_Right, vk::Right},
    {XKB_KEY_Down, vk::Down},             {XKB_KEY_Prior, vk::PageUp},
    {XKB_KEY_Next, vk::PageDown},         {XKB_KEY_End, vk::End},
    {XKB_KEY_Print, vk::PrintScreen},     {XKB_KEY_Insert, vk::Insert},
    {XKB_KEY_Menu, vk::Menu},             {XKB_KEY_Help, vk::Help},
    {XKB_KEY_Num_Lock, vk::NumLock},      {XKB_KEY_space, vk::Space},
    {XKB_KEY_KP_Space, vk::Space},        {XKB_KEY_KP_Tab, vk::Tab},
    {XKB_KEY_KP_Home, vk::Home},          {XKB_KEY_KP_Left, vk::Left},
    {XKB_KEY_KP_Up, vk::Up},              {XKB_KEY_KP_Right, vk::Right},
    {XKB_KEY_KP_Down, vk::Down},          {XKB_KEY_KP_Prior, vk::PageUp},
    {XKB_KEY_KP_Next, vk::PageDown},      {XKB_KEY_KP_End, vk::End},
    {XKB_KEY_KP_Begin, vk::Clear},        {XKB_KEY_KP_Insert, vk::Insert},
    {XKB_KEY_KP_Delete, vk::Delete},      {XKB_KEY_KP_Multiply, vk::NumpadMultiply},
    {XKB_KEY_KP_Add, vk::NumpadAdd},      {XKB_KEY_KP_Separator, vk::NumpadDecimal},
    {XKB_KEY_KP_Subtract, vk::NumpadSubtract}, {XKB_KEY_KP_Decimal, vk::NumpadDecimal},
    {XKB_KEY_KP_Divide, vk::NumpadDivide},
    {XKB_KEY_Shift_L, vk::Shift},         {XKB_KEY_Shift_R, vk::Shift},
    {XKB_KEY_Control_L, vk::Control},     {XKB_KEY_Control_R, vk::Control},
    {XKB_KEY_Caps_Lock, vk::CapsLock},    {XKB_KEY_Shift_Lock, vk::CapsLock},
    {XKB_KEY_Alt_L, vk::Alt},             {XKB_KEY_Alt_R, vk::Alt},
    {XKB_KEY_ISO_Level3_Shift, vk::Alt},  {XKB_KEY_Meta_L, vk::Windows},
    {XKB_KEY_Meta_R, vk::Windows},        {XKB_KEY_Super_L, vk::Windows},
    {XKB_KEY_Super_R, vk::Windows},
};
// clang-format on

int functionKey(Keysym sym) {
    // Keypad digit keysyms run in sequence, so KP_7 gives Numpad0 + 7. With Num Lock off the same
    // key sends KP_Home or the like and is found in the table below.
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9)
        return vk::Numpad0 + static_cast<int>(sym - XKB_KEY_KP_0);
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F24)
        return vk::F1 + static_cast<int>(sym - XKB_KEY_F1);
    for (const auto& [keysym, code] : kFunctionKeys)
        if (keysym == sym)
            return code;
    return 0;
}

int usPlace(Keycode key) {
    // Keycode 14 gives (14 - 10 + 1) % 10 = 5; the modulo brings 19, the tenth key, round to 0.
    if (key >= kNumberRowFirst && key <= kNumberRowLast)
        return vk::Digit0 + static_cast<int>((key - kNumberRowFirst + 1) % 10);
    for (const auto& [keycode, code] : kUsPlaces)
        if (keycode == key)
            return code;
    return 0;
}

bool isLetterCode(int code) {
    return code >= 'A' && code <= 'Z';
}

// 'A'..'Z' for a Latin letter a..z or A..Z, else 0.
int latinLetter(Keysym sym) {
    // Both cases fold to the capital, so Shift does not alter the code: c is 2 past a and gives
    // 'C'.
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z)
        return static_cast<int>(sym - XKB_KEY_a) + 'A';
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z)
        return static_cast<int>(sym); // the keysyms of ASCII letters are their codes
    return 0;
}

// Beyond ASCII, what a letter key types is a letter (\u0131, \u00f6, \u00df ...); within
// it, anything but a letter is punctuation.
bool typesBeyondAscii(Keysym sym) {
    // A keysym with no character converts to 0 and so does not count as beyond ASCII.
    return xkb_keysym_to_utf32(sym) > 0x7F;
}

constexpr int kLatinMajority = 13; // of the 26 letter keys

} // namespace

void KeyboardMap::Free::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}

KeyboardMap::KeyboardMap(xkb_keymap* keymap) : keymap_(keymap) {
    // latin_ stays empty here, so groupOf finds no group and latinGroup is false for every number.
    if (!keymap_)
        return;
    const xkb_layout_index_t groups = xkb_keymap_num_layouts(keymap);
    for (xkb_layout_index_t group = 0; group < groups; ++group) {
        int latin = 0;
        // Counts letter places, not letters: a French layout has a comma at US M and its M at the
        // semicolon, so it scores 25; a Russian one scores 0.
        for (const auto& [key, code] : kUsPlaces)
            if (isLetterCode(code) && latinLetter(baseSymbol(key, static_cast<int>(group))))
                ++latin;
        // Pushed in group order, since the index in latin_ is the group number.
        latin_.push_back(latin >= kLatinMajority);
    }
}

std::unique_ptr<KeyboardMap> KeyboardMap::fromLayouts(const std::string& layouts,
                                                      const std::string& variants) {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context)
        return nullptr;
    // Null rules, model and options leave those to the library's defaults.
    const xkb_rule_names names{nullptr, nullptr, layouts.c_str(), variants.c_str(), nullptr};
    xkb_keymap* keymap =
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The constructor would accept null and yield an empty map, so failure has to be caught here
    // for the caller to get null.
    if (!keymap)
        return nullptr;
    return std::make_unique<KeyboardMap>(keymap);
}

int KeyboardMap::groupOf(Keycode key, Keysym sym, int hint) const {
    if (!keymap_ || sym == XKB_KEY_NoSymbol)
        return -1;
    // The keysym has modifiers applied, so all levels are searched: on a US layout Shift+1 gives
    // exclam, which is not on level 0 of keycode 10.
    const auto gives = [&](int group) {
        const auto layout = static_cast<xkb_layout_index_t>(group);
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_.get(), key, layout);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count =
                xkb_keymap_key_get_syms_by_level(keymap_.get(), key, layout, level, &syms);
            for (int i = 0; i < count; ++i)
                // Caps Lock may capitalise a symbol that has no capital level of its own.
                if (syms[i] == sym || xkb_keysym_to_upper(syms[i]) == sym)
                    return true;
        }
        return false;
    };
    const int groups = static_cast<int>(latin_.size());
    // Layouts share symbols: with "us,fr", keycode 26 types e in both groups, and only the hint
    // tells that the second is in force.
    if (hint >= 0 && hint < groups && gives(hint))
        return hint;
    for (int group = 0; group < groups; ++group)
        if (gives(group))
            return group;
    return -1;
}

Keysym KeyboardMap::baseSymbol(Keycode key, int group) const {
    const xkb_keysym_t* syms = nullptr;
    // A level may hold no symbol or several; only a single one is taken, so syms[0] is read only
    // when it exists.
    if (keymap_ && group >= 0 &&
        xkb_keymap_key_get_syms_by_level(keymap_.get(), key, static_cast<xkb_layout_index_t>(group),
                                         0, &syms) == 1)
        return syms[0];
    return XKB_KEY_NoSymbol;
}

bool KeyboardMap::latinGroup(int group) const {
    // The lower bound lets a caller pass on the -1 of groupOf.
    return group >= 0 && group < static_cast<int>(latin_.size()) &&
           latin_[static_cast<std::size_t>(group)];
}

int virtualKey(Keycode key, Keysym sym, const KeyboardMap* map, int groupHint) {
    // Function comes before place, so a Caps Lock key set to act as Escape returns Escape.
    if (const int code = functionKey(sym))
        return code;
    const int place = usPlace(key);
    // Digits are settled before the layout is asked: French keycode 10 types an ampersand and
    // still gives Digit0 + 1.
    if (place >= vk::Digit0 && place <= vk::Digit0 + 9)
        return place;
    const int group = map ? map->groupOf(key, sym, groupHint) : -1;
    // A group of 0 or more implies a map, so the pointer is not null there. Otherwise the keysym
    // stands in, with its modifiers still applied.
    const Keysym base = group >= 0 ? map->baseSymbol(key, group) : sym;
    // The typed letter beats the place: French keycode 24 gives 'A' though a US keyboard has Q
    // there.
    if (const int letter = latinLetter(base))
        return letter;
    if (isLetterCode(place)) {
        // A letter key that types no Latin letter: a layout without Latin letters reads
        // it at its US place, and so does one with them when it types another letter.
        const bool latinLayout = group >= 0 && map->latinGroup(group);
        // Russian keycode 24 gives 'Q' and Turkish dotless i at keycode 31 gives 'I', but the
        // French comma at keycode 58 gives Other, not 'M'.
        return !latinLayout || typesBeyondAscii(base) ? place : vk::Other;
    }
    // Punctuation places keep their US code whatever they type; a keycode outside the tables has
    // place 0 and becomes Other.
    return place != 0 ? place : vk::Other;
}

} // namespace quenmark::keys
