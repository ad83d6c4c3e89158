/*
 * Builds the widget that edits a setting from its row of facts, found by the address of the
 * setting's variable. The typed builders look the row up, hand the toolkit a pointer to the
 * variable itself and attach the row's help. NewSettingWidget starts from the row instead: it
 * casts the untyped location to the type its widget kind implies, then uses the same builders, or
 * makes the key, mouse and joystick inputs directly.
 */
#include "setting_widgets.h"

#include "setting_help.h"
#include "txt_checkbox.h"
#include "txt_inputbox.h"
#include "txt_joybinput.h"
#include "txt_keyinput.h"
#include "txt_mouseinput.h"
#include "txt_spinctrl.h"

// The address is the key of the lookup, not the value stored there, so pass the setting's own
// variable and never a copy.
const char* SettingLabel(const void* variable) { return FactsOf(variable).label; }

namespace {

// Every widget of a setting says, on F1, what the setting is.
template <class Widget>
Widget* WithHelp(Widget* widget, const setting_facts_t& facts) {
  // The connection keeps the address of `facts`, so it must refer to a row that outlives the
  // widget, not to a local copy.
  AttachSettingHelp(widget, facts);
  return widget;
}

}  // namespace

txt_checkbox_t* NewSettingCheckBox(int* variable) {
  const setting_facts_t& facts = FactsOf(variable);
  // Only the inverted kind is singled out; a row of another kind gets a plain box.
  if (facts.widget == widget_t::inverted_check_box) {
    return WithHelp(TXT_NewInvertedCheckBox(facts.label, variable), facts);
  }
  return WithHelp(TXT_NewCheckBox(facts.label, variable), facts);
}

txt_spincontrol_t* NewSettingSpinControl(int* variable) {
  const setting_facts_t& facts = FactsOf(variable);
  return WithHelp(TXT_NewSpinControl(variable, facts.min, facts.max), facts);
}

txt_spincontrol_t* NewSettingSpinControl(float* variable) {
  const setting_facts_t& facts = FactsOf(variable);
  return WithHelp(TXT_NewFloatSpinControl(variable, facts.float_min, facts.float_max), facts);
}

txt_inputbox_t* NewSettingInputBox(std::optional<std::string>* variable) {
  const setting_facts_t& facts = FactsOf(variable);
  // For text, `max` is the size of the box, not a highest value.
  return WithHelp(TXT_NewInputBox(variable, facts.max), facts);
}

txt_widget_t* NewSettingWidget(const setting_facts_t& facts) {
  // The casts below hold only while a row's widget kind agrees with the type of the variable at
  // its location; change the two together.
  switch (facts.widget) {
    case widget_t::check_box:
    case widget_t::inverted_check_box:
      return TXT_AsWidget(NewSettingCheckBox(static_cast<int*>(facts.location)));
    case widget_t::spin_control:
      return TXT_AsWidget(NewSettingSpinControl(static_cast<int*>(facts.location)));
    case widget_t::float_spin_control:
      return TXT_AsWidget(NewSettingSpinControl(static_cast<float*>(facts.location)));
    case widget_t::input_box:
      return TXT_AsWidget(NewSettingInputBox(static_cast<std::optional<std::string>*>(facts.location)));
    case widget_t::key_input:
      return TXT_AsWidget(WithHelp(TXT_NewKeyInput(static_cast<int*>(facts.location)), facts));
    case widget_t::mouse_input:
      return TXT_AsWidget(WithHelp(TXT_NewMouseInput(static_cast<int*>(facts.location)), facts));
    case widget_t::joystick_input:
      return TXT_AsWidget(WithHelp(TXT_NewJoystickInput(static_cast<int*>(facts.location)), facts));
    default:
      return nullptr;
  }
}
