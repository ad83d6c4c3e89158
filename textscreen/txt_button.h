// A button: one line of text on the background of its state (selected, under the mouse,
// plain), widened to its cell when left-aligned. Enter or a left click emits "pressed".
#pragma once

#include <string>
#include <string_view>

#include "txt_widget.h"

struct txt_button_t {
  txt_widget_t widget;
  std::string label;
};

extern const txt_widget_class_t txt_button_class;

txt_button_t* TXT_NewButton(std::string_view label);

// A button with `func` connected to its "pressed" signal.
txt_button_t* TXT_NewButton2(std::string_view label, TxtWidgetSignalFunc func, void* user_data);

void TXT_SetButtonLabel(txt_button_t* button, std::string_view label);
