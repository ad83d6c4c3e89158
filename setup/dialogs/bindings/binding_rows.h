// What the keyboard, mouse and joystick dialogs share: their rows of a label and a binding
// widget, and the clearing of the other bindings of a conflict group once one has been set.
#pragma once

#include <span>
#include <string_view>

#include "textscreen.h"

// Adds a label and then `binding` (a key, mouse or joystick input on `variable`) to `table`, and
// connects the binding's "set" signal to `on_set` with `variable` as user data. The binding is
// returned, so that a dialog can keep it.
txt_widget_t* AddBindingRow(txt_table_ref_t table, std::string_view label, txt_widget_ref_t binding,
                            TxtWidgetSignalFunc on_set, int* variable);

// Every variable of `group` other than `changed` that holds the value now in `changed` is set
// to `none`, in list order.
void ClearOtherBindings(std::span<int* const> group, const int* changed, int none);
