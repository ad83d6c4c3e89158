// The key input: shows the key bound to a setting and rebinds it. Enter or a left click opens
// a prompt that takes the next key pressed (Escape aborts and can never be bound). While the
// prompt is open keys arrive unmapped, as the key itself rather than the character it types,
// and the input is grabbed so that the window manager keeps none of them; both are undone
// however the prompt closes. Emits "set" after a new key was stored, unless Shift was held as
// the prompt opened.
#pragma once

#include <cstdint>

#include "textscreen.h"
#include "txt_bindinput.h"

struct txt_key_input_t {
  txt_widget_t widget;
  int* variable;            // borrowed: the key code, 0 for none
  txt_binding_description_t drawn;  // the description of *variable drawn last
  int32_t check_conflicts;  // decided as each prompt opens
};

extern const txt_widget_class_t txt_key_input_class;

txt_key_input_t* TXT_NewKeyInput(int* variable);
