/*
 * Builds the keyboard dialog and the longer "Other keys" window opened from it, both made of rows
 * that each tie a key variable to a binding widget. The "Always run" box has no variable of its
 * own in the settings: its state is derived from joybspeed when the dialog opens and written back
 * there when the box changes. The "Other keys" window is filled from a table, so its contents and
 * order are changed there.
 */
#include "keyboard.h"

#include <string_view>

#include "binding_rows.h"
#include "joystick_settings.h"
#include "setting_help.h"
#include "setting_widgets.h"
#include "test_action.h"
#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_scrollpane.h"

namespace {

void AddKeyControl(txt_table_ref_t table, int* variable, std::string_view indent = "") {
  AddBindingRow(table, variable, indent);
}

// The check box's state; set from joybspeed each time the dialog opens.
int always_run = 0;

// Runs on a change of the check box, not on opening or closing the dialog, so joybspeed keeps its
// exact value until the user touches the box.
void UpdateJoybSpeed(txt_widget_t*, void*) {
  joybspeed = always_run ? kAlwaysRunButton : 0;
}

// One row of the "Other keys" list: a section heading, or the binding of a setting.
struct OtherKey {
  const char* heading;
  // Null marks a heading; OtherKeysDialog tells the two kinds of row apart by this field alone.
  int* variable;
};

constexpr OtherKey Heading(const char* text) { return {text, nullptr}; }
constexpr OtherKey Binding(int* variable) { return {nullptr, variable}; }

// Rows appear in this order, and a binding belongs to the nearest heading above it. The table
// holds addresses, so a row works on the live variable, and an array such as key_multi_msgplayer
// needs one entry for each element.
const OtherKey kOtherKeys[] = {
    Heading(" - Weapons - "),
    Binding(&key_weapon1),
    Binding(&key_weapon2),
    Binding(&key_weapon3),
    Binding(&key_weapon4),
    Binding(&key_weapon5),
    Binding(&key_weapon6),
    Binding(&key_weapon7),
    Binding(&key_weapon8),
    Binding(&key_prevweapon),
    Binding(&key_nextweapon),
    Heading(" - Menu navigation - "),
    Binding(&key_menu_activate),
    Binding(&key_menu_up),
    Binding(&key_menu_down),
    Binding(&key_menu_left),
    Binding(&key_menu_right),
    Binding(&key_menu_back),
    Binding(&key_menu_forward),
    Binding(&key_menu_confirm),
    Binding(&key_menu_abort),
    Heading(" - Shortcut keys - "),
    Binding(&key_pause),
    Binding(&key_menu_help),
    Binding(&key_menu_save),
    Binding(&key_menu_load),
    Binding(&key_menu_volume),
    Binding(&key_menu_detail),
    Binding(&key_menu_qsave),
    Binding(&key_menu_endgame),
    Binding(&key_menu_messages),
    Binding(&key_menu_qload),
    Binding(&key_menu_quit),
    Binding(&key_menu_gamma),
    Binding(&key_spy),
    Binding(&key_menu_incscreen),
    Binding(&key_menu_decscreen),
    Binding(&key_message_refresh),
    Binding(&key_demo_quit),
    Heading(" - Multiplayer - "),
    Binding(&key_multi_msg),
    Binding(&key_multi_msgplayer[0]),
    Binding(&key_multi_msgplayer[1]),
    Binding(&key_multi_msgplayer[2]),
    Binding(&key_multi_msgplayer[3]),
    Heading(" - Map - "),
    Binding(&key_map_toggle),
    Binding(&key_map_zoomin),
    Binding(&key_map_zoomout),
    Binding(&key_map_maxzoom),
    Binding(&key_map_follow),
    Binding(&key_map_north),
    Binding(&key_map_south),
    Binding(&key_map_east),
    Binding(&key_map_west),
    Binding(&key_map_grid),
    Binding(&key_map_mark),
    Binding(&key_map_clearmark),
};

// The visible rows of the "Other keys" list.
constexpr int kOtherKeysRows = 12;

}  // namespace

void OtherKeysDialog(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow(kOtherKeysWindow);
  txt_table_t* table = TXT_NewTable(2);
  TXT_SetColumnWidths(table, 25, 10);

  bool first = true;
  for (const OtherKey& row : kOtherKeys) {
    if (row.variable != nullptr) {
      AddKeyControl(table, row.variable);
      continue;
    }
    // Puts an empty line between groups, but not above the first heading. Both cells are filled,
    // one strut each, to keep the two columns in step.
    if (!first) {
      TXT_AddWidgets(table, TXT_NewStrut(0, 1), TXT_NewStrut(0, 1));
    }
    first = false;
    // The empty strut takes the second cell; without it the next binding's label would land beside
    // the heading and shift what follows.
    TXT_AddWidgets(table, TXT_NewLabel(row.heading), TXT_NewStrut(0, 0));
  }

  // The list is much longer than the visible rows, so the table goes into the window through a
  // scroll pane.
  TXT_AddWidget(window, TXT_NewScrollPane(0, kOtherKeysRows, table));
}

void ConfigKeyboard() {
  // Compares with the threshold, not with kAlwaysRunButton, so any value from kAlwaysRunFrom up
  // ticks the box. The joystick dialog hides its speed row by the same test.
  always_run = joybspeed >= kAlwaysRunFrom ? 1 : 0;

  txt_window_t* window = TXT_NewWindow(kKeyboardDialog);
  txt_button_t* other_keys = TXT_NewButton2("Other keys...", OtherKeysDialog, nullptr);
  txt_table_t* action_table = TXT_NewTable(4);
  txt_table_t* movement_table = TXT_NewTable(4);
  // The tables are still empty here. This call fixes their place in the window, and the rows added
  // further down appear inside them.
  TXT_AddWidgets(window, TXT_NewSeparator("Movement"), movement_table, TXT_NewSeparator("Action"),
                 action_table, other_keys);

  txt_checkbox_t* native_mapping = NewSettingCheckBox(&vanilla_keyboard_mapping);
  // Edits always_run, a plain variable and not a setting, so it gets an ordinary check box and its
  // help by topic name.
  txt_checkbox_t* run = TXT_NewCheckBox("Always run", &always_run);
  AttachTopicHelp(other_keys, "button:Other keys...");
  AttachTopicHelp(run, "field:always_run");
  TXT_AddWidgets(window, TXT_NewSeparator("Misc."), run, native_mapping);

  // Four columns hold two label and binding pairs, so the calls below fill the table in twos:
  // key_up and key_strafeleft share the first line, key_down and key_straferight the second.
  // Adding or removing a single binding would move the later ones to the other side.
  TXT_SetColumnWidths(movement_table, 15, 4, 15, 4);
  TXT_SignalConnect(run, TXT_SIGNAL_CHANGED, UpdateJoybSpeed, nullptr);
  // The second column's labels stand one space off the first column's bindings.
  AddKeyControl(movement_table, &key_up);
  AddKeyControl(movement_table, &key_strafeleft, " ");
  AddKeyControl(movement_table, &key_down);
  AddKeyControl(movement_table, &key_straferight, " ");
  AddKeyControl(movement_table, &key_left);
  AddKeyControl(movement_table, &key_speed, " ");
  AddKeyControl(movement_table, &key_right);
  AddKeyControl(movement_table, &key_strafe, " ");

  TXT_SetColumnWidths(action_table, 15, 4, 15, 4);
  AddKeyControl(action_table, &key_fire);
  AddKeyControl(action_table, &key_use, " ");

  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TestConfigAction());
}
