// The joystick input: shows the joystick button bound to a setting and rebinds it. Enter or a
// left click starts the joystick subsystem, opens the configured joystick (joystick_index) and
// shows a prompt that takes the next button pressed on it, read from the raw SDL events before
// the text screen translates them; every other event is handled as usual, so Escape and
// "Abort" still cancel. When the configured joystick cannot be opened, a window saying so
// opens instead. Whichever way the prompt closes, the joystick is closed, the event hook
// removed, joystick events turned off and the subsystem released. Emits "set" after a new
// button was stored, unless Shift was held as the prompt opened.
#pragma once

#include <cstdint>

#include "textscreen.h"
#include "txt_bindinput.h"

struct txt_joystick_input_t {
  txt_widget_t widget;
  int* variable;               // borrowed: the button number from 0, negative for none
  txt_window_t* prompt_window;  // the open prompt, if any
  txt_binding_description_t drawn;  // the description of *variable drawn last
  int32_t check_conflicts;     // decided as each prompt opens
};

extern const txt_widget_class_t txt_joystick_input_class;

txt_joystick_input_t* TXT_NewJoystickInput(int* variable);
