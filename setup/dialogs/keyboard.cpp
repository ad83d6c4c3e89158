#include "keyboard.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "binding_rows.h"
#include "execute.h"
#include "joystick.h"
#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_keyinput.h"
#include "txt_scrollpane.h"

int key_right = KEY_RIGHTARROW;
int key_left = KEY_LEFTARROW;
int key_up = KEY_UPARROW;
int key_down = KEY_DOWNARROW;
int key_strafeleft = ',';
int key_straferight = '.';
int key_fire = KEY_RCTRL;
int key_use = ' ';
int key_strafe = KEY_RALT;
int key_speed = KEY_RSHIFT;
int vanilla_keyboard_mapping = 1;
int key_pause = KEY_PAUSE;
int key_menu_activate = KEY_ESCAPE;
int key_menu_up = KEY_UPARROW;
int key_menu_down = KEY_DOWNARROW;
int key_menu_left = KEY_LEFTARROW;
int key_menu_right = KEY_RIGHTARROW;
int key_menu_back = KEY_BACKSPACE;
int key_menu_forward = KEY_ENTER;
int key_menu_confirm = 'y';
int key_menu_abort = 'n';
int key_menu_help = KEY_F1;
int key_menu_save = KEY_F2;
int key_menu_load = KEY_F3;
int key_menu_volume = KEY_F4;
int key_menu_detail = KEY_F5;
int key_menu_qsave = KEY_F6;
int key_menu_endgame = KEY_F7;
int key_menu_messages = KEY_F8;
int key_menu_qload = KEY_F9;
int key_menu_quit = KEY_F10;
int key_menu_gamma = KEY_F11;
int key_spy = KEY_F12;
int key_menu_incscreen = KEY_EQUALS;
int key_menu_decscreen = KEY_MINUS;
int key_map_toggle = KEY_TAB;
int key_map_north = KEY_UPARROW;
int key_map_south = KEY_DOWNARROW;
int key_map_east = KEY_RIGHTARROW;
int key_map_west = KEY_LEFTARROW;
int key_map_zoomin = '=';
int key_map_zoomout = '-';
int key_map_maxzoom = '0';
int key_map_follow = 'f';
int key_map_grid = 'g';
int key_map_mark = 'm';
int key_map_clearmark = 'c';
int key_weapon1 = '1';
int key_weapon2 = '2';
int key_weapon3 = '3';
int key_weapon4 = '4';
int key_weapon5 = '5';
int key_weapon6 = '6';
int key_weapon7 = '7';
int key_weapon8 = '8';
int key_prevweapon = 0;
int key_nextweapon = 0;
int key_message_refresh = KEY_ENTER;
int key_demo_quit = 'q';
int key_multi_msg = 't';
int key_multi_msgplayer[4] = {'g', 'i', 'b', 'r'};

namespace {

// Each list ends with an empty entry. A binding belongs to at most one group.
int* const controls[] = {
    &key_left, &key_right, &key_up, &key_down, &key_strafeleft, &key_straferight, &key_fire,
    &key_use, &key_strafe, &key_speed, &key_pause, &key_weapon1, &key_weapon2, &key_weapon3,
    &key_weapon4, &key_weapon5, &key_weapon6, &key_weapon7, &key_weapon8, &key_prevweapon,
    &key_nextweapon, nullptr,
};

int* const menu_nav[] = {
    &key_menu_activate, &key_menu_up, &key_menu_down, &key_menu_left, &key_menu_right,
    &key_menu_back, &key_menu_forward, nullptr,
};

int* const shortcuts[] = {
    &key_menu_help, &key_menu_save, &key_menu_load, &key_menu_volume, &key_menu_detail,
    &key_menu_qsave, &key_menu_endgame, &key_menu_messages, &key_spy, &key_menu_qload,
    &key_menu_quit, &key_menu_gamma, &key_menu_incscreen, &key_menu_decscreen,
    &key_message_refresh, &key_multi_msg, &key_multi_msgplayer[0], &key_multi_msgplayer[1],
    &key_multi_msgplayer[2], &key_multi_msgplayer[3], nullptr,
};

int* const map_keys[] = {
    &key_map_north, &key_map_south, &key_map_east, &key_map_west, &key_map_zoomin,
    &key_map_zoomout, &key_map_toggle, &key_map_maxzoom, &key_map_follow, &key_map_grid,
    &key_map_mark, &key_map_clearmark, nullptr,
};

// The entries of a group, without its empty end.
std::span<int* const> Members(int* const* group) {
  std::size_t n = 0;
  while (group[n] != nullptr) {
    ++n;
  }
  return {group, n};
}

bool VarInGroup(const int* variable, int* const* group) {
  const auto members = Members(group);
  return std::find(members.begin(), members.end(), variable) != members.end();
}

void CheckKeyGroup(const int* variable, int* const* group) {
  if (VarInGroup(variable, group)) {
    ClearOtherBindings(Members(group), variable, 0);
  }
}

void KeySetCallback(txt_widget_t*, void* user_data) { ClearKeyConflicts(static_cast<const int*>(user_data)); }

void AddKeyControl(txt_table_ref_t table, std::string_view name, int* variable) {
  AddBindingRow(table, name, TXT_NewKeyInput(variable), KeySetCallback, variable);
}

// The check box's state; set from joybspeed each time the dialog opens.
int always_run = 0;

void UpdateJoybSpeed(txt_widget_t*, void*) {
  joybspeed = always_run ? kAlwaysRunButton : 0;
}

// One row of the "Other keys" list: a section heading when variable is none.
struct OtherKey {
  const char* label;
  int* variable;
};

const OtherKey kOtherKeys[] = {
    {" - Weapons - ", nullptr},
    {"Weapon 1", &key_weapon1},
    {"Weapon 2", &key_weapon2},
    {"Weapon 3", &key_weapon3},
    {"Weapon 4", &key_weapon4},
    {"Weapon 5", &key_weapon5},
    {"Weapon 6", &key_weapon6},
    {"Weapon 7", &key_weapon7},
    {"Weapon 8", &key_weapon8},
    {"Previous weapon", &key_prevweapon},
    {"Next weapon", &key_nextweapon},
    {" - Menu navigation - ", nullptr},
    {"Activate menu", &key_menu_activate},
    {"Move cursor up", &key_menu_up},
    {"Move cursor down", &key_menu_down},
    {"Move slider left", &key_menu_left},
    {"Move slider right", &key_menu_right},
    {"Go to previous menu", &key_menu_back},
    {"Activate menu item", &key_menu_forward},
    {"Confirm action", &key_menu_confirm},
    {"Cancel action", &key_menu_abort},
    {" - Shortcut keys - ", nullptr},
    {"Pause game", &key_pause},
    {"Help screen", &key_menu_help},
    {"Save game", &key_menu_save},
    {"Load game", &key_menu_load},
    {"Sound volume", &key_menu_volume},
    {"Toggle detail", &key_menu_detail},
    {"Quick save", &key_menu_qsave},
    {"End game", &key_menu_endgame},
    {"Toggle messages", &key_menu_messages},
    {"Quick load", &key_menu_qload},
    {"Quit game", &key_menu_quit},
    {"Toggle gamma", &key_menu_gamma},
    {"Multiplayer spy", &key_spy},
    {"Increase screen size", &key_menu_incscreen},
    {"Decrease screen size", &key_menu_decscreen},
    {"Display last message", &key_message_refresh},
    {"Finish recording demo", &key_demo_quit},
    {" - Multiplayer - ", nullptr},
    {"Send message", &key_multi_msg},
    {"- to green", &key_multi_msgplayer[0]},
    {"- to indigo", &key_multi_msgplayer[1]},
    {"- to brown", &key_multi_msgplayer[2]},
    {"- to red", &key_multi_msgplayer[3]},
    {" - Map - ", nullptr},
    {"Toggle map", &key_map_toggle},
    {"Zoom in", &key_map_zoomin},
    {"Zoom out", &key_map_zoomout},
    {"Maximum zoom out", &key_map_maxzoom},
    {"Follow mode", &key_map_follow},
    {"Pan north", &key_map_north},
    {"Pan south", &key_map_south},
    {"Pan east", &key_map_east},
    {"Pan west", &key_map_west},
    {"Toggle grid", &key_map_grid},
    {"Mark location", &key_map_mark},
    {"Clear all marks", &key_map_clearmark},
};

// The visible rows of the "Other keys" list.
constexpr int kOtherKeysRows = 12;

}  // namespace

