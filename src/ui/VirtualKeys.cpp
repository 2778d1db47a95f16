/*
 * Turns Qt key codes into the numeric codes the reader works with, and shortcut codes into menu
 * text. Virtual keys come from arithmetic on contiguous ranges first, then from the keypad switch,
 * then from the table. A shortcut code carries such a key in its low byte with modifier values
 * added on top, and the text function takes the same layout apart again.
 */
#include "ui/VirtualKeys.h"

#include <utility>

namespace quenmark::ui {

namespace {

// Keys whose code does not follow from a range. Shifted symbols of a US layout
// map to the key that carries them, as the keyboard reports one key either way.
// clang-format off
constexpr std::pair<int, int> kKeyTable[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},      {Qt::Key_Alt, 18},         {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},        {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},        {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},           {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},        {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},         {Qt::Key_Menu, 93},        {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},  {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},       {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},      {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},      {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},    {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},  {Qt::Key_QuoteDbl, 222},   {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},          {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},    {Qt::Key_ParenLeft, '9'},  {Qt::Key_ParenRight, '0'},
    {Qt::Key_Clear, 12},        {Qt::Key_Help, 47},
};
// clang-format on

// Keypad keys other than digits, when the keypad reports them as such.
int keypadOperator(int qtKey) {
    // The 0 returned for other keys means no match, so the caller goes on to the table.
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

} // namespace

int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt gives a digit the same key on either block, and only the keypad flag tells them apart: 5
    // becomes 53 on the main row and 101 on the keypad.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? 96 : 48) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // This must come before the table, which knows only the main block: there an asterisk is
    // Shift+8 and gives 56, while the keypad's gives 106. Keypad Enter has no entry in the switch
    // and falls through to the table's 13.
    if (keypad)
        if (const int code = keypadOperator(qtKey))
            return code;
    for (const auto& [key, code] : kKeyTable)
        if (key == qtKey)
            return code;
    return kOtherKey;
}

int virtualKey(const QKeyEvent& event) {
    return virtualKey(event.key(), event.modifiers());
}

int shortcutCode(int key, Qt::KeyboardModifiers modifiers) {
    // The key has to fit the low byte, or adding the modifiers below would garble both parts.
    // Modifiers other than Shift, Ctrl and Alt leave the code unchanged.
    if (key > 255 || key <= 0)
        return 0;
    int code = key;
    if (modifiers.testFlag(Qt::ShiftModifier))
        code += kShortcutShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        code += kShortcutCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        code += kShortcutAlt;
    return code;
}

QString shortcutText(int code) {
    if (code == 0)
        return {};
    // Prefixes appear in this fixed order: key 83 with Ctrl and Shift reads "Ctrl+Shift+S".
    QString text;
    if (code & kShortcutCtrl)
        text += QStringLiteral("Ctrl+");
    if (code & kShortcutShift)
        text += QStringLiteral("Shift+");
    if (code & kShortcutAlt)
        text += QStringLiteral("Alt+");
    // The low byte is used directly as a character, which works for letters and digits because
    // their virtual keys equal their character codes.
    return text + QChar(code & 0xFF);
}

} // namespace quenmark::ui
