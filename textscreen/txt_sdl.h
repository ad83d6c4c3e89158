// The emulated 80 x 25 colour text screen: the cell buffer, the two built-in code page 437
// fonts, the sixteen-colour palette, the refresh of cells onto the screen, the idle wait of the
// main loop, and the toolkit's input codes. The screen is shown by one of two back ends, an SDL
// 1.2 window (the default) or a plain terminal, chosen once when it first opens; everything
// else in the toolkit reaches the screen through the functions declared here and never learns
// which back end runs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

union SDL_Event;

// ---------------------------------------------------------------------------------------------
// Screen buffer

inline constexpr int TXT_SCREEN_W = 80;
inline constexpr int TXT_SCREEN_H = 25;

// Each cell is two bytes: the character (code page 437) and the attribute, whose bits 0-3 are
// the foreground colour, bits 4-6 the background colour (0-7) and bit 7 the blink flag.
inline constexpr int TXT_SCREEN_BYTES = TXT_SCREEN_W * TXT_SCREEN_H * 2;

enum txt_color_t : int32_t {
  TXT_COLOR_BLACK = 0,
  TXT_COLOR_BLUE = 1,
  TXT_COLOR_GREEN = 2,
  TXT_COLOR_CYAN = 3,
  TXT_COLOR_RED = 4,
  TXT_COLOR_MAGENTA = 5,
  TXT_COLOR_BROWN = 6,
  TXT_COLOR_GREY = 7,
  TXT_COLOR_DARK_GREY = 8,
  TXT_COLOR_BRIGHT_BLUE = 9,
  TXT_COLOR_BRIGHT_GREEN = 10,
  TXT_COLOR_BRIGHT_CYAN = 11,
  TXT_COLOR_BRIGHT_RED = 12,
  TXT_COLOR_BRIGHT_MAGENTA = 13,
  TXT_COLOR_YELLOW = 14,
  TXT_COLOR_BRIGHT_WHITE = 15,
};

// One entry of the palette, laid out like SDL's colour record.
struct txt_rgb_t {
  uint8_t r, g, b, unused;
};

// The palette loaded into the window, indexed by txt_color_t. The bright level is 254.
extern const txt_rgb_t ega_colors[16];

// ---------------------------------------------------------------------------------------------
// Fonts

// A bitmap font of 256 glyphs; glyph c starts at data[c * h], one byte per pixel row, bit 7 the
// leftmost pixel.
struct txt_font_t {
  const uint8_t* data;
  uint32_t w;
  uint32_t h;
};

extern const uint8_t main_font_data[4096];   // 8 x 16
extern const uint8_t small_font_data[2048];  // 4 x 8, glyph rows in bits 7-4
extern const txt_font_t main_font;
extern const txt_font_t small_font;

// A full-screen mode offered by the display.
struct txt_mode_size_t {
  int w;
  int h;
};

// The font named by a TEXTSCREEN_FONT value: exactly "small" or "normal", else none.
const txt_font_t* TXT_FontForName(const char* name);

// Picks the font from the TEXTSCREEN_FONT value (none when unset) and the full-screen modes the
// display offers. An empty list stands for "no list", "any mode" and "no modes" alike, which
// all keep the 8 x 16 font; otherwise one mode at least 640 x 480 keeps it, and without one the
// 4 x 8 font is used.
const txt_font_t* TXT_ChooseFontForModes(const char* font_env,
                                         std::span<const txt_mode_size_t> modes);

// ---------------------------------------------------------------------------------------------
// Screen lifecycle and refresh

// Opens the screen and a zeroed buffer. 1 on success, 0 on failure; 1 at once while the screen
// is open. May be called again after TXT_Shutdown, and then keeps the back end of the first
// opening. While no screen is open (before TXT_Init, after TXT_Shutdown, after a failed
// TXT_Init) every function of this interface is safe: nothing is drawn, no input is read, and
// the answers are those of an empty screen (no code, no modifier, the pointer at cell 0, 0,
// scale 1, no buffer). The first opening takes the
// back end TEXTSCREEN_BACKEND names ("sdl" or "terminal"); when it is unset, the window, or the
// terminal if no window can be opened while standard input and output are both a terminal.
// Any other value opens nothing. The window is 80 x 25 cells of the font, scaled by the integer
// that TEXTSCREEN_SCALE names or that suits the desktop (platform/sdl_scale.h).
int TXT_Init();
void TXT_Shutdown();

enum txt_backend_request_t : int32_t {
  TXT_BACKEND_AUTOMATIC = 0,  // unset
  TXT_BACKEND_SDL = 1,
  TXT_BACKEND_TERMINAL = 2,
  TXT_BACKEND_INVALID = 3,
};

// What a TEXTSCREEN_BACKEND value asks for (a null value: unset).
txt_backend_request_t TXT_BackendRequest(const char* value);

// What the last TXT_Init has to tell the user, for the program to print: the toolkit itself
// prints nothing. Why it failed, as the back ends it tried said it (for the window, SDL's
// reason for each video driver of a real display it asked for: "x11: ...; fbcon: ..."), empty
// when it opened or no back end said why; and what the back end that opened the screen did
// otherwise than asked, one line each without its line feed ("TEXTSCREEN_SCALE is not 1, 2, 3
// or 4; ignored").
const std::string& TXT_InitFailureReason();
const std::vector<std::string>& TXT_InitWarnings();

