// SDL 1.2 back end of the text screen: the window (its video driver, font, scale and palette)
// and the refresh of cells into its 8-bit pixels, drawn by sdl_glyphs and shown by
// sdl_present; the idle wait is sdl_wait's, the translation of SDL's events sdl_input's.
#include "txt_sdl.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "txt_backend.h"
#include "sdl_changed_cells.h"
#include "sdl_display.h"
#include "txt_keys.h"
#include "txt_signals.h"
#include "sdl_scale.h"
#include "sdl_glyphs.h"
#include "sdl_input.h"
#include "sdl_library.h"
#include "sdl_present.h"
#include "sdl_wait.h"

static_assert(sizeof(txt_rgb_t) == sizeof(SDL_Color));

namespace {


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

// The size of a cell in the window's pixels.
int CellWidth() {
  return static_cast<int>(font->w) * scale;
}

int CellHeight() {
  return static_cast<int>(font->h) * scale;
}

// The window's pixels of a rectangle of cells.
SDL_Rect CellsToPixels(const txt_cell_rect_t& cells) {
  const int cell_w = CellWidth();
  const int cell_h = CellHeight();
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
    host->warn("TEXTSCREEN_SCALE is not 1, 2, 3 or 4; ignored");
  }
  return choice.scale;
}

// From a signal handler, as SDL's own handler does it.
void RequestQuit() {
  SDL_Event quit {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

int SdlInit(const txt_backend_host_t* given) {
  host = given;
  std::string why;
  if (!TXT_OpenRealDisplay(txt_display_need_t::window, &why)) {
    host->say_why_not(why.c_str());
    return 0;
  }
  font = ChooseFont();
  scale = ChooseScale();
  screen = TXT_OpenWindowPixels(TXT_SCREEN_W * static_cast<int>(font->w) * scale,
                                TXT_SCREEN_H * static_cast<int>(font->h) * scale);
  if (screen == nullptr) {
    host->say_why_not(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
      why = "no glyph drawing for a " + std::to_string(font->w) + " x " + std::to_string(font->h) +
            " font at scale " + std::to_string(scale);
      throw std::bad_alloc();
    }
  } catch (const std::bad_alloc&) {
    host->say_why_not(why.empty() ? "out of memory" : why.c_str());
    TXT_CloseWindowPixels();
    screen = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
  }

  SDL_EnableKeyRepeat(500, 30);
  TXT_OpenDisplayWait();
  // While the window is open, SIGINT, SIGQUIT and SIGTERM ask it to close, as its close button
  // does, the way SDL's own handler would (which SDL leaves out beside the program's).
  TXT_SetQuitRequest(TXT_SignalBit(SIGINT) | TXT_SignalBit(SIGQUIT) | TXT_SignalBit(SIGTERM), RequestQuit);
  return 1;
}

void SdlShutdown() {
  TXT_SetQuitRequest(0, nullptr);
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
  TXT_IdleWait(timeout, cells_blink);
}

void SdlSetWindowTitle(const char* title) {
  SDL_WM_SetCaption(title, nullptr);
}
int SdlGetChar() {
  bool exposed = false;
  const int code = TXT_NextInputCode(*host, CellWidth(), CellHeight(), &exposed);
  if (exposed) {
    shown_cells_valid = false;
  }
  return code;
}

int SdlGetModifierState(txt_modifier_t mod) {
  return TXT_InputModifierState(mod);
}

void SdlGetMousePosition(int* x, int* y) {
  TXT_MouseCell(CellWidth(), CellHeight(), x, y);
}

// Key mapping is read from the host at each key.
void SdlSettingsChanged() {}

int SdlScale() {
  return scale;
}

// The window needs nothing around another program.
void SdlHandOver() {}
void SdlTakeBack() {}

// Takes the exposures SDL queued out of its queue; true when there was one.
bool TakeExposures() {
  SDL_Event exposure;
  bool taken = false;
  while (SDL_PeepEvents(&exposure, 1, SDL_GETEVENT, SDL_VIDEOEXPOSEMASK) > 0) {
    taken = true;
  }
  return taken;
}

// While another program runs, the window is shown as it was: SDL 1.2 shows an uncovered part of
// it again from its own image when its events are pumped; where the library only queues an
// exposure, the surface, which holds what was last shown, is shown again whole. So it is at
// once when an exposure read with the input before the wait is still to be answered by the
// next refresh. Input stays in SDL's queue for get_char.
void SdlWaitShowing(int fd) {
  bool show_whole = !shown_cells_valid;
  for (;;) {
    SDL_PumpEvents();
    if (TakeExposures() || show_whole) {
      SDL_Rect whole = {0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
      TXT_ShowWindowRects(&whole, 1);
      show_whole = false;
      continue;
    }
    if (TXT_WaitOnDisplayOrDescriptor(fd)) {
      return;
    }
  }
}

// The window shows the selection by its colours alone; it has no cursor to put on the focus.
void SdlSetFocus(const txt_focus_t&) {}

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
    .wait_showing = SdlWaitShowing,
    .scale = SdlScale,
    .set_focus = SdlSetFocus,
};
