// The text screen's interface over its back ends: the choice of the back end, made once when
// the screen first opens, and what every back end shares (the cell buffer, the key
// descriptions, the raw event callback).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "txt_backend.h"
#include "txt_keys.h"
#include "txt_signals.h"

namespace {

// Until a screen has been opened, the window's back end answers (it also answers for input
// state that survives a restart of the screen).
const txt_backend_t* active = &txt_sdl_backend;
bool chosen = false;
bool fell_back_to_terminal = false;

TxtSDLEventCallbackFunc event_callback = nullptr;
void* event_callback_data = nullptr;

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

int OpenWith(const txt_backend_t* backend) {
  if (!backend->init()) {
    return 0;
  }
  active = backend;
  chosen = true;
  return 1;
}

}  // namespace

std::vector<unsigned char>& TXT_ScreenCells() {
  static std::vector<unsigned char> cells;
  return cells;
}

txt_backend_request_t TXT_BackendRequest(const char* value) {
  if (value == nullptr) return TXT_BACKEND_AUTOMATIC;
  if (std::strcmp(value, "sdl") == 0) return TXT_BACKEND_SDL;
  if (std::strcmp(value, "terminal") == 0) return TXT_BACKEND_TERMINAL;
  return TXT_BACKEND_INVALID;
}

int TXT_Init() {
  std::vector<unsigned char>& cells = TXT_ScreenCells();
  try {
    cells.assign(TXT_SCREEN_BYTES, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Before any back end opens: SDL then leaves the signals to the program.
  TXT_InstallEndingSignals();
  int opened = 0;
  if (chosen) {
    // A restart keeps the back end the first opening chose.
    opened = active->init();
  } else {
    switch (TXT_BackendRequest(std::getenv("TEXTSCREEN_BACKEND"))) {
      case TXT_BACKEND_SDL:
        opened = OpenWith(&txt_sdl_backend);
        break;
      case TXT_BACKEND_TERMINAL:
        opened = OpenWith(&txt_terminal_backend);
        break;
      case TXT_BACKEND_AUTOMATIC:
        opened = OpenWith(&txt_sdl_backend);
        if (!opened && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
          opened = OpenWith(&txt_terminal_backend);
          fell_back_to_terminal = opened != 0;
        }
        break;
      case TXT_BACKEND_INVALID:
        break;
    }
  }
  if (!opened) {
    cells.clear();
    cells.shrink_to_fit();
  }
  return opened;
}

void TXT_Shutdown() {
  active->shutdown();
  std::vector<unsigned char>& cells = TXT_ScreenCells();
  cells.clear();
  cells.shrink_to_fit();
}

int TXT_ScreenIsTerminal() {
  return active == &txt_terminal_backend ? 1 : 0;
}

int TXT_FellBackToTerminal() {
  return fell_back_to_terminal ? 1 : 0;
}

unsigned char* TXT_GetScreenData() {
  std::vector<unsigned char>& cells = TXT_ScreenCells();
  return cells.empty() ? nullptr : cells.data();
}

void TXT_UpdateScreenArea(int x, int y, int w, int h) {
  active->update_screen_area(x, y, w, h);
}

void TXT_UpdateScreen() {
  active->update_screen();
}

int TXT_ScreenHasBlinkingChars() {
  const std::vector<unsigned char>& cells = TXT_ScreenCells();
  for (size_t i = 1; i < cells.size(); i += 2) {
    if (cells[i] & 0x80) {
      return 1;
    }
  }
  return 0;
}

void TXT_Sleep(int timeout) {
  active->sleep(timeout);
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
  // Both back ends keep it, so that it survives whichever one opens.
  txt_sdl_backend.enable_key_mapping(enable);
  txt_terminal_backend.enable_key_mapping(enable);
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

int TXT_OfferEventToCallback(SDL_Event* event) {
  return event_callback != nullptr && event_callback(event, event_callback_data) != 0;
}
