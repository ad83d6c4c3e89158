// Key codes of the toolkit. They are the game's own key numbers, so a code read from the
// keyboard can be stored in a key binding as it is. A key that types a character gives its
// ASCII value; the other keys have the codes below.
#pragma once

inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESCAPE = 27;
inline constexpr int KEY_SPACE = 32;
inline constexpr int KEY_MINUS = 45;
inline constexpr int KEY_EQUALS = 61;

inline constexpr int KEY_RCTRL = 0x9d;
inline constexpr int KEY_LEFTARROW = 0xac;
inline constexpr int KEY_UPARROW = 0xad;
inline constexpr int KEY_RIGHTARROW = 0xae;
inline constexpr int KEY_DOWNARROW = 0xaf;
inline constexpr int KEY_RSHIFT = 0xb6;
inline constexpr int KEY_RALT = 0xb8;
inline constexpr int KEY_CAPSLOCK = 0xba;
inline constexpr int KEY_F1 = 0xbb;
inline constexpr int KEY_F2 = 0xbc;
inline constexpr int KEY_F3 = 0xbd;
inline constexpr int KEY_F4 = 0xbe;
inline constexpr int KEY_F5 = 0xbf;
inline constexpr int KEY_F6 = 0xc0;
inline constexpr int KEY_F7 = 0xc1;
inline constexpr int KEY_F8 = 0xc2;
inline constexpr int KEY_F9 = 0xc3;
inline constexpr int KEY_F10 = 0xc4;
inline constexpr int KEY_SCRLCK = 0xc6;
inline constexpr int KEY_HOME = 0xc7;
inline constexpr int KEY_PGUP = 0xc9;
inline constexpr int KEY_END = 0xcf;
inline constexpr int KEY_PGDN = 0xd1;
inline constexpr int KEY_INS = 0xd2;
inline constexpr int KEY_DEL = 0xd3;
inline constexpr int KEY_F11 = 0xd7;
inline constexpr int KEY_F12 = 0xd8;
inline constexpr int KEY_PAUSE = 0xff;
