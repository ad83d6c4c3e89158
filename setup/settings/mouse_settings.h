// The settings the mouse dialog edits: motion and the nine button bindings, which form one
// conflict group. Buttons are numbered from 0 (left 0, right 1, middle 2, the wheel 3 and 4).
#pragma once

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

// The value of a button binding that holds no button.
inline constexpr int kNoMouseButton = -1;

// The highest button the mouse input can bind: SDL numbers mouse buttons from 1 and the
// toolkit's mouse codes run to TXT_MOUSE_CODE_COUNT (16), of which the last is never
// delivered, so button numbers from 0 end at 16 - 2.
inline constexpr int kHighestMouseButton = 14;

// The conflict rule, run once `variable` holds a newly bound button (bound without Shift):
// every other of the nine button bindings that holds the same button is cleared.
void ClearMouseButtonConflicts(const int* variable);
