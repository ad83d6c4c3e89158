/*
 * Starts the joystick settings from the settings table, by configuration names that can differ
 * from the variables (joybfire is joyb_fire), and hands new bindings to the shared conflict rule.
 */
#include "joystick_settings.h"

#include "settings_table.h"

int usejoystick = BuiltinInt("use_joystick");
int joybfire = BuiltinInt("joyb_fire");
int joybstrafe = BuiltinInt("joyb_strafe");
int joybuse = BuiltinInt("joyb_use");
int joybspeed = BuiltinInt("joyb_speed");
int joystick_index = BuiltinInt("joystick_index");
int joystick_x_axis = BuiltinInt("joystick_x_axis");
int joystick_x_invert = BuiltinInt("joystick_x_invert");
int joystick_y_axis = BuiltinInt("joystick_y_axis");
int joystick_y_invert = BuiltinInt("joystick_y_invert");
int joybstrafeleft = BuiltinInt("joyb_strafeleft");
int joybstraferight = BuiltinInt("joyb_straferight");
int joybprevweapon = BuiltinInt("joyb_prevweapon");
int joybnextweapon = BuiltinInt("joyb_nextweapon");

// Needs the address of the setting itself: several bindings may hold the same number, so the value
// alone could not tell them apart.
void ClearJoystickButtonConflicts(const int* variable) { ClearConflicts(variable); }
