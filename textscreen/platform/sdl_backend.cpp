// SDL 1.2 back end of the text screen: the window, the refresh of cells into its 8-bit pixels
// (which sdl_present shows), the idle wait and the translation of SDL events into input
// codes. The video driver's choice (OpenRealDisplay) is made here too.
#include "txt_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "txt_backend.h"
#include "sdl_changed_cells.h"
#include "txt_keys.h"
#include "sdl_scale.h"
#include "sdl_glyphs.h"
#include "sdl_library.h"
#include "sdl_present.h"
#include "sdl_wait.h"

static_assert(sizeof(txt_rgb_t) == sizeof(SDL_Color));

namespace {

constexpr int kBlinkPeriod = TXT_BLINK_PERIOD_MS;

// What the interface keeps for the back end, while the screen is open.
const txt_backend_host_t* host = nullptr;
SDL_Surface* screen = nullptr;
const txt_font_t* font = nullptr;
// Each font pixel is a scale x scale block of the window.
int scale = 1;
SdlGlyphRenderer glyphs;

// The cells as the window shows them (TXT_ShownCell), so that a full refresh redraws only the
// cells that differ. Not valid after a restart or an exposure: the next refresh draws whole.
std::vector<uint16_t> shown_cells;
bool shown_cells_valid = false;
// Scratch space of the full refresh, kept to spare an allocation per frame.
std::vector<uint16_t> frame_cells;
std::vector<txt_cell_rect_t> changed_rects;
std::vector<SDL_Rect> changed_pixels;

struct CellColors {
  unsigned fg;
  unsigned bg;
};

CellColors ColorsOf(unsigned a, bool blink_visible) {
  const unsigned bg = (a >> 4) & 0x07;
  unsigned fg = a & 0x0F;
  if ((a & 0x80) && !blink_visible) {
    fg = bg;
  }
  return {fg, bg};
}

// The window's pixels of a rectangle of cells.
SDL_Rect CellsToPixels(const txt_cell_rect_t& cells) {
  const int cell_w = static_cast<int>(font->w) * scale;
  const int cell_h = static_cast<int>(font->h) * scale;
  return {static_cast<Sint16>(cells.x * cell_w), static_cast<Sint16>(cells.y * cell_h),
          static_cast<Uint16>(cells.w * cell_w), static_cast<Uint16>(cells.h * cell_h)};
}

// Renders cells x1 .. x_end-1 of row y into the surface and notes them as shown.
void UpdateCells(const unsigned char* cells, int y, int x1, int x_end, bool blink_visible) {
  txt_cell_colors_t colors[TXT_SCREEN_W];
  const unsigned char* row = &cells[(y * TXT_SCREEN_W + x1) * 2];
  for (int i = 0; i < x_end - x1; ++i) {
    const CellColors c = ColorsOf(row[i * 2 + 1], blink_visible);
    colors[i] = {static_cast<uint8_t>(c.fg), static_cast<uint8_t>(c.bg)};
  }
  const int pitch = screen->pitch;
  uint8_t* out = static_cast<uint8_t*>(screen->pixels) +
                 static_cast<ptrdiff_t>(y) * font->h * scale * pitch + x1 * font->w * scale;
  glyphs.DrawRow(row, colors, x_end - x1, out, pitch);
  for (int x = x1; x < x_end; ++x) {
    const int i = y * TXT_SCREEN_W + x;
    shown_cells[i] = TXT_ShownCell(cells[i * 2], cells[i * 2 + 1], blink_visible);
  }
}

// The full-screen modes SDL offers, as plain data; an empty list when SDL gives none, an empty
// one, or answers that any mode will do.
std::vector<txt_mode_size_t> ListFullscreenModes() {
  std::vector<txt_mode_size_t> result;
  SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN);
  if (modes == nullptr || modes == reinterpret_cast<SDL_Rect**>(-1)) {
    return result;
  }
  for (int i = 0; modes[i] != nullptr; ++i) {
    result.push_back({modes[i]->w, modes[i]->h});
  }
  return result;
}

const txt_font_t* ChooseFont() {
  const std::vector<txt_mode_size_t> modes = ListFullscreenModes();
  return host->choose_font(modes);
}

// Asked before the window opens: afterwards SDL 1.2 reports the window's size as the desktop's.
int ChooseScale() {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  const txt_scale_choice_t choice =
      TXT_ChooseScale(std::getenv("TEXTSCREEN_SCALE"), info != nullptr ? info->current_w : 0,
                      info != nullptr ? info->current_h : 0);
  if (choice.value_rejected) {
    std::fputs("TEXTSCREEN_SCALE is not 1, 2, 3 or 4; ignored\n", stderr);
  }
  return choice.scale;
}

