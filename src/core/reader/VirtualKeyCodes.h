#pragma once
// The key codes the reader and its key handler speak: the Windows virtual-key
// numbering, which the three-key verse entry and the shortcut table are written in.

namespace quenmark::reader::vk {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Clear = 12;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int PrintScreen = 44;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Help = 47;
inline constexpr int Digit0 = 48;  // '0'..'9' follow
inline constexpr int LetterA = 65; // 'A'..'Z' follow
inline constexpr int Windows = 91;
inline constexpr int Menu = 93;
inline constexpr int Numpad0 = 96; // keypad 0..9 follow
inline constexpr int NumpadMultiply = 106;
inline constexpr int NumpadAdd = 107;
inline constexpr int NumpadSubtract = 109;
inline constexpr int NumpadDecimal = 110;
inline constexpr int NumpadDivide = 111;
inline constexpr int F1 = 112; // F2..F24 follow
inline constexpr int F10 = F1 + 9;
inline constexpr int NumLock = 144;
inline constexpr int ScrollLock = 145;
// The punctuation keys of a US layout, named by their unshifted symbol.
inline constexpr int Semicolon = 186;
inline constexpr int Equals = 187;
inline constexpr int Comma = 188;
inline constexpr int Minus = 189;
inline constexpr int Period = 190;
inline constexpr int Slash = 191;
inline constexpr int Backquote = 192;
inline constexpr int BracketLeft = 219;
inline constexpr int Backslash = 220;
inline constexpr int BracketRight = 221;
inline constexpr int Quote = 222;
// The extra key beside the left Shift of a European keyboard (< > on many layouts).
inline constexpr int AngleBracket = 226;
// A key without a code of its own; never 0, so it fills a slot of the key buffer.
inline constexpr int Other = 0xFF;

// A shortcut code is a key code plus these for the modifiers held.
inline constexpr int ShortcutShift = 0x2000;
inline constexpr int ShortcutCtrl = 0x4000;
inline constexpr int ShortcutAlt = 0x8000;

} // namespace quenmark::reader::vk
