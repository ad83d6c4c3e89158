// SDL 1.2 back end of the text screen: the window, the refresh of cells into its 8-bit pixels
// (which sdl_present shows), the idle wait and the translation of SDL events into input
// codes.
#include "txt_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "txt_backend.h"
#include "sdl_changed_cells.h"
#include "txt_keys.h"
#include "txt_signals.h"
#include "sdl_scale.h"
#include "sdl_scaled_glyphs.h"
#include "sdl_library.h"
#include "sdl_present.h"
#include "sdl_wait.h"

static_assert(sizeof(txt_rgb_t) == sizeof(SDL_Color));

const txt_rgb_t ega_colors[16] = {
    {0, 0, 0, 0},       {0, 0, 168, 0},     {0, 168, 0, 0},     {0, 168, 168, 0},
    {168, 0, 0, 0},     {168, 0, 168, 0},   {168, 84, 0, 0},    {168, 168, 168, 0},
    {84, 84, 84, 0},    {84, 84, 254, 0},   {84, 254, 84, 0},   {84, 254, 254, 0},
    {254, 84, 84, 0},   {254, 84, 254, 0},  {254, 254, 84, 0},  {254, 254, 254, 0},
};

const txt_font_t main_font = {main_font_data, 8, 16};
const txt_font_t small_font = {small_font_data, 4, 8};

