/*
 * Takes SDL's events off the queue one at a time and turns them into input codes. Each event
 * passes the false-press filter, is noted if it is a key or an exposure, and is offered to the
 * host's callback, in that order, before it is translated. An event that gives no code lets the
 * loop go on to the next. The modifier counts and the last pointer cell are kept between calls and
 * follow only events the callback leaves alone.
 */
#include "sdl_input.h"

#include "sdl_library.h"
#include "sdl_wait.h"
#include "txt_keys.h"

namespace {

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

// The table is searched first, so its keys keep their codes with key mapping on too. For other
// keys the mapping gives the typed character, which is 0 when the key types none.
int TranslateKey(const SDL_keysym& key, int key_mapping) {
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
  // A count rather than a flag: with both Shift keys down, releasing one leaves 1 and Shift still
  // held.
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
      // SDL numbers buttons from 1, so button 4 gives TXT_MOUSE_CODE_BASE + 3.
      return TXT_MOUSE_CODE_BASE + button - 1;
  }
}

// Stores the new cell as it reports it, so a second call at the same place returns false and
// motion within one cell gives no input.
bool MouseHasMoved(int cell_w, int cell_h) {
  int x;
  int y;
  TXT_MouseCell(cell_w, cell_h, &x, &y);
  if (x != last_x || y != last_y) {
    last_x = x;
    last_y = y;
    return true;
  }
  return false;
}

}  // namespace

// The division rounds down: with cells 8 pixels wide, pixel 17 is in column 2. Neither cell size
// may be zero.
void TXT_MouseCell(int cell_w, int cell_h, int* x, int* y) {
  int px;
  int py;
  SDL_GetMouseState(&px, &py);
  *x = static_cast<int>(static_cast<unsigned>(px) / static_cast<unsigned>(cell_w));
  *y = static_cast<int>(static_cast<unsigned>(py) / static_cast<unsigned>(cell_h));
}

// Returns at the first event that yields a code and leaves the rest queued for the next call.
// *exposed is only ever set to true here, so the caller must clear it first.
int TXT_NextInputCode(const txt_backend_host_t& host, int cell_w, int cell_h, bool* exposed) {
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
      *exposed = true;
    }
    // An exposure is noted before this point, so the caller learns of it even when the callback
    // consumes the event.
    if (host.offer_event(&ev)) {
      continue;
    }
    switch (ev.type) {
      case SDL_KEYDOWN:
        // Counted before returning, so a caller that asks for the modifier state on receiving this
        // code sees the key included.
        UpdateModifierState(ev.key.keysym.sym, true);
        return TranslateKey(ev.key.keysym, host.key_mapping);
      case SDL_KEYUP:
        UpdateModifierState(ev.key.keysym.sym, false);
        break;
      case SDL_MOUSEMOTION:
        if (MouseHasMoved(cell_w, cell_h)) {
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

int TXT_InputModifierState(txt_modifier_t mod) {
  return modifier_state[mod] > 0 ? 1 : 0;
}