// Whether the video driver SDL runs draws on a display a person looks at. SDL 1.2 falls back
// to text art (aalib, caca) on the terminal it was started from; sdl12-compat, given a name SDL
// 2 does not have, may take a driver that draws nowhere.
bool OnRealDisplay() {
  char name[64] = "";
  if (SDL_VideoDriverName(name, sizeof name) == nullptr) {
    return false;
  }
  for (const char* nowhere : {"aalib", "caca", "dummy", "offscreen"}) {
    if (std::strcmp(name, nowhere) == 0) {
      return false;
    }
  }
  return true;
}

// Opens SDL's video on a real display. A driver the user named is taken as it is; with none
// named, only the drivers of real displays are asked for, one after the other.
bool OpenRealDisplay() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
    return SDL_InitSubSystem(SDL_INIT_VIDEO) >= 0;
  }
  for (const char* driver : {"x11", "fbcon"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) >= 0;
    // The engine, started later, must not inherit the choice.
    unsetenv("SDL_VIDEODRIVER");
    if (opened && !OnRealDisplay()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      opened = false;
    }
    if (opened) {
      return true;
    }
  }
  return false;
}

int SdlInit(const txt_backend_host_t* given) {
  host = given;
  if (!OpenRealDisplay()) {
    return 0;
  }
  font = ChooseFont();
  scale = ChooseScale();
  screen = TXT_OpenWindowPixels(TXT_SCREEN_W * static_cast<int>(font->w) * scale,
                                TXT_SCREEN_H * static_cast<int>(font->h) * scale);
  if (screen == nullptr) {
    return 0;
  }

  SDL_Color colors[16];
  std::memcpy(colors, host->palette, sizeof colors);
  TXT_SetWindowColors(colors, 0, 16);
  SDL_EnableUNICODE(1);

  try {
    shown_cells.assign(TXT_SCREEN_W * TXT_SCREEN_H, 0);
    frame_cells.assign(TXT_SCREEN_W * TXT_SCREEN_H, 0);
    shown_cells_valid = false;
    if (!glyphs.Build(*font, scale)) {
      std::fprintf(stderr, "no glyph drawing for a %u x %u font at scale %d\n", font->w, font->h,
                   scale);
      throw std::bad_alloc();
    }
  } catch (const std::bad_alloc&) {
    TXT_CloseWindowPixels();
    screen = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
  }

  SDL_EnableKeyRepeat(500, 30);
  TXT_OpenDisplayWait();
  return 1;
}

void SdlShutdown() {
  TXT_CloseDisplayWait();
  shown_cells_valid = false;
  TXT_CloseWindowPixels();
  screen = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Draws every cell of the area and shows it.
void ShowArea(const unsigned char* cells, const txt_cell_rect_t& area, bool blink_visible) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    UpdateCells(cells, y, area.x, area.x + area.w, blink_visible);
  }
  SDL_Rect pixels = CellsToPixels(area);
  TXT_ShowWindowRects(&pixels, 1);
}

// Draws and shows the cells that differ from what the window shows (all of them when that is
// not known).
void ShowChanges(const unsigned char* cells, bool blink_visible) {
  for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
    frame_cells[i] = TXT_ShownCell(cells[i * 2], cells[i * 2 + 1], blink_visible);
  }
  if (shown_cells_valid) {
    TXT_ChangedCellRects(shown_cells, frame_cells, TXT_SCREEN_W, &changed_rects);
  } else {
    changed_rects.assign(1, {0, 0, TXT_SCREEN_W, TXT_SCREEN_H});
  }
  if (changed_rects.empty()) {
    return;
  }
  changed_pixels.clear();
  for (const txt_cell_rect_t& r : changed_rects) {
    for (int y = r.y; y < r.y + r.h; ++y) {
      UpdateCells(cells, y, r.x, r.x + r.w, blink_visible);
    }
    changed_pixels.push_back(CellsToPixels(r));
  }
  shown_cells_valid = true;
  TXT_ShowWindowRects(changed_pixels.data(), static_cast<int>(changed_pixels.size()));
}

void SdlRefresh(const txt_refresh_t& refresh) {
  if (refresh.only_changes) {
    ShowChanges(refresh.cells, refresh.blink_visible);
  } else {
    ShowArea(refresh.cells, refresh.area, refresh.blink_visible);
  }
}

uint32_t SdlClock() {
  return SDL_GetTicks();
}