namespace {

constexpr int kBlinkPeriod = TXT_BLINK_PERIOD_MS;
// How long sdl12-compat is given before a refresh it put off is shown by the next pump.
constexpr int kDeferredFrameWait = 20;

SDL_Surface* screen = nullptr;
std::vector<unsigned char>& screendata = TXT_ScreenCells();
const txt_font_t* font = &main_font;
// Each font pixel is a scale x scale block of the window; scaled_glyphs draws when it is over 1.
int scale = 1;
txt_scaled_glyphs_t scaled_glyphs;

// The cells as the window shows them (TXT_ShownCell), so that a full refresh redraws only the
// cells that differ. Not valid after a restart or an exposure: the next refresh draws whole.
std::vector<uint16_t> shown_cells;
bool shown_cells_valid = false;
// Scratch space of the full refresh, kept to spare an allocation per frame.
std::vector<uint16_t> frame_cells;
std::vector<txt_cell_rect_t> changed_rects;
std::vector<SDL_Rect> changed_pixels;

// Each glyph row byte expanded to one byte per pixel (0xFF for a set pixel), so that a glyph
// row is drawn with one masked store instead of a test per pixel.
struct RowMasks {
  uint64_t wide[256];   // 8 pixels, pixel i in byte i
  uint32_t narrow[256]; // 4 pixels from bits 7-4, pixel i in byte i
};

constexpr RowMasks MakeRowMasks() {
  RowMasks m{};
  for (int b = 0; b < 256; ++b) {
    uint64_t wide = 0;
    for (int i = 0; i < 8; ++i) {
      if (b & (0x80 >> i)) {
        wide |= uint64_t{0xFF} << (8 * i);
      }
    }
    m.wide[b] = wide;
    m.narrow[b] = static_cast<uint32_t>(wide & 0xFFFFFFFFu);
  }
  return m;
}

// The stores below write pixel i of a row at the lowest address first.
static_assert(std::endian::native == std::endian::little);
constexpr RowMasks kRowMasks = MakeRowMasks();

int LimitToRange(int value, int min, int max) {
  return std::clamp(value, min, max);
}

// A blinking cell shows its glyph while the 250 ms phase of the clock is odd and only its
// background while it is even. A refresh reads the phase once, so all it draws agrees.
bool BlinkVisibleNow() {
  return TXT_BlinkGlyphsShown(SDL_GetTicks());
}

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

// Every glyph of the font in use with each pixel row spread to one byte per pixel (0xFF where
// the glyph is set), built when the screen opens. Drawing a glyph row is then one load, two
// logic operations and one store: bg ^ ((fg ^ bg) & mask).
std::vector<uint64_t> wide_glyphs;    // 8 x 16: 256 * 16 rows of 8 pixels
std::vector<uint32_t> narrow_glyphs;  // 4 x 8: 256 * 8 rows of 4 pixels

void SpreadGlyphs() {
  wide_glyphs.assign(font->w == 8 ? 256 * font->h : 0, 0);
  narrow_glyphs.assign(font->w == 4 ? 256 * font->h : 0, 0);
  for (uint32_t i = 0; i < 256 * font->h; ++i) {
    if (font->w == 8) {
      wide_glyphs[i] = kRowMasks.wide[font->data[i]];
    } else {
      narrow_glyphs[i] = kRowMasks.narrow[font->data[i]];
    }
  }
}

// Two cells side by side, drawn with one store per pixel row.
typedef uint64_t WidePair __attribute__((vector_size(16)));
typedef uint32_t NarrowPair __attribute__((vector_size(8)));
template <typename Pixels> struct PairOf;
template <> struct PairOf<uint64_t> { using type = WidePair; };
template <> struct PairOf<uint32_t> { using type = NarrowPair; };

template <typename Pixels, uint32_t kW, uint32_t kH>
void RenderCells(int y, int x1, int x_end, const Pixels* glyphs, bool blink_visible) {
  constexpr Pixels kSpread = static_cast<Pixels>(0x0101010101010101ull);
  using Pair = typename PairOf<Pixels>::type;
  const int pitch = screen->pitch;
  uint8_t* out = static_cast<uint8_t*>(screen->pixels) + y * kH * pitch + x1 * kW;
  const unsigned char* cell = &screendata[(y * TXT_SCREEN_W + x1) * 2];
  int x = x1;
  for (; x + 1 < x_end; x += 2, cell += 4, out += 2 * kW) {
    const CellColors left = ColorsOf(cell[1], blink_visible);
    const CellColors right = ColorsOf(cell[3], blink_visible);
    const Pair bg = {static_cast<Pixels>(left.bg * kSpread),
                     static_cast<Pixels>(right.bg * kSpread)};
    const Pair fg_xor_bg = {static_cast<Pixels>((left.fg ^ left.bg) * kSpread),
                            static_cast<Pixels>((right.fg ^ right.bg) * kSpread)};
    const Pixels* left_glyph = glyphs + cell[0] * kH;
    const Pixels* right_glyph = glyphs + cell[2] * kH;
    uint8_t* row = out;
    for (uint32_t r = 0; r < kH; ++r, row += pitch) {
      const Pair mask = {left_glyph[r], right_glyph[r]};
      const Pair pixels = bg ^ (fg_xor_bg & mask);
      std::memcpy(row, &pixels, sizeof pixels);
    }
  }
  if (x < x_end) {
    const CellColors colors = ColorsOf(cell[1], blink_visible);
    const Pixels bg = static_cast<Pixels>(colors.bg * kSpread);
    const Pixels fg_xor_bg = static_cast<Pixels>((colors.fg ^ colors.bg) * kSpread);
    const Pixels* glyph = glyphs + cell[0] * kH;
    for (uint32_t r = 0; r < kH; ++r, out += pitch) {
      const Pixels pixels = bg ^ (fg_xor_bg & glyph[r]);
      std::memcpy(out, &pixels, sizeof pixels);
    }
  }
}

void UpdateScaledCells(int y, int x1, int x_end, bool blink_visible) {
  txt_cell_colors_t colors[TXT_SCREEN_W];
  const unsigned char* cells = &screendata[(y * TXT_SCREEN_W + x1) * 2];
  for (int i = 0; i < x_end - x1; ++i) {
    const CellColors c = ColorsOf(cells[i * 2 + 1], blink_visible);
    colors[i] = {static_cast<uint8_t>(c.fg), static_cast<uint8_t>(c.bg)};
  }
  const int pitch = screen->pitch;
  uint8_t* out = static_cast<uint8_t*>(screen->pixels) +
                 static_cast<ptrdiff_t>(y) * font->h * scale * pitch + x1 * font->w * scale;
  scaled_glyphs.DrawRow(cells, colors, x_end - x1, out, pitch);
}

// Renders cells x1 .. x_end-1 of row y into the surface and notes them as shown.
void UpdateCells(int y, int x1, int x_end, bool blink_visible) {
  if (scale > 1) {
    UpdateScaledCells(y, x1, x_end, blink_visible);
  } else if (font->w == 8) {
    RenderCells<uint64_t, 8, 16>(y, x1, x_end, wide_glyphs.data(), blink_visible);
  } else {
    RenderCells<uint32_t, 4, 8>(y, x1, x_end, narrow_glyphs.data(), blink_visible);
  }
  for (int x = x1; x < x_end; ++x) {
    const int i = y * TXT_SCREEN_W + x;
    shown_cells[i] = TXT_ShownCell(screendata[i * 2], screendata[i * 2 + 1], blink_visible);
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
  return TXT_ChooseFontForModes(std::getenv("TEXTSCREEN_FONT"), modes);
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

}  // namespace

const txt_font_t* TXT_FontForName(const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  if (std::strcmp(name, "small") == 0) {
    return &small_font;
  }
  if (std::strcmp(name, "normal") == 0) {
    return &main_font;
  }
  return nullptr;
}

const txt_font_t* TXT_ChooseFontForModes(const char* font_env,
                                         std::span<const txt_mode_size_t> modes) {
  if (const txt_font_t* named = TXT_FontForName(font_env)) {
    return named;
  }
  if (modes.empty()) {
    return &main_font;
  }
  for (const txt_mode_size_t& mode : modes) {
    if (mode.w >= 640 && mode.h >= 480) {
      return &main_font;
    }
  }
  return &small_font;
}

namespace {

// From a signal handler, as SDL's own handler does it.
void RequestQuit() {
  SDL_Event quit {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

int SdlInit() {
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
  std::memcpy(colors, ega_colors, sizeof colors);
  TXT_SetWindowColors(colors, 0, 16);
  SDL_EnableUNICODE(1);

  try {
    screendata.assign(TXT_SCREEN_BYTES, 0);
    shown_cells.assign(TXT_SCREEN_W * TXT_SCREEN_H, 0);
    frame_cells.assign(TXT_SCREEN_W * TXT_SCREEN_H, 0);
    shown_cells_valid = false;
    SpreadGlyphs();
    if (scale > 1) {
      scaled_glyphs.Build(*font, scale);
    }
  } catch (const std::bad_alloc&) {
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
  screendata.clear();
  screendata.shrink_to_fit();
  shown_cells_valid = false;
  TXT_CloseWindowPixels();
  screen = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlUpdateScreenArea(int x, int y, int w, int h) {
  const int x1 = LimitToRange(x, 0, TXT_SCREEN_W);
  const int y1 = LimitToRange(y, 0, TXT_SCREEN_H);
  const int x_end = LimitToRange(x + w, 0, TXT_SCREEN_W);
  const int y_end = LimitToRange(y + h, 0, TXT_SCREEN_H);

  // An empty or inverted rectangle must not reach SDL: a zero size there means the whole
  // window, and a negative one would be taken as a huge unsigned size.
  if (x_end <= x1 || y_end <= y1) {
    return;
  }
  const bool blink_visible = BlinkVisibleNow();
  for (int j = y1; j < y_end; ++j) {
    UpdateCells(j, x1, x_end, blink_visible);
  }
  SDL_Rect pixels = CellsToPixels({x1, y1, x_end - x1, y_end - y1});
  TXT_ShowWindowRects(&pixels, 1);
}

void SdlUpdateScreen() {
  const bool blink_visible = BlinkVisibleNow();
  for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
    frame_cells[i] = TXT_ShownCell(screendata[i * 2], screendata[i * 2 + 1], blink_visible);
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
      UpdateCells(y, r.x, r.x + r.w, blink_visible);
    }
    changed_pixels.push_back(CellsToPixels(r));
  }
  shown_cells_valid = true;
  TXT_ShowWindowRects(changed_pixels.data(), static_cast<int>(changed_pixels.size()));
}

void SdlSleep(int timeout) {
  const bool on_display = TXT_CanWaitOnDisplay();
  bool unlimited = false;
  if (TXT_ScreenHasBlinkingChars()) {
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
  // sdl12-compat differs twice: it also reads the server while it shows a refresh, into a
  // queue of SDL 2's that only a pump hands on, so it is pumped once first; and it may put
  // off showing a refresh until a later pump, so the first wait ends soon.
  const bool compat = TXT_LibraryIsSdl12Compat();
  if (compat) {
    SDL_PumpEvents();
  }
  bool first_wait = compat;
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
    if (first_wait && (wait < 0 || wait > kDeferredFrameWait)) {
      wait = kDeferredFrameWait;
    }
    first_wait = false;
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

// Survives a restart of the screen, like the rest of the input state.
int key_mapping = 1;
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
  if (key_mapping) {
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

bool MouseHasMoved() {
  int x;
  int y;
  TXT_GetMousePosition(&x, &y);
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
    if (TXT_OfferEventToCallback(&ev)) {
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

void SdlGetMousePosition(int* x, int* y) {
  int px;
  int py;
  SDL_GetMouseState(&px, &py);
  *x = static_cast<int>(static_cast<unsigned>(px) / (font->w * static_cast<unsigned>(scale)));
  *y = static_cast<int>(static_cast<unsigned>(py) / (font->h * static_cast<unsigned>(scale)));
}

void SdlEnableKeyMapping(int enable) {
  key_mapping = enable;
}

// The window needs nothing around another program.
void SdlHandOver() {}
void SdlTakeBack() {}

}  // namespace

const txt_backend_t txt_sdl_backend = {
    .init = SdlInit,
    .shutdown = SdlShutdown,
    .update_screen_area = SdlUpdateScreenArea,
    .update_screen = SdlUpdateScreen,
    .sleep = SdlSleep,
    .set_window_title = SdlSetWindowTitle,
    .get_char = SdlGetChar,
    .get_modifier_state = SdlGetModifierState,
    .get_mouse_position = SdlGetMousePosition,
    .enable_key_mapping = SdlEnableKeyMapping,
    .hand_over = SdlHandOver,
    .take_back = SdlTakeBack,
};

int TXT_GetScreenScale() {
  return scale;
}
