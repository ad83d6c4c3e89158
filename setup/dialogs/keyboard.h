// The keyboard dialog: every key binding, always run and the keyboard mapping.
//
// Bindings fall into four groups (game controls, menu navigation, shortcut keys, the map); a
// key bound in one group is taken away from the other bindings of that group, but may stay on
// a binding of another group. A few bindings ("Confirm action", "Cancel action", "Finish
// recording demo") are in no group: binding them clears nothing and nothing clears them.
// "Always run" has no setting of its own: it is carried by the joystick button bound to Speed
// (joybspeed), where a button number of 20 or more, which no joystick has, means always run.
#pragma once

#include "txt_keys.h"

// Settings edited here; the configuration store loads and saves them.
extern int key_right;
extern int key_left;
extern int key_up;
extern int key_down;
extern int key_strafeleft;
extern int key_straferight;
extern int key_fire;
extern int key_use;
extern int key_strafe;
extern int key_speed;
extern int vanilla_keyboard_mapping;
extern int key_pause;
extern int key_menu_activate;
extern int key_menu_up;
extern int key_menu_down;
extern int key_menu_left;
extern int key_menu_right;
extern int key_menu_back;
extern int key_menu_forward;
extern int key_menu_confirm;
extern int key_menu_abort;
extern int key_menu_help;
extern int key_menu_save;
extern int key_menu_load;
extern int key_menu_volume;
extern int key_menu_detail;
extern int key_menu_qsave;
extern int key_menu_endgame;
extern int key_menu_messages;
extern int key_menu_qload;
extern int key_menu_quit;
extern int key_menu_gamma;
extern int key_spy;
extern int key_menu_incscreen;
extern int key_menu_decscreen;
extern int key_map_toggle;
extern int key_map_north;
extern int key_map_south;
extern int key_map_east;
extern int key_map_west;
extern int key_map_zoomin;
extern int key_map_zoomout;
extern int key_map_maxzoom;
extern int key_map_follow;
extern int key_map_grid;
extern int key_map_mark;
extern int key_map_clearmark;
extern int key_weapon1;
extern int key_weapon2;
extern int key_weapon3;
extern int key_weapon4;
extern int key_weapon5;
extern int key_weapon6;
extern int key_weapon7;
extern int key_weapon8;
extern int key_prevweapon;
extern int key_nextweapon;
extern int key_message_refresh;
extern int key_demo_quit;
extern int key_multi_msg;
extern int key_multi_msgplayer[4];

struct txt_widget_t;

// What "Always run" stores in joybspeed, and the least value that counts as always run.
inline constexpr int kAlwaysRunButton = 29;
inline constexpr int kAlwaysRunFrom = 20;

// The conflict rule, run once `variable` holds a newly bound key (bound without Shift): every
// other binding of its group that holds the same key is cleared. A binding of no group clears
// nothing.
void ClearKeyConflicts(const int* variable);

// Builds and opens the keyboard dialog: the movement and action keys, "Other keys...", and the
// "Always run" and "Use native keyboard mapping" options, with the "Test" action. Binding a key
// (without Shift held) clears the other bindings of its group that use the same key.
void ConfigKeyboard();

// The "pressed" handler of "Other keys...": opens the scrolling list of every other binding.
void OtherKeysDialog(txt_widget_t* widget, void* user_data);
