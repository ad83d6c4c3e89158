// The mouse dialog: motion, buttons and their bindings. The nine button bindings, in the main
// dialog and in "Additional mouse buttons", form one group: a button bound to one action (without
// Shift held) is taken away from any other action that had it.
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

struct txt_widget_t;

// The limits of the dialog's spin controls.
inline constexpr int kMouseSpeedMin = 1;
inline constexpr int kMouseSpeedMax = 256;
inline constexpr float kMouseAccelerationMin = 1.0f;
inline constexpr float kMouseAccelerationMax = 5.0f;
inline constexpr int kMouseThresholdMin = 0;
inline constexpr int kMouseThresholdMax = 32;

// The value of a button binding that holds no button.
inline constexpr int kNoMouseButton = -1;

// The conflict rule, run once `variable` holds a newly bound button (bound without Shift):
// every other of the nine button bindings that holds the same button is cleared.
void ClearMouseButtonConflicts(const int* variable);

// Builds and opens the mouse dialog, with the "Test" action.
void ConfigMouse();

// The "pressed" handler of "More buttons...": opens the six further button bindings.
void ConfigExtraButtons(txt_widget_t* widget, void* user_data);
