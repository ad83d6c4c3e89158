// The joystick dialog: the joystick, its calibration and its button bindings.
//
// The dialog holds the joystick subsystem from its opening to its closing. Calibration is a
// window on top of it, driven by button presses: the first press picks the joystick, the second
// (stick held left) finds the horizontal axis and its direction, the third (stick held up) the
// vertical one. Its eight button bindings form one conflict group: binding a button takes it
// away from the other seven.
#pragma once

#include <span>

// Settings edited here; the configuration store loads and saves them.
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

void ConfigJoystick();

// The value of a button binding that holds no button.
inline constexpr int kNoJoystickButton = -1;

// The conflict rule, run once `variable` holds a newly bound button (bound without Shift):
// every other of the eight button bindings that holds the same button is cleared.
void ClearJoystickButtonConflicts(const int* variable);

// The axis held furthest from the centre among `positions` (one reading per axis), the lower
// one of equally deflected axes, and whether its reading is positive. With every axis at rest,
// or none at all, the answer is axis 0, not inverted.
void FindDeflectedAxis(std::span<const int> positions, int* axis, int* invert);
