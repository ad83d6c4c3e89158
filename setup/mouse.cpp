/*
 * Defines the mouse settings with literal start values; a binding of -1 holds no button, and 0 is
 * a real button.
 */
#include "mouse.h"

int mouseSensitivity = 5;
int usemouse = 1;
int mousebfire = 0;
int mousebstrafe = 2;
int mousebforward = 1;
int grabmouse = 1;
int novert = 0;
float mouse_acceleration = 2.0f;
int mouse_threshold = 10;
int dclick_use = 1;
int mousebstrafeleft = -1;
int mousebstraferight = -1;
int mousebuse = -1;
int mousebbackward = -1;
int mousebprevweapon = -1;
int mousebnextweapon = -1;
