/*
 * Turns Qt keys into the reader's virtual-key codes, and codes with modifiers into shortcut
 * numbers and their menu text. A key event is first asked for its physical key; when that gives 0,
 * Qt's key and modifiers are matched against number ranges, then the keypad operators, and last
 * the table. A shortcut number holds the key in its low byte with modifier flags added on top, and
 * shortcutText takes the same number apart again.
 */
#include "VirtualKeys.h"

#include "SystemKeymap.h"

#include <utility>

namespace quenmark::ui {

namespace vk = reader::vk;

namespace {

// Keys whose code does not follow from a range. Shifted symbols of a US layout
// map to the key that carries them, as the keyboard reports one key either way.
// clang-format off
constexpr std::pair<int, int> kKeyTable[] = {
    {Qt::Key_Backspace, vk::Backspace},        {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},                {Qt::Key_Return, vk::Enter},
    {Qt::Key_Enter, vk::Enter},                {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},            {Qt::Key_Alt, vk::Alt},
    {Qt::Key_AltGr, vk::Alt},                  {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::CapsLock},          {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},                {Qt::Key_PageUp, vk::PageUp},
    {Qt::Key_PageDown, vk::PageDown},          {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},                  {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},                      {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},                  {Qt::Key_Print, vk::PrintScreen},
    {Qt::Key_Insert, vk::Insert},              {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Meta, vk::Windows},               {Qt::Key_Menu, vk::Menu},
    {Qt::Key_NumLock, vk::NumLock},            {Qt::Key_ScrollLock, vk::ScrollLock},
    {Qt::Key_Semicolon, vk::Semicolon},        {Qt::Key_Colon, vk::Semicolon},
    {Qt::Key_Equal, vk::Equals},               {Qt::Key_Plus, vk::Equals},
    {Qt::Key_Comma, vk::Comma},                {Qt::Key_Less, vk::Comma},
    {Qt::Key_Minus, vk::Minus},                {Qt::Key_Underscore, vk::Minus},
    {Qt::Key_Period, vk::Period},              {Qt::Key_Greater, vk::Period},
    {Qt::Key_Slash, vk::Slash},                {Qt::Key_Question, vk::Slash},
    {Qt::Key_QuoteLeft, vk::Backquote},        {Qt::Key_AsciiTilde, vk::Backquote},
    {Qt::Key_BracketLeft, vk::BracketLeft},    {Qt::Key_BraceLeft, vk::BracketLeft},
    {Qt::Key_Backslash, vk::Backslash},        {Qt::Key_Bar, vk::Backslash},
    {Qt::Key_BracketRight, vk::BracketRight},  {Qt::Key_BraceRight, vk::BracketRight},
    {Qt::Key_Apostrophe, vk::Quote},           {Qt::Key_QuoteDbl, vk::Quote},
    {Qt::Key_Exclam, vk::Digit0 + 1},          {Qt::Key_At, vk::Digit0 + 2},
    {Qt::Key_NumberSign, vk::Digit0 + 3},      {Qt::Key_Dollar, vk::Digit0 + 4},
    {Qt::Key_Percent, vk::Digit0 + 5},         {Qt::Key_AsciiCircum, vk::Digit0 + 6},
    {Qt::Key_Ampersand, vk::Digit0 + 7},       {Qt::Key_Asterisk, vk::Digit0 + 8},
    {Qt::Key_ParenLeft, vk::Digit0 + 9},       {Qt::Key_ParenRight, vk::Digit0 + 0},
    {Qt::Key_Clear, vk::Clear},                {Qt::Key_Help, vk::Help},
};
// clang-format on

// Keypad keys other than digits, when the keypad reports them as such.
int keypadOperator(int qtKey) {
    // A result of 0 sends the caller on to the table, so the keypad's Enter ends up as vk::Enter.
    // Period and comma share one code because the decimal key types one or the other depending on
    // the layout.
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return vk::NumpadMultiply;
    case Qt::Key_Plus:
        return vk::NumpadAdd;
    case Qt::Key_Minus:
        return vk::NumpadSubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return vk::NumpadDecimal;
    case Qt::Key_Slash:
        return vk::NumpadDivide;
    default:
        return 0;
    }
}

} // namespace

int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt numbers its digits, letters and function keys without gaps, so the offset carries over:
    // Qt::Key_7 gives Digit0 + 7, or Numpad0 + 7 with the keypad flag.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return (keypad ? vk::Numpad0 : vk::Digit0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vk::LetterA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vk::F1 + (qtKey - Qt::Key_F1);
    // This has to come before the table, which takes the same characters for keys of the main
    // block: a keypad * would come out as Digit0 + 8 and a keypad + as vk::Equals.
    if (keypad)
        if (const int code = keypadOperator(qtKey))
            return code;
    for (const auto& [key, code] : kKeyTable)
        if (key == qtKey)
            return code;
    return vk::Other;
}

int virtualKey(const QKeyEvent& event) {
    if (const int code = physicalVirtualKey(event))
        return code;
    // Here the code rests on the character Qt names, so it can change with the keyboard layout.
    return virtualKey(event.key(), event.modifiers());
}

int shortcutCode(int key, Qt::KeyboardModifiers modifiers) {
    // A larger key would run into the modifier flags added below, and shortcutText would cut it to
    // its low byte. Qt's own numbers for keys such as Escape lie far above 255, so pass a
    // virtual-key code, not a Qt key.
    if (key > 255 || key <= 0)
        return 0;
    // A flag is added at most once, so the sum can be tested bit by bit later. Keypad and Meta
    // leave no trace in it.
    int code = key;
    if (modifiers.testFlag(Qt::ShiftModifier))
        code += vk::ShortcutShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        code += vk::ShortcutCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        code += vk::ShortcutAlt;
    return code;
}

QString shortcutText(int code) {
    if (code == 0)
        return {};
    QString text;
    if (code & vk::ShortcutCtrl)
        text += QStringLiteral("Ctrl+");
    if (code & vk::ShortcutShift)
        text += QStringLiteral("Shift+");
    if (code & vk::ShortcutAlt)
        text += QStringLiteral("Alt+");
    // The low byte is shown as the character with that number: 'P' with the Ctrl and Shift flags
    // reads "Ctrl+Shift+P".
    return text + QChar(code & 0xFF);
}

} // namespace quenmark::ui
