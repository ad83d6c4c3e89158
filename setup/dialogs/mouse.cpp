#include "mouse.h"

#include <string_view>

#include "binding_rows.h"
#include "execute.h"
#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_mouseinput.h"
#include "txt_spinctrl.h"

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

namespace {

// Every button binding, in both dialogs; a fixed list without an end entry.
int* const all_mouse_buttons[] = {
    &mousebfire,        &mousebstrafe, &mousebforward,    &mousebstrafeleft, &mousebstraferight,
    &mousebbackward,    &mousebuse,    &mousebprevweapon, &mousebnextweapon,
};

void MouseSetCallback(txt_widget_t*, void* user_data) {
  ClearMouseButtonConflicts(static_cast<const int*>(user_data));
}

void AddMouseControl(txt_table_ref_t table, std::string_view label, int* variable) {
  AddBindingRow(table, label, TXT_NewMouseInput(variable), MouseSetCallback, variable);
}

}  // namespace

void ClearMouseButtonConflicts(const int* variable) {
  ClearOtherBindings(all_mouse_buttons, variable, kNoMouseButton);
}

void ConfigExtraButtons(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow("Additional mouse buttons");
  txt_table_t* buttons_table = TXT_NewTable(2);
  TXT_AddWidget(window, buttons_table);
  TXT_SetColumnWidths(buttons_table, 29, 5);
  AddMouseControl(buttons_table, "Move backward", &mousebbackward);
  AddMouseControl(buttons_table, "Use", &mousebuse);
  AddMouseControl(buttons_table, "Strafe left", &mousebstrafeleft);
  AddMouseControl(buttons_table, "Strafe right", &mousebstraferight);
  AddMouseControl(buttons_table, "Previous weapon", &mousebprevweapon);
  AddMouseControl(buttons_table, "Next weapon", &mousebnextweapon);
}

void ConfigMouse() {
  txt_window_t* window = TXT_NewWindow("Mouse configuration");
  txt_button_t* more_buttons = TXT_NewButton("More buttons...");
  txt_table_t* buttons_table = TXT_NewTable(2);
  txt_separator_t* buttons_separator = TXT_NewSeparator("Buttons");
  txt_table_t* motion_table = TXT_NewTable(2);
  txt_separator_t* motion_separator = TXT_NewSeparator("Mouse motion");
  txt_checkbox_t* dclick = TXT_NewCheckBox("Double click acts as \"use\"", &dclick_use);
  txt_checkbox_t* grab = TXT_NewCheckBox("Grab mouse in windowed mode", &grabmouse);
  txt_checkbox_t* vertical = TXT_NewInvertedCheckBox("Allow vertical mouse movement", &novert);
  txt_checkbox_t* enable = TXT_NewCheckBox("Enable mouse", &usemouse);
  TXT_AddWidgets(window, enable, vertical, grab, dclick, motion_separator, motion_table,
                 buttons_separator, buttons_table, more_buttons);

  TXT_SetColumnWidths(motion_table, 27, 5);
  TXT_AddWidgets(motion_table,
                 TXT_NewLabel("Speed"), TXT_NewSpinControl(&mouseSensitivity, kMouseSpeedMin, kMouseSpeedMax),
                 TXT_NewLabel("Acceleration"),
                 TXT_NewFloatSpinControl(&mouse_acceleration, kMouseAccelerationMin,
                                                         kMouseAccelerationMax),
                 TXT_NewLabel("Acceleration threshold"),
                 TXT_NewSpinControl(&mouse_threshold, kMouseThresholdMin, kMouseThresholdMax));

  TXT_SetColumnWidths(buttons_table, 27, 5);
  AddMouseControl(buttons_table, "Move forward", &mousebforward);
  AddMouseControl(buttons_table, "Strafe on", &mousebstrafe);
  AddMouseControl(buttons_table, "Fire weapon", &mousebfire);

  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TestConfigAction());
  TXT_SignalConnect(more_buttons, TXT_SIGNAL_PRESSED, ConfigExtraButtons, nullptr);
}
