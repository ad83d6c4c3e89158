// The text screen's interface over its back ends: the cell buffer, the palette, the fonts and
// their choice, the settings, the key descriptions and the raw event callback, kept here once
// and handed to the back end that shows the screen (txt_backend.h). The back end is chosen once,
// when the screen first opens; before that and after each shutdown a null back end answers,
// which draws nothing and reads no input.
#include "txt_sdl.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "txt_backend.h"
#include "txt_keys.h"
#include "txt_signals.h"

const txt_rgb_t ega_colors[16] = {
    {0, 0, 0, 0},       {0, 0, 168, 0},     {0, 168, 0, 0},     {0, 168, 168, 0},
    {168, 0, 0, 0},     {168, 0, 168, 0},   {168, 84, 0, 0},    {168, 168, 168, 0},
    {84, 84, 84, 0},    {84, 84, 254, 0},   {84, 254, 84, 0},   {84, 254, 254, 0},
    {254, 84, 84, 0},   {254, 84, 254, 0},  {254, 254, 84, 0},  {254, 254, 254, 0},
};

const txt_font_t main_font = {main_font_data, 8, 16};
const txt_font_t small_font = {small_font_data, 4, 8};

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

// ---------------------------------------------------------------------------------------------
// The null back end: what answers while no screen is open.

int NullInit(const txt_backend_host_t*) { return 0; }
void NullShutdown() {}
void NullRefresh(const txt_refresh_t&) {}
uint32_t NullClock() { return 0; }
void NullSleep(int, bool) {}
void NullSetWindowTitle(const char*) {}
int NullGetChar() { return -1; }
int NullGetModifierState(txt_modifier_t) { return 0; }
void NullGetMousePosition(int* x, int* y) {
  *x = 0;
  *y = 0;
}
void NullSettingsChanged() {}
void NullHandOver() {}
void NullTakeBack() {}
void NullWaitShowing(int fd) { TXT_WaitForDescriptor(fd); }
int NullScale() { return 1; }
void NullSetFocus(const txt_focus_t&) {}

constexpr txt_backend_t kNullBackend = {
    .init = NullInit,
    .shutdown = NullShutdown,
    .refresh = NullRefresh,
    .clock_ms = NullClock,
    .sleep = NullSleep,
    .set_window_title = NullSetWindowTitle,
    .get_char = NullGetChar,
    .get_modifier_state = NullGetModifierState,
    .get_mouse_position = NullGetMousePosition,
    .settings_changed = NullSettingsChanged,
    .hand_over = NullHandOver,
    .take_back = NullTakeBack,
    .wait_showing = NullWaitShowing,
    .scale = NullScale,
    .set_focus = NullSetFocus,
};

// ---------------------------------------------------------------------------------------------
// The state of the interface

// The back end that shows the screen now: the null one while none is open.
const txt_backend_t* active = &kNullBackend;
// The back end the first opening chose, which every later opening takes again.
const txt_backend_t* chosen = nullptr;
bool fell_back_to_terminal = false;

std::vector<unsigned char> cells;
constexpr txt_focus_t kNoFocus = {-1, -1, false};
txt_focus_t focus = kNoFocus;

TxtSDLEventCallbackFunc event_callback = nullptr;
void* event_callback_data = nullptr;

int OfferEventToCallback(SDL_Event* event) {
  return event_callback != nullptr && event_callback(event, event_callback_data) != 0;
}

const txt_font_t* ChooseFont(std::span<const txt_mode_size_t> modes) {
  return TXT_ChooseFontForModes(std::getenv("TEXTSCREEN_FONT"), modes);
}

// What the last opening has to tell the user (TXT_InitFailureReason, TXT_InitWarnings), and
// the warnings of the back end being opened, kept only when it opens.
std::string init_failure;
std::vector<std::string> init_warnings;
std::vector<std::string> opening_warnings;

void SayWhyNot(const char* reason) {
  if (reason == nullptr || reason[0] == '\0') return;
  if (!init_failure.empty()) init_failure += "; ";
  init_failure += reason;
}

void Warn(const char* line) {
  if (line != nullptr) opening_warnings.emplace_back(line);
}

// Kept here once, for whichever back end opens; key mapping survives a restart of the screen.
txt_backend_host_t host = {
    .palette = ega_colors,
    .choose_font = ChooseFont,
    .key_mapping = 1,
    .offer_event = OfferEventToCallback,
    .say_why_not = SayWhyNot,
    .warn = Warn,
};

