// A fixture for scenario tests of the widgets and the program's dialogs: the text screen on the
// scripted back end, plus the desktop emptied after each test and helpers that queue input the
// way the dialogs' tests use it: the toolkit's key codes (KEY_*) and mouse codes on cells. The
// screen is read as the back end was last handed it to show, so what a test sees is what a
// user would: a pass that draws without refreshing shows nothing new.
#pragma once

#include <gtest/gtest.h>

#include <string>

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

  // What the screen shows: Row answers all 80 character bytes of row y, Text a part of a row.
  static std::string Row(int y) { return ShownRow(y); }
  static std::string Text(int x, int y, int w) { return ShownText(x, y, w); }
  static int Char(int x, int y) { return ShownChar(x, y); }
  static int Attr(int x, int y) { return ShownAttr(x, y); }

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
