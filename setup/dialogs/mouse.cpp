/*
 * Lays out the mouse settings in two windows: the main one with options, motion and three buttons,
 * and a second one, opened from it, with six more buttons. Each widget is made from the address of
 * its setting, so it edits that variable directly and there is no step that copies values back
 * when a window closes.
 */
#include "mouse.h"

#include "binding_rows.h"
#include "setting_help.h"
#include "setting_widgets.h"
#include "test_action.h"
#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_spinctrl.h"

void ConfigExtraButtons(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow(kMoreMouseButtonsWindow);
  txt_table_t* buttons_table = TXT_NewTable(2);
  TXT_AddWidget(window, buttons_table);
  TXT_SetColumnWidths(buttons_table, 29, 5);
  // The address tells AddBindingRow which binding the row is for, so a new button needs its
  // variable here and an entry wherever bindings are described.
  for (int* button : {&mousebbackward, &mousebuse, &mousebstrafeleft, &mousebstraferight, &mousebprevweapon,
                      &mousebnextweapon}) {
    AddBindingRow(buttons_table, button);
  }
}

void ConfigMouse() {
  txt_window_t* window = TXT_NewWindow(kMouseDialog);
  txt_button_t* more_buttons = TXT_NewButton("More buttons...");
  AttachTopicHelp(more_buttons, "button:More buttons...");
  txt_table_t* buttons_table = TXT_NewTable(2);
  txt_separator_t* buttons_separator = TXT_NewSeparator("Buttons");
  txt_table_t* motion_table = TXT_NewTable(2);
  txt_separator_t* motion_separator = TXT_NewSeparator("Mouse motion");
  txt_checkbox_t* dclick = NewSettingCheckBox(&dclick_use);
  txt_checkbox_t* grab = NewSettingCheckBox(&grabmouse);
  txt_checkbox_t* vertical = NewSettingCheckBox(&novert);
  txt_checkbox_t* enable = NewSettingCheckBox(&usemouse);
  // The order of this list, not the order of creation above, is the order on the screen. The
  // tables are still empty here and are filled below.
  TXT_AddWidgets(window, enable, vertical, grab, dclick, motion_separator, motion_table,
                 buttons_separator, buttons_table, more_buttons);

  TXT_SetColumnWidths(motion_table, 27, 5);
  // The table has two columns, so labels and controls must alternate: one widget too many or too
  // few would shift all that follow.
  TXT_AddWidgets(motion_table,
                 TXT_NewLabel(SettingLabel(&mouseSensitivity)), NewSettingSpinControl(&mouseSensitivity),
                 TXT_NewLabel(SettingLabel(&mouse_acceleration)), NewSettingSpinControl(&mouse_acceleration),
                 TXT_NewLabel(SettingLabel(&mouse_threshold)), NewSettingSpinControl(&mouse_threshold));

  TXT_SetColumnWidths(buttons_table, 27, 5);
  for (int* button : {&mousebforward, &mousebstrafe, &mousebfire}) AddBindingRow(buttons_table, button);

  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TestConfigAction());
  TXT_SignalConnect(more_buttons, TXT_SIGNAL_PRESSED, ConfigExtraButtons, nullptr);
}
