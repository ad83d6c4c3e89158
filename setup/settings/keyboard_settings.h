// The settings the keyboard dialog edits: every key binding and the keyboard mapping. Each
// binding holds a key code of the toolkit (txt_keys.h); the store writes it as a scan code.
#pragma once

#include "txt_keys.h"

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

// The value of a key binding that holds no key.
inline constexpr int kNoKey = 0;

// The conflict rule, run once `variable` holds a newly bound key (bound without Shift): every
// other binding of its group that holds the same key is cleared. A binding of no group clears
// nothing. The groups are the settings' (settings_table.h).
void ClearKeyConflicts(const int* variable);
