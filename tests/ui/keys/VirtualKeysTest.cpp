/*
 * Checks how a Qt key becomes a shortcut number and then text. virtualKey maps the key and its
 * modifiers to a key code, shortcutCode adds the held modifiers as bits above that code, and
 * shortcutText turns the sum back into words. The tests share no state and pass plain numbers, so
 * each function is checked apart from the others.
 */
#include "VirtualKeys.h"

#include <gtest/gtest.h>

namespace quenmark::ui {
namespace {

// Keys that Qt names without saying which physical key it was (offscreen, and keys
// the program sends itself).
TEST(VirtualKeys, QtKeysGiveTheUsLayoutsCodes) {
    const struct {
        // The modifiers can decide the code: Key_5 gives 53 alone but 101 with KeypadModifier. A
        // shifted character gives its key's code, so Key_Exclam gives 49, the same as '1'.
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    } cases[] = {
        {Qt::Key_N, Qt::NoModifier, 78},
        {Qt::Key_N, Qt::ShiftModifier, 78},
        {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 48},
        {Qt::Key_Question, Qt::ShiftModifier, 191},
        {Qt::Key_Plus, Qt::ShiftModifier, 187},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_End, Qt::KeypadModifier, 35},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Space, Qt::AltModifier, 32},
        {Qt::Key_PageUp, Qt::NoModifier, 33},
        {Qt::Key_F10, Qt::NoModifier, 121},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Control, Qt::ControlModifier, 17},
        {0x0422, Qt::NoModifier, 255}, // a Cyrillic letter: Qt does not say where it sits
        {Qt::Key_Eacute, Qt::NoModifier, 255},
        {Qt::Key_VolumeMute, Qt::NoModifier, 255},
    };
    // std::hex prints the failing key in the base Qt's key values are usually written in, such as
    // 0x0422.
    for (const auto& c : cases)
        EXPECT_EQ(virtualKey(c.key, c.modifiers), c.code) << std::hex << c.key;
}

TEST(VirtualKeys, ShortcutCodesAddTheModifiersHeld) {
    EXPECT_EQ(shortcutCode(78, Qt::NoModifier), 78);
    // Ctrl adds 0x4000: 16384 + 83 = 16467.
    EXPECT_EQ(shortcutCode(83, Qt::ControlModifier), 16467);
    EXPECT_EQ(shortcutCode(67, Qt::ControlModifier), 16451);
    EXPECT_EQ(shortcutCode(70, Qt::ControlModifier), 16454);
    EXPECT_EQ(shortcutCode(78, Qt::ShiftModifier), 0x2000 + 78);
    EXPECT_EQ(shortcutCode(70, Qt::AltModifier), 0x8000 + 70);
    // The three bits add up: 0x2000 + 0x4000 + 0x8000 = 0xE000.
    EXPECT_EQ(shortcutCode(83, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier),
              0xE000 + 83);
    EXPECT_EQ(shortcutCode(101, Qt::KeypadModifier), 101) << "the keypad is no modifier";
    EXPECT_EQ(shortcutCode(255, Qt::ControlModifier), 0x40FF);
    EXPECT_EQ(shortcutCode(256, Qt::NoModifier), 0) << "above 255: no shortcut";
    // Without a key the result stays 0, not a bare 0x4000.
    EXPECT_EQ(shortcutCode(0, Qt::ControlModifier), 0);
}

TEST(VirtualKeys, ShortcutTextNamesModifiersThenTheKey) {
    EXPECT_EQ(shortcutText(78), QStringLiteral("N"));
    EXPECT_EQ(shortcutText(16467), QStringLiteral("Ctrl+S"));
    EXPECT_EQ(shortcutText(0x2000 + 78), QStringLiteral("Shift+N"));
    EXPECT_EQ(shortcutText(0x8000 + 70), QStringLiteral("Alt+F"));
    // The names don't follow the bit order: Ctrl (0x4000) comes before Shift (0x2000).
    EXPECT_EQ(shortcutText(0xE000 + 83), QStringLiteral("Ctrl+Shift+Alt+S"));
    EXPECT_EQ(shortcutText(0), QString());
}

} // namespace
} // namespace quenmark::ui