struct KeyName {
  int code;
  const char* name;
};

constexpr KeyName kKeyNames[] = {
    {KEY_BACKSPACE, "BKSP"}, {KEY_TAB, "TAB"},        {KEY_ENTER, "ENTER"},
    {KEY_ESCAPE, "ESC"},     {KEY_SPACE, "SPACE"},    {KEY_MINUS, "MINUS"},
    {KEY_EQUALS, "EQUALS"},  {KEY_RCTRL, "CTRL"},     {KEY_LEFTARROW, "LEFT"},
    {KEY_UPARROW, "UP"},     {KEY_RIGHTARROW, "RIGHT"}, {KEY_DOWNARROW, "DOWN"},
    {KEY_RSHIFT, "SHIFT"},   {KEY_RALT, "ALT"},       {KEY_CAPSLOCK, "CAPS"},
    {KEY_F1, "F1"},          {KEY_F2, "F2"},          {KEY_F3, "F3"},
    {KEY_F4, "F4"},          {KEY_F5, "F5"},          {KEY_F6, "F6"},
    {KEY_F7, "F7"},          {KEY_F8, "F8"},          {KEY_F9, "F9"},
    {KEY_F10, "F10"},        {KEY_SCRLCK, "SCRLCK"},  {KEY_HOME, "HOME"},
    {KEY_PGUP, "PGUP"},      {KEY_END, "END"},        {KEY_PGDN, "PGDN"},
    {KEY_INS, "INS"},        {KEY_DEL, "DEL"},        {KEY_F11, "F11"},
    {KEY_F12, "F12"},        {KEY_PAUSE, "PAUSE"},
};

void ReleaseCells() {
  cells.clear();
  cells.shrink_to_fit();
}

// Opens the screen with the back end; it becomes the one every later opening takes.
int OpenWith(const txt_backend_t* backend) {
  opening_warnings.clear();
  if (!backend->init(&host)) {
    opening_warnings.clear();
    return 0;
  }
  init_failure.clear();
  init_warnings.swap(opening_warnings);
  opening_warnings.clear();
  active = backend;
  chosen = backend;
  return 1;
}

int OpenChosenBackend() {
  switch (TXT_BackendRequest(std::getenv("TEXTSCREEN_BACKEND"))) {
    case TXT_BACKEND_SDL:
      return OpenWith(&txt_sdl_backend);
    case TXT_BACKEND_TERMINAL:
      return OpenWith(&txt_terminal_backend);
    case TXT_BACKEND_AUTOMATIC:
      if (OpenWith(&txt_sdl_backend)) {
        return 1;
      }
      if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && OpenWith(&txt_terminal_backend)) {
        fell_back_to_terminal = true;
        return 1;
      }
      return 0;
    case TXT_BACKEND_INVALID:
      return 0;
  }
  return 0;
}

