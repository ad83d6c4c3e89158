// A setting told to the user: where it is kept, its values and the values it takes, each in the
// words of the dialog that edits it (a key by the name its binding shows, a choice by its label,
// a check box ticked or not). The help window of a setting's widget (F1), quelix-config describe
// and the manual all say it this way, so that they never disagree.
#pragma once

#include <string>
#include <vector>

#include "settings_table.h"

// The name of the file a setting belongs to when no other file is named: "default.cfg" or
// "qlx-brask.cfg".
const char* FileName(setting_file_t file);

// The setting's label without the spaces around it, as a window's title.
std::string SettingTitle(const setting_facts_t& facts);

// A value as the dialog's widget shows it: a number as the spin control draws it, a text in
// double quotes, "ticked (1)" or "not ticked (0)", a binding as its field shows it ("UP",
// "(none)", "BUTTON #4"), a choice by its label with the stored number ("Digital (3)"). A
// setting no dialog shows, as the file writes it.
std::string ShownValue(const setting_facts_t& facts, const setting_value_t& value);

// The values the dialog's widget can give the setting ("1 to 256", "any key but ESC, or
// (none)", "Disabled (0), PC speaker (1) or Digital (3)"); for a setting no dialog shows, any
// value of its type.
std::string ValuesTaken(const setting_facts_t& facts);

// A mouse or joystick button as a binding shows it: "LEFT", "RIGHT" and "MID" for the mouse's
// first three, otherwise "BUTTON #" and the number counted from 1; "(none)" for no button.
std::string MouseButtonName(int button);
std::string JoystickButtonName(int button);

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& items);
