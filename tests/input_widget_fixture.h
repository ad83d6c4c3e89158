// Scenario tests of the input widgets: the real text screen on the scripted back end, input
// codes queued on it, dispatched and drawn by the desktop as the main loop does it, and the
// result read back from the cell buffer and the edited variables.
#pragma once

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

// The mouse codes, short for the tables of cases.
constexpr int kLeft = TXT_MOUSE_CODE_LEFT;
constexpr int kRight = TXT_MOUSE_CODE_RIGHT;
constexpr int kMiddle = TXT_MOUSE_CODE_MIDDLE;
constexpr int kWheelUp = TXT_MOUSE_CODE_WHEEL_UP;
constexpr int kWheelDown = TXT_MOUSE_CODE_WHEEL_DOWN;

class InputWidgetTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ParkMouse();
  }

  // The pointer on the desktop's title row, over no widget, so nothing shows the hover colour.
  static void ParkMouse() {
    WarpToCell(0, 0);
    RunPasses();
  }

  // Main loop passes (dispatch, then redraw) until the input queue is empty: a mouse movement
  // into another cell ends a pass early, as in the real loop, and the rest comes in the next
  // pass.
  static void RunPasses() {
    for (int pass = 0; pass < 64; ++pass) {
      TXT_DispatchEvents();
      TXT_DrawDesktop();
      if (Pending() == 0) {
        return;
      }
    }
    ADD_FAILURE() << "the input queue never emptied";
  }

  // A key: its code, or the code it types and the key's own symbol.
  static void Key(int code) {
    QueueKey(code);
    RunPasses();
  }
  static void Key(int typed, int key) {
    QueueKey(typed, key);
    RunPasses();
  }

  // Printable ASCII typed as on a US keyboard: the character, the letter keys' symbols
  // lower case.
  static void Type(std::string_view text) {
    for (char c : text) {
      const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      QueueKey(static_cast<unsigned char>(c), static_cast<unsigned char>(lower));
    }
    RunPasses();
  }

  // Keys pressed one after another: "\r" is Enter, "\x1b" Escape, "\b" Backspace, "\t" Tab,
  // and "\x01" to "\x04" the arrows Left, Up, Right and Down; anything else is typed.
  static void Keys(std::string_view keys) {
    for (char c : keys) {
      switch (c) {
        case '\r': QueueKey(KEY_ENTER); break;
        case '\x1b': QueueKey(KEY_ESCAPE); break;
        case '\b': QueueKey(KEY_BACKSPACE); break;
        case '\t': QueueKey(KEY_TAB); break;
        case '\x01': QueueKey(KEY_LEFTARROW); break;
        case '\x02': QueueKey(KEY_UPARROW); break;
        case '\x03': QueueKey(KEY_RIGHTARROW); break;
        case '\x04': QueueKey(KEY_DOWNARROW); break;
        default: Type(std::string_view(&c, 1)); continue;
      }
      RunPasses();
    }
  }

  // A press of a mouse button on a cell (TXT_MOUSE_CODE_LEFT by default). The pointer stays
  // there.
  static void Click(int x, int y, int button = TXT_MOUSE_CODE_LEFT) {
    QueueButton(x, y, button);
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
