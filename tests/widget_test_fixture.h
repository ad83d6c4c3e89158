// A fixture for scenario tests of the widgets and the program's dialogs: the text screen on the
// scripted back end, plus the desktop emptied after each test and helpers that queue input the
// way the dialogs' tests use it: the toolkit's key codes (KEY_*) and mouse codes on cells.
#pragma once

#include <gtest/gtest.h>

#include "support/scripted_screen.h"
#include "textscreen.h"
#include "txt_keys.h"

class WidgetTest : public txt_test::ScriptedScreen {
 protected:
  void TearDown() override {
    // Windows a test left open go with it, so the desktop starts empty for the next one.
    while (txt_window_t* window = TXT_GetActiveWindow()) {
      TXT_CloseWindow(window);
    }
    ScriptedScreen::TearDown();
  }

  // A key press: its code, or the code it gives with key mapping on (the character typed) and
  // the one it gives with key mapping off (the key's own symbol).
  static void PushKey(int code) { QueueKey(code); }
  static void PushKey(int typed, int key) { QueueKey(typed, key); }

  // Puts the pointer on a cell: a move into another cell gives the redraw code.
  static void WarpToCell(int x, int y) { QueueMove(x, y); }

  // A press of a mouse button (a TXT_MOUSE_CODE_*) on a cell.
  static void PushClick(int x, int y, int button) { QueueButton(x, y, button); }

  // One pass of the main loop without its wait.
  static void RunPass() {
    TXT_DispatchEvents();
    TXT_DrawDesktop();
  }
};

// Counts the emissions a callback receives.
inline void CountCall(txt_widget_t*, void* counter) {
  ++*static_cast<int*>(counter);
}