void SdlSleep(int timeout, bool cells_blink) {
  const bool on_display = TXT_CanWaitOnDisplay();
  bool unlimited = false;
  if (cells_blink) {
    const int time_to_next_blink = kBlinkPeriod - static_cast<int>(SDL_GetTicks() % kBlinkPeriod);
    if (timeout == 0 || timeout > time_to_next_blink) {
      timeout = time_to_next_blink + 1;
    }
  } else if (timeout == 0) {
    if (!on_display) {
      SDL_WaitEvent(nullptr);
      return;
    }
    unlimited = true;
  }

  // The elapsed time is compared signed, so that a negative timeout has already run out.
  const Uint32 start_time = SDL_GetTicks();
  if (!on_display) {
    for (;;) {
      if (static_cast<int64_t>(SDL_GetTicks() - start_time) >= timeout) {
        return;
      }
      if (SDL_PollEvent(nullptr)) {
        return;
      }
      SDL_Delay(1);
    }
  }
  // The queue is looked at without pumping, and SDL pumps only after each wake-up: whatever
  // the server sends meanwhile, or Xlib already holds, ends the wait at once, and so does a
  // key repeat that falls due.
  // sdl12-compat also reads the server while it shows a refresh, into a queue of SDL 2's that
  // only a pump hands on, so it is pumped once first.
  if (TXT_LibraryIsSdl12Compat()) {
    SDL_PumpEvents();
  }
  for (;;) {
    const int64_t elapsed = static_cast<int64_t>(SDL_GetTicks() - start_time);
    if (!unlimited && elapsed >= timeout) {
      return;
    }
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) {
      return;
    }
    int wait = unlimited ? -1 : static_cast<int>(timeout - elapsed);
    const int repeat = TXT_KeyRepeatWakeDelay();
    if (repeat >= 0 && (wait < 0 || repeat < wait)) {
      wait = repeat;
    }
    TXT_WaitOnDisplay(wait);
    // Reads what woke the wait, and makes any key repeat that is due.
    SDL_PumpEvents();
  }
}

void SdlSetWindowTitle(const char* title) {
  SDL_WM_SetCaption(title, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Input

// Survives a restart of the screen.
int modifier_state[TXT_NUM_MODIFIERS] = {0, 0, 0};
int last_x = 0;
int last_y = 0;

struct FixedKey {
  SDLKey sym;
  int code;
};

// Keys whose code does not depend on the keyboard layout or on key mapping. Keypad keys give
// the same code whatever Num Lock says.
constexpr FixedKey kFixedKeys[] = {
    {SDLK_BACKSPACE, KEY_BACKSPACE}, {SDLK_TAB, KEY_TAB},
    {SDLK_RETURN, KEY_ENTER},        {SDLK_KP_ENTER, KEY_ENTER},
    {SDLK_ESCAPE, KEY_ESCAPE},       {SDLK_KP_MINUS, KEY_MINUS},
    {SDLK_KP_EQUALS, KEY_EQUALS},    {SDLK_LCTRL, KEY_RCTRL},
    {SDLK_RCTRL, KEY_RCTRL},         {SDLK_LEFT, KEY_LEFTARROW},
    {SDLK_KP4, KEY_LEFTARROW},       {SDLK_UP, KEY_UPARROW},
    {SDLK_KP8, KEY_UPARROW},         {SDLK_RIGHT, KEY_RIGHTARROW},
    {SDLK_KP6, KEY_RIGHTARROW},      {SDLK_DOWN, KEY_DOWNARROW},
    {SDLK_KP2, KEY_DOWNARROW},       {SDLK_LSHIFT, KEY_RSHIFT},
    {SDLK_RSHIFT, KEY_RSHIFT},       {SDLK_LALT, KEY_RALT},
    {SDLK_RALT, KEY_RALT},           {SDLK_LMETA, KEY_RALT},
    {SDLK_RMETA, KEY_RALT},          {SDLK_CAPSLOCK, KEY_CAPSLOCK},
    {SDLK_F1, KEY_F1},               {SDLK_F2, KEY_F2},
    {SDLK_F3, KEY_F3},               {SDLK_F4, KEY_F4},
    {SDLK_F5, KEY_F5},               {SDLK_F6, KEY_F6},
    {SDLK_F7, KEY_F7},               {SDLK_F8, KEY_F8},
    {SDLK_F9, KEY_F9},               {SDLK_F10, KEY_F10},
    {SDLK_F11, KEY_F11},             {SDLK_F12, KEY_F12},
    {SDLK_SCROLLOCK, KEY_SCRLCK},    {SDLK_HOME, KEY_HOME},
    {SDLK_KP7, KEY_HOME},            {SDLK_PAGEUP, KEY_PGUP},
    {SDLK_KP9, KEY_PGUP},            {SDLK_END, KEY_END},
    {SDLK_KP1, KEY_END},             {SDLK_PAGEDOWN, KEY_PGDN},
    {SDLK_KP3, KEY_PGDN},            {SDLK_INSERT, KEY_INS},
    {SDLK_DELETE, KEY_DEL},          {SDLK_PAUSE, KEY_PAUSE},
    {SDLK_KP5, '5'},                 {SDLK_KP_DIVIDE, '/'},
    {SDLK_KP_MULTIPLY, '*'},         {SDLK_KP_PLUS, '+'},
    {SDLK_KP0, 0},                   {SDLK_KP_PERIOD, 0},
};

int TranslateKey(const SDL_keysym& key) {
  for (const FixedKey& fixed : kFixedKeys) {
    if (fixed.sym == key.sym) {
      return fixed.code;
    }
  }
  if (host->key_mapping) {
    return key.unicode;
  }
  const int sym = static_cast<int>(key.sym);
  if (sym >= 0 && sym <= 255) {
    return (sym >= 'A' && sym <= 'Z') ? sym - 'A' + 'a' : sym;
  }
  return sym;
}

void UpdateModifierState(SDLKey sym, bool pressed) {
  int mod;
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      mod = TXT_MOD_SHIFT;
      break;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      mod = TXT_MOD_CTRL;
      break;
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LMETA:
    case SDLK_RMETA:
      mod = TXT_MOD_ALT;
      break;
    default:
      return;
  }
  modifier_state[mod] += pressed ? 1 : -1;
}

int SDLButtonToTXTButton(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return TXT_MOUSE_CODE_LEFT;
    case SDL_BUTTON_RIGHT:
      return TXT_MOUSE_CODE_RIGHT;
    case SDL_BUTTON_MIDDLE:
      return TXT_MOUSE_CODE_MIDDLE;
    default:
      return TXT_MOUSE_CODE_BASE + button - 1;
  }
}

