/*
 * Opens a window with two checkboxes, each built from the address of its setting.
 */
#include "compatibility.h"

#include "setting_widgets.h"
#include "textscreen.h"
#include "txt_checkbox.h"

void CompatibilitySettings() {
  txt_window_t* window = TXT_NewWindow(kCompatibilityDialog);
  TXT_AddWidgets(window, NewSettingCheckBox(&vanilla_savegame_limit), NewSettingCheckBox(&vanilla_demo_limit));
}
