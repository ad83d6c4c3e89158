// The widgets that edit settings, built from the settings' facts (settings_table.h): the kind
// of widget, its range, its length and its label all come from the table, so that what a
// dialog lets the user set and what quelix-config accepts cannot differ. Each carries the help on
// its setting (setting_help.h).
#pragma once

#include "settings_table.h"
#include "textscreen.h"

// The label the dialogs show for the setting held in `variable`.
const char* SettingLabel(const void* variable);

// A check box (inverted where the table says so) with the setting's label on it.
txt_checkbox_t* NewSettingCheckBox(int* variable);
// A spin control over the setting's range: an integer one, or a float one for a float setting.
txt_spincontrol_t* NewSettingSpinControl(int* variable);
txt_spincontrol_t* NewSettingSpinControl(float* variable);
// An input box of the setting's length.
txt_inputbox_t* NewSettingInputBox(std::optional<std::string>* variable);

// The widget of any setting a dialog edits with a widget of its own (check boxes, spin
// controls, input boxes and the key, mouse and joystick inputs), as the dialogs build it; none
// for the settings edited otherwise (lists, mode buttons, calibration) or not at all.
txt_widget_t* NewSettingWidget(const setting_facts_t& facts);
