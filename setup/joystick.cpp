/*
 * Gives the joystick settings the values they hold until the configuration store loads saved ones
 * over them.
 */
#include "joystick.h"

int usejoystick = 0;
int joybfire = 0;
int joybstrafe = 1;
int joybuse = 3;
int joybspeed = 2;
int joystick_index = -1;
int joystick_x_axis = 0;
int joystick_x_invert = 0;
int joystick_y_axis = 1;
int joystick_y_invert = 0;
int joybstrafeleft = -1;
int joybstraferight = -1;
int joybprevweapon = -1;
int joybnextweapon = -1;
