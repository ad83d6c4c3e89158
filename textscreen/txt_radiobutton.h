// Radio buttons: a mark in brackets and a label. Buttons that share one integer variable with
// different values form a group (there is no group record): the button whose value the
// variable holds is marked. Space, Enter or a left click stores the button's value and emits
// "selected", but only when the variable held another value; a radio button never clears the
// variable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "txt_widget.h"

struct txt_radiobutton_t {
  txt_widget_t widget;
  std::string label;
  int* variable;  // shared by the group; borrowed
  int32_t value;  // the value this button stands for
};

extern const txt_widget_class_t txt_radiobutton_class;

txt_radiobutton_t* TXT_NewRadioButton(std::string_view label, int* variable, int value);
void TXT_SetRadioButtonLabel(txt_radiobutton_t* radiobutton, std::string_view value);
