// The mouse dialog: motion, buttons and their bindings. The nine button bindings, in the main
// dialog and in "Additional mouse buttons", form one group: a button bound to one action (without
// Shift held) is taken away from any other action that had it.
#pragma once

#include "mouse_settings.h"

struct txt_widget_t;

// Builds and opens the mouse dialog, with the "Test" action.
void ConfigMouse();

// The "pressed" handler of "More buttons...": opens the six further button bindings.
void ConfigExtraButtons(txt_widget_t* widget, void* user_data);