// Opens the screen with `backend`, or with the one the environment chooses when it is null.
int Open(const txt_backend_t* backend) {
  if (active != &kNullBackend) {
    // Already open: it stays as it is.
    return 1;
  }
  try {
    cells.assign(TXT_SCREEN_BYTES, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  init_failure.clear();
  init_warnings.clear();
  // Before any back end opens: SDL then leaves the signals to the program.
  TXT_InstallEndingSignals();
  const int opened = backend != nullptr ? OpenWith(backend) : OpenChosenBackend();
  if (!opened) {
    ReleaseCells();
  }
  focus = kNoFocus;
  return opened;
}

void Refresh(txt_cell_rect_t area, bool only_changes) {
  if (cells.empty()) {
    return;
  }
  const txt_refresh_t refresh = {
      .cells = cells.data(),
      .area = area,
      .only_changes = only_changes,
      .blink_visible = TXT_BlinkGlyphsShown(active->clock_ms()),
  };
  active->refresh(refresh);
}

}  // namespace

txt_backend_request_t TXT_BackendRequest(const char* value) {
  if (value == nullptr) return TXT_BACKEND_AUTOMATIC;
  if (std::strcmp(value, "sdl") == 0) return TXT_BACKEND_SDL;
  if (std::strcmp(value, "terminal") == 0) return TXT_BACKEND_TERMINAL;
  return TXT_BACKEND_INVALID;
}

int TXT_Init() {
  // A restart keeps the back end the first opening chose.
  return Open(chosen);
}

int TXT_InitWithBackend(const txt_backend_t* backend) {
  return backend != nullptr ? Open(backend) : 0;
}

void TXT_ForgetBackendChoice() {
  if (active == &kNullBackend) {
    chosen = nullptr;
    fell_back_to_terminal = false;
  }
}

void TXT_Shutdown() {
  const txt_backend_t* closing = active;
  active = &kNullBackend;
  closing->shutdown();
  ReleaseCells();
}

const std::string& TXT_InitFailureReason() {
  return init_failure;
}

const std::vector<std::string>& TXT_InitWarnings() {
  return init_warnings;
}

int TXT_OpenWindowDisplay(std::string* why) {
  return TXT_SdlOpenDisplayForAnswers(why);
}

int TXT_ScreenIsTerminal() {
  return active == &txt_terminal_backend ? 1 : 0;
}

int TXT_FellBackToTerminal() {
  return fell_back_to_terminal ? 1 : 0;
}

unsigned char* TXT_GetScreenData() {
  return cells.empty() ? nullptr : cells.data();
}

void TXT_UpdateScreenArea(int x, int y, int w, int h) {
  const int x1 = std::clamp(x, 0, TXT_SCREEN_W);
  const int y1 = std::clamp(y, 0, TXT_SCREEN_H);
  const int x_end = std::clamp(x + w, 0, TXT_SCREEN_W);
  const int y_end = std::clamp(y + h, 0, TXT_SCREEN_H);
  if (x_end <= x1 || y_end <= y1) {
    return;
  }
  Refresh({x1, y1, x_end - x1, y_end - y1}, false);
}

void TXT_UpdateScreen() {
  Refresh({0, 0, TXT_SCREEN_W, TXT_SCREEN_H}, true);
}

void TXT_SetScreenFocus(int x, int y, int editing) {
  const bool on_screen = x >= 0 && x < TXT_SCREEN_W && y >= 0 && y < TXT_SCREEN_H;
  const txt_focus_t wanted = on_screen ? txt_focus_t{x, y, editing != 0} : kNoFocus;
  if (wanted == focus) {
    return;
  }
  focus = wanted;
  active->set_focus(focus);
}

int TXT_GetScreenFocus(int* x, int* y, int* editing) {
  if (focus.x < 0) {
    return 0;
  }
  *x = focus.x;
  *y = focus.y;
  *editing = focus.editing ? 1 : 0;
  return 1;
}

int TXT_ScreenHasBlinkingChars() {
  for (size_t i = 1; i < cells.size(); i += 2) {
    if (cells[i] & 0x80) {
      return 1;
    }
  }
  return 0;
}

int TXT_GetScreenScale() {
  return active->scale();
}

void TXT_Sleep(int timeout) {
  active->sleep(timeout, TXT_ScreenHasBlinkingChars() != 0);
}

void TXT_SetWindowTitle(const char* title) {
  active->set_window_title(title);
}

void TXT_HandOverScreen() {
  active->hand_over();
}

void TXT_TakeBackScreen() {
  active->take_back();
}

void TXT_WaitShowingScreen(int fd) {
  active->wait_showing(fd);
}

int TXT_GetChar() {
  return active->get_char();
}

int TXT_GetModifierState(txt_modifier_t mod) {
  if (mod < 0 || mod >= TXT_NUM_MODIFIERS) {
    return 0;
  }
  return active->get_modifier_state(mod);
}

void TXT_GetMousePosition(int* x, int* y) {
  active->get_mouse_position(x, y);
}

void TXT_EnableKeyMapping(int enable) {
  host.key_mapping = enable;
  active->settings_changed();
}

void TXT_GetKeyDescription(int key, char* buf) {
  constexpr size_t kLongest = 14;  // "??" and a negative 32-bit number
  for (const KeyName& named : kKeyNames) {
    if (named.code == key) {
      std::snprintf(buf, kLongest, "%s", named.name);
      return;
    }
  }
  if (key >= 32 && key <= 126) {
    const int upper = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
    std::snprintf(buf, kLongest, "%c", upper);
    return;
  }
  std::snprintf(buf, kLongest, "??%i", key);
}

void TXT_SDL_SetEventCallback(TxtSDLEventCallbackFunc callback, void* user_data) {
  event_callback = callback;
  event_callback_data = user_data;
}
