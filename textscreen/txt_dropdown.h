// Dropdown lists: a one-line widget showing the current choice of a fixed list of strings, and
// editing an integer variable that holds the index of that choice. Enter or a left click opens
// a selector, an untitled window of buttons laid over the list so that the current choice sits
// on the list's own row. Choosing a button stores its index, emits "changed" on the list and
// closes the selector; Escape or a mouse press outside the selector closes it without a change.
//
// The list never corrects its variable: a value outside the choices is shown as "???".
#pragma once

#include <cstdint>

#include "txt_widget.h"

struct txt_dropdown_list_t {
  txt_widget_t widget;
  int* variable;               // the index of the choice; borrowed
  const char* const* values;   // the choices in display order; borrowed, must outlive the list
  int32_t num_values;
};

extern const txt_widget_class_t txt_dropdown_list_class;

txt_dropdown_list_t* TXT_NewDropdownList(int* variable, const char* const* values,
                                         int num_values);
