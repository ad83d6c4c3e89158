// A fixture for scenario tests of the widgets: the real text screen under SDL's dummy video
// driver, real SDL events pushed onto its queue, and readers of the cell buffer.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "textscreen.h"

class WidgetTest : public ::testing::Test {
 protected:
  // The dummy driver's screen uses the 8 x 16 font.
  static constexpr int kCellW = 8;
  static constexpr int kCellH = 16;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(TXT_Init(), 1);
    // The pointer rests on the bottom bar, where nothing hovers.
    WarpToCell(79, 24);
    DiscardEvents();
  }

  void TearDown() override {
    // Windows a test left open go with it, so the desktop starts empty for the next one.
    while (txt_window_t* window = TXT_GetActiveWindow()) {
      TXT_CloseWindow(window);
    }
    DiscardEvents();
    TXT_Shutdown();
  }

  static void DiscardEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  }

  static unsigned char Char(int x, int y) { return TXT_GetScreenData()[(y * 80 + x) * 2]; }
  static unsigned char Attr(int x, int y) { return TXT_GetScreenData()[(y * 80 + x) * 2 + 1]; }

  // The characters of columns x .. x + n - 1 of a row.
  static std::string Text(int x, int y, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      s.push_back(static_cast<char>(Char(x + i, y)));
    }
    return s;
  }

  static std::string Row(int y) { return Text(0, y, 80); }

  static void PushKey(SDLKey sym, Uint16 unicode = 0) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.unicode = unicode;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

  static void PushUserEvent() {
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
  }

  // Puts the pointer on a cell; SDL queues one motion event for it.
  static void WarpToCell(int x, int y) {
    SDL_WarpMouse(static_cast<Uint16>(x * kCellW + kCellW / 2),
                  static_cast<Uint16>(y * kCellH + kCellH / 2));
  }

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
