// The keyboard dialog: every key binding, always run and the keyboard mapping.
//
// Bindings fall into four groups (game controls, menu navigation, shortcut keys, the map); a
// key bound in one group is taken away from the other bindings of that group, but may stay on
// a binding of another group. A few bindings ("Confirm action", "Cancel action", "Finish
// recording demo") are in no group: binding them clears nothing and nothing clears them.
// "Always run" has no setting of its own: it is carried by the joystick button bound to Speed
// (joybspeed), where a button number of 20 or more, which no joystick has, means always run.
#pragma once

#include "keyboard_settings.h"

struct txt_widget_t;

// Builds and opens the keyboard dialog: the movement and action keys, "Other keys...", and the
// "Always run" and "Use native keyboard mapping" options, with the "Test" action. Binding a key
// (without Shift held) clears the other bindings of its group that use the same key.
void ConfigKeyboard();

// The "pressed" handler of "Other keys...": opens the scrolling list of every other binding.
void OtherKeysDialog(txt_widget_t* widget, void* user_data);
