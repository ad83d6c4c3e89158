/*
 * Starts the mouse settings from the settings table and hands new button bindings to the shared
 * conflict rule. Names can differ: mousebfire is looked up as mouseb_fire.
 */
#include "mouse_settings.h"

#include "settings_table.h"

int mouseSensitivity = BuiltinInt("mouse_sensitivity");
int usemouse = BuiltinInt("use_mouse");
int mousebfire = BuiltinInt("mouseb_fire");
int mousebstrafe = BuiltinInt("mouseb_strafe");
int mousebforward = BuiltinInt("mouseb_forward");
int grabmouse = BuiltinInt("grabmouse");
int novert = BuiltinInt("novert");
// The one fractional setting here, hence BuiltinFloat.
float mouse_acceleration = BuiltinFloat("mouse_acceleration");
int mouse_threshold = BuiltinInt("mouse_threshold");
int dclick_use = BuiltinInt("dclick_use");
int mousebstrafeleft = BuiltinInt("mouseb_strafeleft");
int mousebstraferight = BuiltinInt("mouseb_straferight");
int mousebuse = BuiltinInt("mouseb_use");
int mousebbackward = BuiltinInt("mouseb_backward");
int mousebprevweapon = BuiltinInt("mouseb_prevweapon");
int mousebnextweapon = BuiltinInt("mouseb_nextweapon");

// The new button must already be stored in `variable`.
void ClearMouseButtonConflicts(const int* variable) { ClearConflicts(variable); }
