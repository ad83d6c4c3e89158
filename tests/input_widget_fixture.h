// Scenario tests of the input widgets: the real text screen under SDL's dummy video driver,
// real SDL events pushed onto its queue, dispatched and drawn by the desktop as the main loop
// does it, and the result read back from the cell buffer and the edited variables.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "widget_test_fixture.h"
#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_dropdown.h"
#include "txt_inputbox.h"
#include "txt_radiobutton.h"
#include "txt_scrollpane.h"
#include "txt_spinctrl.h"

namespace txt_test {

// Attributes as the screen stores them: background * 16 + foreground, bit 7 blinking.
constexpr int Attribute(int fg, int bg, bool blink = false) {
  return (blink ? 0x80 : 0) | (bg << 4) | fg;
}

class InputWidgetTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ParkMouse();
  }

  // The pointer on the desktop's title row, over no widget, so nothing shows the hover colour.
  static void ParkMouse() {
    SDL_WarpMouse(0, 0);
    RunPasses();
  }

  // Main loop passes (dispatch, then redraw) until SDL's queue is empty: a mouse movement into
  // another cell ends a pass early, as in the real loop, and the rest comes in the next pass.
  static void RunPasses() {
    for (int pass = 0; pass < 64; ++pass) {
      TXT_DispatchEvents();
      TXT_DrawDesktop();
      if (SDL_PollEvent(nullptr) == 0) {
        return;
      }
    }
    ADD_FAILURE() << "the event queue never emptied";
  }

  // A key as the keyboard gives it: the symbol, and the character it types.
  static void Key(SDLKey sym, Uint16 unicode = 0) {
    PushKeyPress(sym, unicode);
    RunPasses();
  }

  // Printable ASCII typed as on a US keyboard.
  static void Type(std::string_view text) {
    for (char c : text) {
      const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      PushKeyPress(static_cast<SDLKey>(lower), static_cast<Uint16>(static_cast<unsigned char>(c)));
    }
    RunPasses();
  }

  // Keys pressed one after another: "\r" is Enter, "\x1b" Escape, "\b" Backspace, "\t" Tab,
  // and "\x01" to "\x04" the arrows Left, Up, Right and Down; anything else is typed.
  static void Keys(std::string_view keys) {
    for (char c : keys) {
      switch (c) {
        case '\r': PushKeyPress(SDLK_RETURN, '\r'); break;
        case '\x1b': PushKeyPress(SDLK_ESCAPE, 27); break;
        case '\b': PushKeyPress(SDLK_BACKSPACE, 8); break;
        case '\t': PushKeyPress(SDLK_TAB, 9); break;
        case '\x01': PushKeyPress(SDLK_LEFT); break;
        case '\x02': PushKeyPress(SDLK_UP); break;
        case '\x03': PushKeyPress(SDLK_RIGHT); break;
        case '\x04': PushKeyPress(SDLK_DOWN); break;
        default: Type(std::string_view(&c, 1)); continue;
      }
      RunPasses();
    }
  }

  // A press and release of an SDL mouse button (1 left, 2 middle, 3 right, 4 and 5 the wheel)
  // on a cell. The pointer stays there.
  static void Click(int x, int y, int button = 1) {
    PushMouseDown(x, y, button);
    PushMouseUp(x, y, button);
    RunPasses();
  }

  // A window holding the widgets, one per row, drawn once so that they have their places.
  template <class... W>
  static txt_window_t* OpenWindow(W... widgets) {
    txt_window_t* window = TXT_NewWindow("Test");
    (TXT_AddWidget(window, widgets), ...);
    RunPasses();
    return window;
  }
};

}  // namespace txt_test
