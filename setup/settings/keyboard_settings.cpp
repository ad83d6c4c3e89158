/*
 * Defines the key bindings and the keyboard mapping, each started from the settings table by its
 * configuration name. Apart from the message keys of the four players, variable and configuration
 * name are spelled alike here. A new binding therefore needs a declaration in the header, a
 * definition here and a table entry under the name given to BuiltinInt. Conflicts between bindings
 * are left to the shared rule, which finds the groups in the table.
 */
#include "keyboard_settings.h"

#include "settings_table.h"

int key_right = BuiltinInt("key_right");
int key_left = BuiltinInt("key_left");
int key_up = BuiltinInt("key_up");
int key_down = BuiltinInt("key_down");
int key_strafeleft = BuiltinInt("key_strafeleft");
int key_straferight = BuiltinInt("key_straferight");
int key_fire = BuiltinInt("key_fire");
int key_use = BuiltinInt("key_use");
int key_strafe = BuiltinInt("key_strafe");
int key_speed = BuiltinInt("key_speed");
// A choice of mapping among the key bindings: it holds no key code, so kNoKey and the conflict
// rule have no meaning for it.
int vanilla_keyboard_mapping = BuiltinInt("vanilla_keyboard_mapping");
int key_pause = BuiltinInt("key_pause");
int key_menu_activate = BuiltinInt("key_menu_activate");
int key_menu_up = BuiltinInt("key_menu_up");
int key_menu_down = BuiltinInt("key_menu_down");
int key_menu_left = BuiltinInt("key_menu_left");
int key_menu_right = BuiltinInt("key_menu_right");
int key_menu_back = BuiltinInt("key_menu_back");
int key_menu_forward = BuiltinInt("key_menu_forward");
int key_menu_confirm = BuiltinInt("key_menu_confirm");
int key_menu_abort = BuiltinInt("key_menu_abort");
int key_menu_help = BuiltinInt("key_menu_help");
int key_menu_save = BuiltinInt("key_menu_save");
int key_menu_load = BuiltinInt("key_menu_load");
int key_menu_volume = BuiltinInt("key_menu_volume");
int key_menu_detail = BuiltinInt("key_menu_detail");
int key_menu_qsave = BuiltinInt("key_menu_qsave");
int key_menu_endgame = BuiltinInt("key_menu_endgame");
int key_menu_messages = BuiltinInt("key_menu_messages");
int key_menu_qload = BuiltinInt("key_menu_qload");
int key_menu_quit = BuiltinInt("key_menu_quit");
int key_menu_gamma = BuiltinInt("key_menu_gamma");
int key_spy = BuiltinInt("key_spy");
int key_menu_incscreen = BuiltinInt("key_menu_incscreen");
int key_menu_decscreen = BuiltinInt("key_menu_decscreen");
int key_map_toggle = BuiltinInt("key_map_toggle");
int key_map_north = BuiltinInt("key_map_north");
int key_map_south = BuiltinInt("key_map_south");
int key_map_east = BuiltinInt("key_map_east");
int key_map_west = BuiltinInt("key_map_west");
int key_map_zoomin = BuiltinInt("key_map_zoomin");
int key_map_zoomout = BuiltinInt("key_map_zoomout");
int key_map_maxzoom = BuiltinInt("key_map_maxzoom");
int key_map_follow = BuiltinInt("key_map_follow");
int key_map_grid = BuiltinInt("key_map_grid");
int key_map_mark = BuiltinInt("key_map_mark");
int key_map_clearmark = BuiltinInt("key_map_clearmark");
int key_weapon1 = BuiltinInt("key_weapon1");
int key_weapon2 = BuiltinInt("key_weapon2");
int key_weapon3 = BuiltinInt("key_weapon3");
int key_weapon4 = BuiltinInt("key_weapon4");
int key_weapon5 = BuiltinInt("key_weapon5");
int key_weapon6 = BuiltinInt("key_weapon6");
int key_weapon7 = BuiltinInt("key_weapon7");
int key_weapon8 = BuiltinInt("key_weapon8");
int key_prevweapon = BuiltinInt("key_prevweapon");
int key_nextweapon = BuiltinInt("key_nextweapon");
int key_message_refresh = BuiltinInt("key_message_refresh");
int key_demo_quit = BuiltinInt("key_demo_quit");
int key_multi_msg = BuiltinInt("key_multi_msg");
// The array counts from 0 but the configuration names count from 1, so element 0 belongs to
// key_multi_msgplayer1 and element 3 to key_multi_msgplayer4. Reordering these lines would give
// players each other's keys.
int key_multi_msgplayer[4] = {
    BuiltinInt("key_multi_msgplayer1"),
    BuiltinInt("key_multi_msgplayer2"),
    BuiltinInt("key_multi_msgplayer3"),
    BuiltinInt("key_multi_msgplayer4"),
};

// Call it after the new key is stored, since the other bindings are compared with what `variable`
// holds by then. Pass the address of the binding itself, not of a local copy: the address is what
// identifies the setting and its group.
void ClearKeyConflicts(const int* variable) { ClearConflicts(variable); }