void SdlGetMousePosition(int* x, int* y) {
  int px;
  int py;
  SDL_GetMouseState(&px, &py);
  *x = static_cast<int>(static_cast<unsigned>(px) / (font->w * static_cast<unsigned>(scale)));
  *y = static_cast<int>(static_cast<unsigned>(py) / (font->h * static_cast<unsigned>(scale)));
}

bool MouseHasMoved() {
  int x;
  int y;
  SdlGetMousePosition(&x, &y);
  if (x != last_x || y != last_y) {
    last_x = x;
    last_y = y;
    return true;
  }
  return false;
}

int SdlGetChar() {
  // One pump per call: it reads everything the display has sent so far.
  SDL_PumpEvents();
  SDL_Event ev;
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
    // Presses the original SDL 1.2 would not have sent reach neither the callback nor the
    // toolkit.
    if (ev.type == SDL_KEYDOWN && TXT_DropKeyPress(ev.key.keysym)) {
      continue;
    }
    if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) {
      TXT_NoteKeyEvent(ev);
    } else if (ev.type == SDL_VIDEOEXPOSE) {
      shown_cells_valid = false;
    }
    if (host->offer_event(&ev)) {
      continue;
    }
    switch (ev.type) {
      case SDL_KEYDOWN:
        UpdateModifierState(ev.key.keysym.sym, true);
        return TranslateKey(ev.key.keysym);
      case SDL_KEYUP:
        UpdateModifierState(ev.key.keysym.sym, false);
        break;
      case SDL_MOUSEMOTION:
        if (MouseHasMoved()) {
          return 0;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button < TXT_MOUSE_CODE_COUNT) {
          return SDLButtonToTXTButton(ev.button.button);
        }
        break;
      case SDL_QUIT:
        return KEY_ESCAPE;
      default:
        break;
    }
  }
  return -1;
}

int SdlGetModifierState(txt_modifier_t mod) {
  return modifier_state[mod] > 0 ? 1 : 0;
}

// Key mapping is read from the host at each key.
void SdlSettingsChanged() {}

int SdlScale() {
  return scale;
}

// The window needs nothing around another program.
void SdlHandOver() {}
void SdlTakeBack() {}

}  // namespace

const txt_backend_t txt_sdl_backend = {
    .init = SdlInit,
    .shutdown = SdlShutdown,
    .refresh = SdlRefresh,
    .clock_ms = SdlClock,
    .sleep = SdlSleep,
    .set_window_title = SdlSetWindowTitle,
    .get_char = SdlGetChar,
    .get_modifier_state = SdlGetModifierState,
    .get_mouse_position = SdlGetMousePosition,
    .settings_changed = SdlSettingsChanged,
    .hand_over = SdlHandOver,
    .take_back = SdlTakeBack,
    .scale = SdlScale,
};
