/*
 * Plays the part of a screen and its input devices behind the toolkit's back-end table. Input is
 * queued through ScriptedBackend and waits until the toolkit asks for it in GetChar, which turns
 * entries into codes. In the other direction, Refresh copies drawn cells into a buffer that can be
 * read back. Both sides share one file-level state, so whatever is queued, held or shown stays
 * until Reset. Init must have stored the host before keys or raw events are read.
 */
#include "scripted_backend.h"

#include <cstring>
#include <deque>
#include <utility>

#include "txt_keys.h"

namespace txt_test {

namespace {

struct Entry {
  enum class Kind { kKey, kModifier, kMove, kButton, kRaw };
  Kind kind = Kind::kKey;
  int mapped = 0;    // kKey: the code with key mapping on; kButton: the mouse code
  int unmapped = 0;  // kKey: the code with key mapping off
  txt_modifier_t mod = TXT_MOD_SHIFT;  // kModifier
  bool pressed = false;                // kModifier
  int x = 0;                           // kMove, kButton
  int y = 0;
  ScriptedBackend::RawEvent raw;  // kRaw
};

struct State {
  const txt_backend_host_t* host = nullptr;
  std::deque<Entry> queue;
  std::vector<unsigned char> shown = std::vector<unsigned char>(TXT_SCREEN_BYTES, 0);
  txt_cell_rect_t last_area = {0, 0, 0, 0};
  int refreshes = 0;
  bool modifiers[TXT_NUM_MODIFIERS] = {false, false, false};
  // Follows the latest queued move or click at once, ahead of GetChar reading it.
  int pointer_x = 0;
  int pointer_y = 0;
  // The cell the toolkit last learned of through a code, as the SDL back end keeps it.
  int seen_x = 0;
  int seen_y = 0;
  txt_focus_t focus = {-1, -1, false};
};

State state;

int ModifierKeyCode(txt_modifier_t mod) {
  switch (mod) {
    case TXT_MOD_SHIFT:
      return KEY_RSHIFT;
    case TXT_MOD_CTRL:
      return KEY_RCTRL;
    case TXT_MOD_ALT:
      return KEY_RALT;
    case TXT_NUM_MODIFIERS:
      break;
  }
  return 0;
}

int Init(const txt_backend_host_t* host) {
  state.host = host;
  return 1;
}

void Shutdown() {
  state.host = nullptr;
}

// Copies only the refreshed area, so cells outside it keep what was shown before and a forgotten
// refresh stays visible to a test.
void Refresh(const txt_refresh_t& refresh) {
  const txt_cell_rect_t& a = refresh.area;
  for (int y = a.y; y < a.y + a.h; ++y) {
    // A cell takes two bytes. On the 80-column screen, cell (5, 2) starts at (2 * 80 + 5) * 2 =
    // 330.
    const size_t from = static_cast<size_t>(y * TXT_SCREEN_W + a.x) * 2;
    std::memcpy(state.shown.data() + from, refresh.cells + from, static_cast<size_t>(a.w) * 2);
  }
  state.last_area = a;
  ++state.refreshes;
}

// The clock stands still at 0: the blink phase stays the hidden one.
uint32_t Clock() {
  return 0;
}

// Never waits: the script is all the input there will be.
void Sleep(int, bool) {}

// Shows no title.
void SetWindowTitle(const char*) {}

// Entries that give no code are used up and the loop goes on to the next. The result is -1 once
// the queue is empty and 0 for a pointer move.
int GetChar() {
  while (!state.queue.empty()) {
    Entry e = std::move(state.queue.front());
    state.queue.pop_front();
    switch (e.kind) {
      case Entry::Kind::kKey:
        // The choice is made when the key is read, so a change of key mapping after queueing still
        // counts.
        return state.host->key_mapping ? e.mapped : e.unmapped;
      case Entry::Kind::kModifier:
        // The modifier changes when its entry is read, not when it is queued, so it lines up with
        // the keys around it. A release changes the state but gives no code.
        state.modifiers[e.mod] = e.pressed;
        if (e.pressed) {
          return ModifierKeyCode(e.mod);
        }
        break;
      case Entry::Kind::kMove:
        // A move is reported only if it reaches a new cell. After a click at (10, 5), a move to
        // (10, 5) is dropped while one to (11, 5) returns 0.
        if (e.x != state.seen_x || e.y != state.seen_y) {
          state.seen_x = e.x;
          state.seen_y = e.y;
          return 0;
        }
        break;
      case Entry::Kind::kButton:
        state.seen_x = e.x;
        state.seen_y = e.y;
        return e.mapped;
      case Entry::Kind::kRaw:
        // The entry has already left the queue, so the callback may queue more, and this same call
        // goes on to read it.
        e.raw(state.host->offer_event);
        break;
    }
  }
  return -1;
}

int GetModifierState(txt_modifier_t mod) {
  return state.modifiers[mod] ? 1 : 0;
}

void GetMousePosition(int* x, int* y) {
  *x = state.pointer_x;
  *y = state.pointer_y;
}

// Key mapping is read from the host at each key.
void SettingsChanged() {}

// Shows nothing another program could disturb.
void HandOver() {}
void TakeBack() {}
// With nothing on display to keep up, waiting for the descriptor is all there is to do.
void WaitShowing(int fd) { TXT_WaitForDescriptor(fd); }

int Scale() {
  return 1;
}

void SetFocus(const txt_focus_t& focus) {
  state.focus = focus;
}

void Push(Entry e) {
  state.queue.push_back(std::move(e));
}

}  // namespace

const txt_backend_t ScriptedBackend::kTable = {
    .init = Init,
    .shutdown = Shutdown,
    .refresh = Refresh,
    .clock_ms = Clock,
    .sleep = Sleep,
    .set_window_title = SetWindowTitle,
    .get_char = GetChar,
    .get_modifier_state = GetModifierState,
    .get_mouse_position = GetMousePosition,
    .settings_changed = SettingsChanged,
    .hand_over = HandOver,
    .take_back = TakeBack,
    .wait_showing = WaitShowing,
    .scale = Scale,
    .set_focus = SetFocus,
};

// The host belongs to the open screen, not to the script, so it is carried over; losing it would
// make Open answer false and leave GetChar without its host.
void ScriptedBackend::Reset() {
  const txt_backend_host_t* host = state.host;
  state = State{};
  state.host = host;
}

// Codes of modifier keys go in as modifier presses, so that the modifier state changes along with
// the code. No release is queued, so the modifier stays down until one is. Other keys give the
// same code with mapping on or off.
void ScriptedBackend::QueueKey(int code) {
  for (int mod = 0; mod < TXT_NUM_MODIFIERS; ++mod) {
    if (code == ModifierKeyCode(static_cast<txt_modifier_t>(mod))) {
      QueueModifierPress(static_cast<txt_modifier_t>(mod));
      return;
    }
  }
  QueueKey(code, code);
}

void ScriptedBackend::QueueKey(int mapped, int unmapped) {
  Entry e;
  e.kind = Entry::Kind::kKey;
  e.mapped = mapped;
  e.unmapped = unmapped;
  Push(std::move(e));
}

void ScriptedBackend::QueueModifierPress(txt_modifier_t mod) {
  Entry e;
  e.kind = Entry::Kind::kModifier;
  e.mod = mod;
  e.pressed = true;
  Push(std::move(e));
}

void ScriptedBackend::QueueModifierRelease(txt_modifier_t mod) {
  Entry e;
  e.kind = Entry::Kind::kModifier;
  e.mod = mod;
  e.pressed = false;
  Push(std::move(e));
}

void ScriptedBackend::QueueMove(int x, int y) {
  state.pointer_x = x;
  state.pointer_y = y;
  Entry e;
  e.kind = Entry::Kind::kMove;
  e.x = x;
  e.y = y;
  Push(std::move(e));
}

void ScriptedBackend::QueueButton(int x, int y, int code) {
  state.pointer_x = x;
  state.pointer_y = y;
  Entry e;
  e.kind = Entry::Kind::kButton;
  e.mapped = code;
  e.x = x;
  e.y = y;
  Push(std::move(e));
}

// The callback runs later, inside GetChar, so anything it refers to must still exist then.
void ScriptedBackend::QueueRawEvent(RawEvent offer) {
  Entry e;
  e.kind = Entry::Kind::kRaw;
  e.raw = std::move(offer);
  Push(std::move(e));
}

int ScriptedBackend::Pending() {
  return static_cast<int>(state.queue.size());
}

// Takes effect at once and queues nothing, so the toolkit sees the state without receiving a key
// code.
void ScriptedBackend::HoldModifier(txt_modifier_t mod, bool held) {
  state.modifiers[mod] = held;
}

// The seen cell moves too, so a queued move to this same cell gives no code.
void ScriptedBackend::PlacePointer(int x, int y) {
  state.pointer_x = state.seen_x = x;
  state.pointer_y = state.seen_y = y;
}

// This is the live buffer, which later refreshes overwrite; copy it to compare before and after.
const std::vector<unsigned char>& ScriptedBackend::ShownCells() {
  return state.shown;
}

txt_cell_rect_t ScriptedBackend::LastRefreshArea() {
  return state.last_area;
}

int ScriptedBackend::Refreshes() {
  return state.refreshes;
}

txt_focus_t ScriptedBackend::Focus() {
  return state.focus;
}

bool ScriptedBackend::Open() {
  return state.host != nullptr;
}

}  // namespace txt_test