// Opens SDL's video in this process on the display the window opens on, the way the window's
// back end opens it (the driver SDL_VIDEODRIVER names, or else the first real display of those
// the window tries), for code that asks that display itself outside the window: the display
// dialog's probe, in a child process while the screen is in the terminal. 1 when it opened on
// a display a person looks at (a named driver that draws text art or nowhere does not count);
// 0 otherwise, with the reason in `why` and SDL's video closed. SDL's video must not be running.
int TXT_OpenWindowDisplay(std::string* why);

// 1 while the screen is shown in the terminal.
int TXT_ScreenIsTerminal();
// 1 when the screen went to the terminal because no window could be opened.
int TXT_FellBackToTerminal();

// Around a program that may use the terminal while the screen stays open (the engine): hand
// the terminal over in its ordinary state, and take it back, repainted whole at the next
// refresh. The window needs neither.
void TXT_HandOverScreen();
void TXT_TakeBackScreen();

// Waits until `fd` is ready to read (a program the caller waits for has ended, a pidfd), while
// the screen stays as it was last shown: a part of the window that another window uncovers
// meanwhile is shown again at once, as it was. Nothing is drawn anew and no input is taken; what
// arrives waits for the next TXT_GetChar. With no screen open, or in the terminal (handed over
// to the other program), it only waits.
void TXT_WaitShowingScreen(int fd);

// The 4000-byte cell buffer; valid between TXT_Init and TXT_Shutdown.
unsigned char* TXT_GetScreenData();

// Renders the cells of a rectangle (clamped to the screen) and shows them.
void TXT_UpdateScreenArea(int x, int y, int w, int h);
void TXT_UpdateScreen();

int TXT_ScreenHasBlinkingChars();

// Where the focus is, for a back end that shows it: the terminal leaves its cursor on that cell
// after each refresh (shown there while `editing`, the edit point of a text being typed, and
// hidden otherwise), for screen readers and Braille displays; the window ignores it. x < 0:
// none. It holds until it is set again; TXT_DrawDesktop sets it at every frame.
void TXT_SetScreenFocus(int x, int y, int editing);
// The focus last set: 1 and the cell, or 0 when none.
int TXT_GetScreenFocus(int* x, int* y, int* editing);

// The scale the window was opened at: each font pixel is a k x k block of it.
int TXT_GetScreenScale();

// Waits up to timeout ms (0: without limit) until an event is queued, never taking it out of
// the queue. While cells blink it returns just after the next 250 ms phase change.
// Under X11 it sleeps on the display connection (and wakes for a held key's repeats); with no
// display connection (the dummy driver) it polls SDL's queue.
void TXT_Sleep(int timeout);

void TXT_SetWindowTitle(const char* title);

// ---------------------------------------------------------------------------------------------
// Input codes

// Mouse button presses arrive as TXT_MOUSE_CODE_BASE + a button index.
inline constexpr int TXT_MOUSE_CODE_BASE = 0x10000;
inline constexpr int TXT_MOUSE_CODE_LEFT = TXT_MOUSE_CODE_BASE + 0;
inline constexpr int TXT_MOUSE_CODE_RIGHT = TXT_MOUSE_CODE_BASE + 1;
inline constexpr int TXT_MOUSE_CODE_MIDDLE = TXT_MOUSE_CODE_BASE + 2;
inline constexpr int TXT_MOUSE_CODE_WHEEL_UP = TXT_MOUSE_CODE_BASE + 3;
inline constexpr int TXT_MOUSE_CODE_WHEEL_DOWN = TXT_MOUSE_CODE_BASE + 4;
inline constexpr int TXT_MOUSE_CODE_COUNT = 16;

enum txt_modifier_t : int32_t {
  TXT_MOD_SHIFT = 0,
  TXT_MOD_CTRL = 1,
  TXT_MOD_ALT = 2,
  TXT_NUM_MODIFIERS = 3,
};

// Sees every raw SDL event before it is translated (in the terminal, SDL's events are the
// joystick's); a non-zero answer consumes the event.
using TxtSDLEventCallbackFunc = int (*)(SDL_Event* event, void* user_data);

// The next input code: a key code (1-0xFFFF), a mouse code, 0 (only redraw) or -1 (the queue
// is empty). Never blocks.
int TXT_GetChar();

// 1 while the toolkit's own count of presses of the modifier's keys is above their releases.
int TXT_GetModifierState(txt_modifier_t mod);

// The cell under the mouse pointer.
void TXT_GetMousePosition(int* x, int* y);

// The name of a key code; buf must hold at least 14 bytes for every possible code.
void TXT_GetKeyDescription(int key, char* buf);

// On (the default): ordinary keys give the typed character. Off: the raw key symbol.
void TXT_EnableKeyMapping(int enable);

// Installs the raw event handler, replacing any previous one; a null callback removes it.
void TXT_SDL_SetEventCallback(TxtSDLEventCallbackFunc callback, void* user_data);
