// The mouse input: shows the mouse button bound to a setting and rebinds it. Enter or a left
// click opens a prompt that takes the next mouse press, wherever it lands (on the prompt's own
// "Abort" too, so only Escape cancels). Buttons are numbered from 0: left 0, right 1, middle 2,
// the wheel 3 and 4, further buttons above. Emits "set" after a new button was stored, unless
// Shift was held as the prompt opened.
#pragma once

#include <cstdint>

#include "textscreen.h"
#include "txt_bindinput.h"

struct txt_mouse_input_t {
  txt_widget_t widget;
  int* variable;            // borrowed: the button number, negative for none
  txt_binding_description_t drawn;  // the description of *variable drawn last
  int32_t check_conflicts;  // decided as each prompt opens
};

extern const txt_widget_class_t txt_mouse_input_class;

txt_mouse_input_t* TXT_NewMouseInput(int* variable);
