// A window action: a key shown with a label in a window's action area ("ESC=Close"). The key,
// in either case for a letter, or a left click on the action emits "pressed". An action never
// shows a selected state; it turns black under the mouse in the top window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "txt_widget.h"

struct txt_window_t;

struct txt_window_action_t {
  txt_widget_t widget;
  std::string label;
  int32_t key;  // the key code that triggers the action
};

extern const txt_widget_class_t txt_window_action_class;

txt_window_action_t* TXT_NewWindowAction(int key, std::string_view label);

// ESC=Close and ESC=Abort: "pressed" closes the window.
txt_window_action_t* TXT_NewWindowEscapeAction(txt_window_t* window);
txt_window_action_t* TXT_NewWindowAbortAction(txt_window_t* window);

// ENTER=Select: "pressed" sends Enter to the window's body, so the selected widget acts as if
// Enter had been pressed on it.
txt_window_action_t* TXT_NewWindowSelectAction(txt_window_t* window);
