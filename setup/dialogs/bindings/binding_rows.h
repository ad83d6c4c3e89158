// What the keyboard, mouse and joystick dialogs share: their rows of a label and the binding
// widget of a setting, which, once the user binds an input, clears the other bindings of the
// setting's conflict group (settings_table.h).
#pragma once

#include <string_view>

#include "textscreen.h"

// Adds the setting's label (after `indent`) and then its binding widget (a key, mouse or
// joystick input on `variable`) to `table`; binding an input without Shift held clears the
// other bindings of its group. The binding is returned, so that a dialog can keep it.
txt_widget_t* AddBindingRow(txt_table_ref_t table, int* variable, std::string_view indent = "");
