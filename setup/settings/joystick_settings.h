// The settings the joystick dialog edits: the joystick, its calibration and the eight button
// bindings, which form one conflict group.
#pragma once

extern int usejoystick;
extern int joybfire;
extern int joybstrafe;
extern int joybuse;
extern int joybspeed;
extern int joystick_index;
extern int joystick_x_axis;
extern int joystick_x_invert;
extern int joystick_y_axis;
extern int joystick_y_invert;
extern int joybstrafeleft;
extern int joybstraferight;
extern int joybprevweapon;
extern int joybnextweapon;

// The value of a button binding, and of joystick_index, that holds no button or joystick.
inline constexpr int kNoJoystickButton = -1;

// SDL 1.2 numbers joysticks, their axes and their buttons in one byte.
inline constexpr int kHighestJoystickNumber = 255;

// "Always run" (a check box of the keyboard dialog) has no setting of its own: it is carried by
// the joystick button bound to Speed (joybspeed), where a number of kAlwaysRunFrom or more,
// which no joystick button has, means always run. Checking it stores kAlwaysRunButton.
inline constexpr int kAlwaysRunButton = 29;
inline constexpr int kAlwaysRunFrom = 20;

// The conflict rule, run once `variable` holds a newly bound button (bound without Shift):
// every other of the eight button bindings that holds the same button is cleared.
void ClearJoystickButtonConflicts(const int* variable);
