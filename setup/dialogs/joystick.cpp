// The joystick dialog and its calibration window. Joysticks are reached through the access
// layer (joystick_access.h), so that tests can put simulated ones in place of SDL's.
#include "joystick.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "binding_rows.h"
#include "joystick_access.h"
#include "setting_help.h"
#include "setting_widgets.h"
#include "test_action.h"
#include "textscreen.h"
#include "txt_checkbox.h"

namespace {

enum calibration_stage_t : int {
  CALIBRATE_CENTER = 0,
  CALIBRATE_LEFT = 1,
  CALIBRATE_UP = 2,
};

// 1 while the dialog holds the joystick subsystem.
int joystick_initted = 0;
// The "Current joystick" button of the open dialog, none while the dialog is closed.
txt_button_t* joystick_button = nullptr;
// The calibration window and its instruction, while calibration runs.
txt_window_t* calibration_window = nullptr;
txt_label_t* calibration_label = nullptr;
calibration_stage_t calibrate_stage = CALIBRATE_CENTER;
// The joysticks opened for calibration, by index; an entry is none where opening failed.
std::vector<joystick_t*> all_joysticks;

void SetJoystickButtonLabel() {
  if (joystick_button == nullptr) {
    return;
  }
  if (joystick_initted && joystick_index >= 0 && joystick_index < JoystickCount()) {
    TXT_SetButtonLabel(joystick_button, JoystickName(joystick_index));
  } else {
    TXT_SetButtonLabel(joystick_button, "None set");
  }
}

void SetCalibrationLabel() {
  const char* text = "";
  switch (calibrate_stage) {
    case CALIBRATE_CENTER:
      text = "Move the joystick to the\ncenter, and press a button.";
      break;
    case CALIBRATE_LEFT:
      text = "Move the joystick to the\nleft, and press a button.";
      break;
    case CALIBRATE_UP:
      text = "Move the joystick up,\nand press a button.";
      break;
  }
  TXT_SetLabel(calibration_label, text);
}

// 1 when at least one joystick could be opened; otherwise nothing is left open.
int OpenAllJoysticks() {
  const int count = JoystickCount();
  all_joysticks.assign(static_cast<std::size_t>(count > 0 ? count : 0), nullptr);
  bool any_open = false;
  for (int i = 0; i < count; ++i) {
    all_joysticks[static_cast<std::size_t>(i)] = JoystickOpen(i);
    any_open = any_open || all_joysticks[static_cast<std::size_t>(i)] != nullptr;
  }
  if (!any_open) {
    all_joysticks.clear();
  }
  return any_open ? 1 : 0;
}

// Closes every joystick that OpenAllJoysticks opened. The array is walked by its own length:
// the number of joysticks present may have changed since they were opened.
void CloseAllJoysticks() {
  for (joystick_t* joystick : all_joysticks) {
    JoystickClose(joystick);
  }
}

// Measures the chosen joystick. A joystick that is not among those opened (none could be
// opened at its index) counts as one without axes.
void CalibrateAxis(int* axis, int* invert) {
  joystick_t* joystick = nullptr;
  if (joystick_index >= 0 && static_cast<std::size_t>(joystick_index) < all_joysticks.size()) {
    joystick = all_joysticks[static_cast<std::size_t>(joystick_index)];
  }
  std::vector<int> positions(static_cast<std::size_t>(std::max(JoystickNumAxes(joystick), 0)));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    positions[i] = JoystickGetAxis(joystick, static_cast<int>(i));
  }
  FindDeflectedAxis(positions, axis, invert);
}

// The raw event hook while calibration runs: only button presses are taken, and after the
// first one only those of the joystick it chose. Everything else (Escape among it) goes on to
// the window as usual.
int CalibrationEventCallback(SDL_Event* event, void*) {
  if (event->type != SDL_JOYBUTTONDOWN) {
    return 0;
  }
  if (joystick_index != -1 && event->jbutton.which != joystick_index) {
    return 0;
  }
  switch (calibrate_stage) {
    case CALIBRATE_CENTER:
      // The centre is not measured; this press only chooses the joystick.
      joystick_index = event->jbutton.which;
      calibrate_stage = CALIBRATE_LEFT;
      SetCalibrationLabel();
      return 1;
    case CALIBRATE_LEFT:
      CalibrateAxis(&joystick_x_axis, &joystick_x_invert);
      calibrate_stage = CALIBRATE_UP;
      SetCalibrationLabel();
      return 1;
    case CALIBRATE_UP:
      CalibrateAxis(&joystick_y_axis, &joystick_y_invert);
      TXT_CloseWindow(calibration_window);
      return 1;
  }
  return 0;
}

