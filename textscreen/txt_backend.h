// The operation table: the seam between the text screen's interface (txt_sdl.h, txt_sdl.cpp)
// and a back end that shows the screen. The interface owns everything the back ends share (the
// cell buffer, the palette, the fonts and their choice, the blink rule, the settings, the raw
// event callback) and hands each back end what it shows and what it needs through this table;
// a back end reaches into no global of the interface. The back ends of the program live in
// platform/ (the SDL window, sdl_backend.cpp; the terminal, term_backend.cpp); a test may bring
// its own and open the screen with it (TXT_InitWithBackend).
//
// The contract of a table:
//  - Every slot is filled (a back end with nothing to do for one fills it with a function that
//    does nothing).
//  - init is called only while the back end is closed, with the host (below), which stays
//    valid and is the same object until shutdown. init answers 1 when the screen is shown, or
//    0 when this back end cannot show it here, having then kept nothing open.
//  - Every other slot is called only between an init that answered 1 and the shutdown that
//    follows it, from the thread that called init; the interface answers for the back end
//    otherwise (its null back end draws nothing and reads no input). A back end never calls
//    the interface's functions from inside a slot: what it needs comes in the arguments and the
//    host.
//  - A refresh hands the whole cell buffer and the rectangle to show; the cells outside the
//    rectangle may have changed too and must not be shown yet by a refresh of a part.
//  - A back end prints nothing. Why its init answers 0, and what it did otherwise than asked
//    though it opened, it tells the host (say_why_not, warn), and the interface hands that on
//    to the program (TXT_InitFailureReason, TXT_InitWarnings).
//  - Input state the back end keeps (the modifiers held, the pointer's cell) may survive a
//    shutdown and the next init; settings are never kept by a back end: it reads them from the
//    host when it needs them, and settings_changed tells it that they changed.
#pragma once

#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

#include "txt_sdl.h"

// A rectangle of cells: columns x .. x+w-1 of rows y .. y+h-1.
struct txt_cell_rect_t {
  int x;
  int y;
  int w;
  int h;
  friend bool operator==(const txt_cell_rect_t&, const txt_cell_rect_t&) = default;
};

// What one refresh shows.
struct txt_refresh_t {
  // The whole cell buffer: TXT_SCREEN_BYTES, row by row, two bytes a cell (txt_sdl.h).
  const unsigned char* cells;
  // The cells to show: inside the screen and never empty.
  txt_cell_rect_t area;
  // True for a refresh of the whole screen (TXT_UpdateScreen): the back end may leave out the
  // cells it already shows as they are. False (TXT_UpdateScreenArea): every cell of the area
  // is drawn again.
  bool only_changes;
  // The blink phase the refresh is drawn in: true while blinking glyphs are shown
  // (TXT_BlinkGlyphsShown of the back end's clock, read once for the whole refresh).
  bool blink_visible;
};

// Where the focus is (TXT_SetScreenFocus): the cell the toolkit's selection shows on, and
// whether text is being typed there.
struct txt_focus_t {
  int x;  // -1: none
  int y;
  bool editing;
  friend bool operator==(const txt_focus_t&, const txt_focus_t&) = default;
};

// What the interface keeps for the back ends: handed to init, valid until shutdown.
struct txt_backend_host_t {
  // The sixteen colours, indexed by txt_color_t.
  const txt_rgb_t* palette;
  // The font to open with, given the full-screen modes the display offers (an empty list when
  // it offers none or any): TXT_ChooseFontForModes with the user's TEXTSCREEN_FONT.
  const txt_font_t* (*choose_font)(std::span<const txt_mode_size_t> modes);
  // The key-mapping setting (TXT_EnableKeyMapping): non-zero while ordinary keys give the
  // typed character, zero while they give the raw key symbol.
  int key_mapping;
  // Hands a raw SDL event to the toolkit's callback (TXT_SDL_SetEventCallback); non-zero when
  // the callback consumed it, and the back end then translates nothing of it.
  int (*offer_event)(SDL_Event* event);
  // Says why init cannot show the screen, before it answers 0: one line, without its line feed.
  void (*say_why_not)(const char* reason);
  // Says what init did otherwise than asked, though it shows the screen (a setting it ignored):
  // one line, without its line feed.
  void (*warn)(const char* line);
};

