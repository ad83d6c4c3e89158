// The seam between the text screen's interface (txt_sdl.h) and the back ends that show it:
// the SDL window (platform/sdl_backend.cpp) and the plain terminal (platform/term_backend.cpp).
// Each back end fills one table of operations; txt_screen.cpp picks one table when the screen
// first opens and forwards the interface's calls to it. What both back ends share (the cell
// buffer, the blink phase, the key descriptions, the raw event callback) lives in
// txt_screen.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "txt_sdl.h"

struct txt_backend_t {
  // 1 when the screen is open, 0 when this back end cannot show it here.
  int (*init)();
  void (*shutdown)();
  void (*update_screen_area)(int x, int y, int w, int h);
  void (*update_screen)();
  void (*sleep)(int timeout);
  void (*set_window_title)(const char* title);
  int (*get_char)();
  int (*get_modifier_state)(txt_modifier_t mod);
  void (*get_mouse_position)(int* x, int* y);
  void (*enable_key_mapping)(int enable);
  // Around another program that uses the terminal (the engine).
  void (*hand_over)();
  void (*take_back)();
};

extern const txt_backend_t txt_sdl_backend;
extern const txt_backend_t txt_terminal_backend;

// The cell buffer both back ends draw from: TXT_SCREEN_BYTES while the screen is open.
std::vector<unsigned char>& TXT_ScreenCells();

// The blink phase: 1 while blinking glyphs are shown, which is during the odd 250 ms periods
// of a millisecond clock.
inline constexpr int TXT_BLINK_PERIOD_MS = 250;
inline bool TXT_BlinkGlyphsShown(uint32_t now_ms) {
  return (now_ms / TXT_BLINK_PERIOD_MS) % 2 != 0;
}

// Hands a raw SDL event to the installed callback; non-zero when the callback consumed it.
int TXT_OfferEventToCallback(SDL_Event* event);
