// The joystick dialog: the joystick, its calibration and its button bindings.
//
// The dialog holds the joystick subsystem from its opening to its closing. Calibration is a
// window on top of it, driven by button presses: the first press picks the joystick, the second
// (stick held left) finds the horizontal axis and its direction, the third (stick held up) the
// vertical one. Its eight button bindings form one conflict group: binding a button takes it
// away from the other seven.
#pragma once

#include <span>

#include "joystick_settings.h"

void ConfigJoystick();

// The axis held furthest from the centre among `positions` (one reading per axis), the lower
// one of equally deflected axes, and whether its reading is positive. With every axis at rest,
// or none at all, the answer is axis 0, not inverted.
void FindDeflectedAxis(std::span<const int> positions, int* axis, int* invert);
