// A back end for tests that shows the text screen nowhere and reads its input from a script:
// the toolkit is driven with its own input codes (KEY_* and the mouse codes) and pointer cells,
// and what it showed is read back from the cells as they were last refreshed. It implements
// the operation table of txt_backend.h and needs no SDL: only the raw events a test hands it
// (a joystick button, built by the test) pass through the host's raw event callback as the
// SDL back end passes them.
//
//   txt_test::ScriptedBackend::Reset();
//   TXT_InitWithBackend(&txt_test::ScriptedBackend::kTable);
//   ScriptedBackend::QueueKey(KEY_DOWNARROW);
//   ScriptedBackend::QueueButton(4, 7, TXT_MOUSE_CODE_LEFT);
//   ...run the main loop...
//   EXPECT_EQ(ScriptedBackend::Refreshes(), 1);
//
// Everything here is static: the operation table holds plain functions, and one screen is
// open at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "txt_backend.h"

namespace txt_test {

class ScriptedBackend {
 public:
  static const txt_backend_t kTable;

  // Empties the queue, the shown cells and the count, puts the pointer on cell 0, 0 and
  // releases every modifier. Call it while the screen is closed.
  static void Reset();

  // --- Input, read in the order queued --------------------------------------------------

  // A key whose code does not depend on key mapping (an arrow, Enter, F1, ...). The code of a
  // modifier's key (KEY_RSHIFT, KEY_RCTRL, KEY_RALT) is that modifier's press, below.
  static void QueueKey(int code);
  // A key that gives `mapped` while key mapping is on (the character typed) and `unmapped`
  // while it is off (the key's own symbol): 'A' and 'a' for Shift and the A key.
  static void QueueKey(int mapped, int unmapped);
  // A modifier's key pressed (it gives its key code, KEY_RSHIFT, KEY_RCTRL or KEY_RALT, and the
  // modifier is held from then on) or released (it gives no code).
  static void QueueModifierPress(txt_modifier_t mod);
  static void QueueModifierRelease(txt_modifier_t mod);
  // The pointer moves to a cell. As with a real pointer, its position is there at once (a
  // query answers it before the move is read); the move, when read, gives the code 0 (redraw)
  // if the toolkit last learned of another cell, and nothing otherwise.
  static void QueueMove(int x, int y);
  // A mouse button (a TXT_MOUSE_CODE_*) pressed on a cell: the pointer is there at once, and
  // the code is read in its turn.
  static void QueueButton(int x, int y, int code);
  // A raw event: `offer` is called with the host's raw event callback when the event is read
  // and answers whether the callback consumed it. An event not consumed gives no code, as the
  // SDL back end gives none for a joystick's events.
  using RawEvent = std::function<bool(int (*offer_event)(SDL_Event*))>;
  static void QueueRawEvent(RawEvent offer);
  // Input queued and not read yet.
  static int Pending();

  // Modifiers held now, and the pointer's cell, set at once (not through the queue).
  static void HoldModifier(txt_modifier_t mod, bool held);
  static void PlacePointer(int x, int y);

  // --- What the toolkit did -------------------------------------------------------------

  // The cells as the last refreshes showed them (TXT_SCREEN_BYTES, as the buffer is laid
  // out): only the cells inside a refresh's rectangle are copied.
  static const std::vector<unsigned char>& ShownCells();
  // The rectangle of the last refresh and the number of refreshes since Reset.
  static txt_cell_rect_t LastRefreshArea();
  static int Refreshes();
  // Where the toolkit last said the focus is ({-1, -1, false} until it says).
  static txt_focus_t Focus();
  // Whether init has been answered and shutdown not yet called.
  static bool Open();
};

}  // namespace txt_test
