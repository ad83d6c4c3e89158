// The mouse dialog: motion, buttons and their bindings.
#pragma once

// Settings edited here; the configuration store loads and saves them.
extern int mouseSensitivity;
extern int usemouse;
extern int mousebfire;
extern int mousebstrafe;
extern int mousebforward;
extern int grabmouse;
extern int novert;
extern float mouse_acceleration;
extern int mouse_threshold;
extern int dclick_use;
extern int mousebstrafeleft;
extern int mousebstraferight;
extern int mousebuse;
extern int mousebbackward;
extern int mousebprevweapon;
extern int mousebnextweapon;
