// A fixture for scenario tests of the widgets and the program's dialogs: the headless text
// screen, plus the desktop emptied after each test and helpers that push input the way the
// dialogs' tests use it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/headless_screen.h"
#include "textscreen.h"

class WidgetTest : public txt_test::HeadlessScreen {
 protected:
  // The dummy driver's screen uses the 8 x 16 font.
  static constexpr int kCellW = 8;
  static constexpr int kCellH = 16;

  void TearDown() override {
    // Windows a test left open go with it, so the desktop starts empty for the next one.
    while (txt_window_t* window = TXT_GetActiveWindow()) {
      TXT_CloseWindow(window);
    }
    HeadlessScreen::TearDown();
  }

  // A key press without its release: the release gives no input code.
  static void PushKey(SDLKey sym, Uint16 unicode = 0) { PushKeyDown(sym, unicode); }

  // Puts the pointer on a cell; SDL queues one motion event for it.
  static void WarpToCell(int x, int y) { MoveMouseToPixel(x * kCellW + kCellW / 2, y * kCellH + kCellH / 2); }

  // A press of an SDL mouse button (1 left, 2 middle, 3 right) on a cell. The motion event of
  // the warp is dropped, so the press is the next input.
  static void PushClick(int x, int y, Uint8 button) {
    WarpToCell(x, y);
    DiscardEvents();
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.x = static_cast<Uint16>(x * kCellW + kCellW / 2);
    event.button.y = static_cast<Uint16>(y * kCellH + kCellH / 2);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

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
