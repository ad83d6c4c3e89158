// The joystick dialog: the joystick, its calibration and its button bindings.
#pragma once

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