// However the window closes (the last stage, Escape, "Abort"), what was measured stays.
void CalibrateWindowClosed(txt_widget_t*, void*) {
  CloseAllJoysticks();
  JoystickEnableEvents(0);
  all_joysticks.clear();
  TXT_SDL_SetEventCallback(nullptr, nullptr);
  calibration_window = nullptr;
  calibration_label = nullptr;
  SetJoystickButtonLabel();
}

void NoJoystick() {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_AddWidget(window, TXT_NewLabel("No joysticks could be opened.\n\n"
                                     "Try configuring your joystick from within\n"
                                     "your OS first."));
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TXT_NewWindowEscapeAction(window));
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, nullptr);
  joystick_index = -1;
  SetJoystickButtonLabel();
}

void CalibrateJoystick(txt_widget_t*, void*) {
  calibrate_stage = CALIBRATE_CENTER;
  if (!joystick_initted || !OpenAllJoysticks()) {
    NoJoystick();
    return;
  }

  JoystickEnableEvents(1);
  calibration_window = TXT_NewWindow("Joystick calibration");
  calibration_label = TXT_NewLabel("zzz");
  TXT_AddWidgets(calibration_window,
                 TXT_NewLabel("Please follow the following instructions\n"
                              "in order to calibrate your joystick."),
                 TXT_NewStrut(0, 1), calibration_label, TXT_NewStrut(0, 1));
  TXT_SetWindowAction(calibration_window, TXT_HORIZ_LEFT, nullptr);
  TXT_SetWindowAction(calibration_window, TXT_HORIZ_CENTER,
                      TXT_NewWindowAbortAction(calibration_window));
  TXT_SetWindowAction(calibration_window, TXT_HORIZ_RIGHT, nullptr);
  TXT_SetWidgetAlign(calibration_label, TXT_HORIZ_CENTER);
  TXT_SDL_SetEventCallback(CalibrationEventCallback, nullptr);
  TXT_SignalConnect(calibration_window, TXT_SIGNAL_CLOSED, CalibrateWindowClosed, nullptr);

  // Each calibration forgets the joystick chosen before, until its first press.
  joystick_index = -1;
  calibrate_stage = CALIBRATE_CENTER;
  SetCalibrationLabel();
}

// The button shows the joystick chosen and starts the calibration that chooses it.
void ShowJoystickHelp(txt_widget_t* button, void*) {
  help_text_t help = SettingHelp(FactsOf(&joystick_index));
  help.paragraphs.push_back(TopicOf("button:Current joystick").description);
  for (auto& [name, text] : help.facts) {
    if (name == "Now") text = TXT_AsRecord<txt_button_t>(button)->label;  // the name the button shows
  }
  OpenHelpWindow(help);
}

void JoystickWindowClosed(txt_widget_t*, void*) {
  joystick_button = nullptr;
  if (joystick_initted) {
    JoystickStop();
    joystick_initted = 0;
  }
}

}  // namespace

void FindDeflectedAxis(std::span<const int> positions, int* axis, int* invert) {
  int best_axis = 0;
  int best_magnitude = 0;
  int best_invert = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const int magnitude = std::abs(positions[i]);
    if (magnitude > best_magnitude) {
      best_axis = static_cast<int>(i);
      best_magnitude = magnitude;
      best_invert = positions[i] > 0 ? 1 : 0;
    }
  }
  *axis = best_axis;
  *invert = best_invert;
}

void ConfigJoystick() {
  if (!joystick_initted) {
    joystick_initted = JoystickStart();
  }

  txt_window_t* window = TXT_NewWindow(kJoystickDialog);
  txt_table_t* button_table = TXT_NewTable(2);
  txt_separator_t* separator = TXT_NewSeparator("Joystick buttons");
  txt_table_t* joystick_table = TXT_NewTable(2);
  txt_checkbox_t* enable = NewSettingCheckBox(&usejoystick);
  TXT_AddWidgets(window, enable, joystick_table, separator, button_table);

  TXT_SetColumnWidths(joystick_table, 20, 15);
  joystick_button = TXT_NewButton("zzzz");
  AttachHelp(joystick_button, ShowJoystickHelp, nullptr);
  TXT_AddWidgets(joystick_table, TXT_NewLabel(SettingLabel(&joystick_index)), joystick_button);

  TXT_SetColumnWidths(button_table, 20, 15);
  AddBindingRow(button_table, &joybfire);
  AddBindingRow(button_table, &joybuse);
  // With always run, the speed button holds no button to show or rebind.
  if (joybspeed < kAlwaysRunFrom) {
    AddBindingRow(button_table, &joybspeed);
  }
  for (int* button : {&joybstrafe, &joybstrafeleft, &joybstraferight, &joybprevweapon, &joybnextweapon}) {
    AddBindingRow(button_table, button);
  }

  TXT_SignalConnect(joystick_button, TXT_SIGNAL_PRESSED, CalibrateJoystick, nullptr);
  TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, JoystickWindowClosed, nullptr);

  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TestConfigAction());
  SetJoystickButtonLabel();
}