struct txt_backend_t {
  int (*init)(const txt_backend_host_t* host);
  void (*shutdown)();
  // Shows the refresh; on the screen when it returns.
  void (*refresh)(const txt_refresh_t& refresh);
  // The back end's millisecond clock, which the blink phase follows.
  uint32_t (*clock_ms)();
  // Waits up to timeout ms (0: without limit) until input is there, taking none of it; while
  // cells_blink (the buffer holds blinking cells) it also returns just after the next phase
  // change of the blink clock, so that the caller can redraw them.
  void (*sleep)(int timeout, bool cells_blink);
  void (*set_window_title)(const char* title);
  // The next input code (txt_sdl.h: a key code, a mouse code, 0 to redraw, -1 when there is
  // none now). Never blocks.
  int (*get_char)();
  // 1 while the modifier is held (mod is one of the TXT_NUM_MODIFIERS).
  int (*get_modifier_state)(txt_modifier_t mod);
  // The cell under the pointer.
  void (*get_mouse_position)(int* x, int* y);
  // The host's settings changed.
  void (*settings_changed)();
  // Around another program that uses the terminal (the engine).
  void (*hand_over)();
  void (*take_back)();
  // Waits until `fd` is ready to read (the program waited for has ended), while the screen
  // stays as it was last shown: whatever the display asks to be shown again meanwhile (a part
  // of the window another window uncovered) is shown again, from the start of the wait on. No
  // input is taken: what arrives waits for get_char. A back end with nothing on the screen to
  // keep (the terminal, handed over) only waits.
  void (*wait_showing)(int fd);
  // Each font pixel is a k x k block of the screen.
  int (*scale)();
  // Where the focus is from the next refresh on; a back end with no cursor of its own to put
  // there (the window) ignores it.
  void (*set_focus)(const txt_focus_t& focus);
};

// The back ends of platform/.
extern const txt_backend_t txt_sdl_backend;
extern const txt_backend_t txt_terminal_backend;

// The window's back end opening SDL's video on the window's display with no window, for the
// interface's TXT_OpenWindowDisplay (platform/sdl_display.cpp): 1, or 0 with the reason in why.
int TXT_SdlOpenDisplayForAnswers(std::string* why);

// Opens the screen with this back end, as TXT_Init opens the one it chooses; a later TXT_Init
// opens the same one again. 1 on success, 0 on failure. For tests that bring their own.
int TXT_InitWithBackend(const txt_backend_t* backend);

// Forgets which back end the screen opened with, so that the next TXT_Init chooses again from
// the environment, as at the program's start. For tests that bring their own back end and then
// leave the process to tests of the real ones. Does nothing while the screen is open.
void TXT_ForgetBackendChoice();

// Waits up to timeout ms (negative: without limit) until `fd` is ready to read, has hung up or
// failed; true when it is. A signal ends the wait early (false), as any other wake-up.
inline bool TXT_DescriptorReady(int fd, int timeout) {
  pollfd ready = {fd, POLLIN, 0};
  return poll(&ready, 1, timeout) > 0;
}

// Waits until `fd` is ready to read, through any signal: the wait of a back end that has
// nothing on the screen to keep.
inline void TXT_WaitForDescriptor(int fd) {
  while (!TXT_DescriptorReady(fd, -1)) {
    if (errno != EINTR) return;  // a descriptor poll cannot watch: nothing to wait for
  }
}

// The blink phase: 1 while blinking glyphs are shown, which is during the odd 250 ms periods
// of a millisecond clock.
inline constexpr int TXT_BLINK_PERIOD_MS = 250;
inline bool TXT_BlinkGlyphsShown(uint32_t now_ms) {
  return (now_ms / TXT_BLINK_PERIOD_MS) % 2 != 0;
}

// A cell as it is drawn: the character in the low byte, the attribute in the high one. A
// blinking cell shows its glyph without the blink bit in the visible phase; in the hidden
// phase it is only its background, whatever its character, and keeps the blink bit so that it
// never equals a cell shown with a glyph.
inline uint16_t TXT_ShownCell(unsigned char ch, unsigned char attr, bool blink_visible) {
  if ((attr & 0x80) == 0 || blink_visible) {
    return static_cast<uint16_t>(ch | (attr & 0x7F) << 8);
  }
  const unsigned bg = (attr >> 4) & 0x07;
  return static_cast<uint16_t>((0x80 | bg << 4 | bg) << 8);
}