void ClearKeyConflicts(const int* variable) {
  for (int* const* group : {controls, menu_nav, shortcuts, map_keys}) {
    CheckKeyGroup(variable, group);
  }
}

void OtherKeysDialog(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow("Other keys");
  txt_table_t* table = TXT_NewTable(2);
  TXT_SetColumnWidths(table, 25, 10);

  bool first = true;
  for (const OtherKey& row : kOtherKeys) {
    if (row.variable != nullptr) {
      AddKeyControl(table, row.label, row.variable);
      continue;
    }
    if (!first) {
      TXT_AddWidgets(table, TXT_NewStrut(0, 1), TXT_NewStrut(0, 1));
    }
    first = false;
    TXT_AddWidgets(table, TXT_NewLabel(row.label), TXT_NewStrut(0, 0));
  }

  TXT_AddWidget(window, TXT_NewScrollPane(0, kOtherKeysRows, table));
}

void ConfigKeyboard() {
  always_run = joybspeed >= kAlwaysRunFrom ? 1 : 0;

  txt_window_t* window = TXT_NewWindow("Keyboard configuration");
  txt_button_t* other_keys = TXT_NewButton2("Other keys...", OtherKeysDialog, nullptr);
  txt_table_t* action_table = TXT_NewTable(4);
  txt_table_t* movement_table = TXT_NewTable(4);
  TXT_AddWidgets(window, TXT_NewSeparator("Movement"), movement_table, TXT_NewSeparator("Action"),
                 action_table, other_keys);

  txt_checkbox_t* native_mapping =
      TXT_NewInvertedCheckBox("Use native keyboard mapping", &vanilla_keyboard_mapping);
  txt_checkbox_t* run = TXT_NewCheckBox("Always run", &always_run);
  TXT_AddWidgets(window, TXT_NewSeparator("Misc."), run, native_mapping);

  TXT_SetColumnWidths(movement_table, 15, 4, 15, 4);
  TXT_SignalConnect(run, TXT_SIGNAL_CHANGED, UpdateJoybSpeed, nullptr);
  AddKeyControl(movement_table, "Move Forward", &key_up);
  AddKeyControl(movement_table, " Strafe Left", &key_strafeleft);
  AddKeyControl(movement_table, "Move Backward", &key_down);
  AddKeyControl(movement_table, " Strafe Right", &key_straferight);
  AddKeyControl(movement_table, "Turn Left", &key_left);
  AddKeyControl(movement_table, " Speed On", &key_speed);
  AddKeyControl(movement_table, "Turn Right", &key_right);
  AddKeyControl(movement_table, " Strafe On", &key_strafe);

  TXT_SetColumnWidths(action_table, 15, 4, 15, 4);
  AddKeyControl(action_table, "Fire/Attack", &key_fire);
  AddKeyControl(action_table, " Use", &key_use);

  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TestConfigAction());
}
