#include "setting_widgets.h"

#include "txt_checkbox.h"
#include "txt_inputbox.h"
#include "txt_joybinput.h"
#include "txt_keyinput.h"
#include "txt_mouseinput.h"
#include "txt_spinctrl.h"

const char* SettingLabel(const void* variable) { return FactsOf(variable).label; }

txt_checkbox_t* NewSettingCheckBox(int* variable) {
  const setting_facts_t& facts = FactsOf(variable);
  if (facts.widget == widget_t::inverted_check_box) return TXT_NewInvertedCheckBox(facts.label, variable);
  return TXT_NewCheckBox(facts.label, variable);
}

txt_spincontrol_t* NewSettingSpinControl(int* variable) {
  const setting_facts_t& facts = FactsOf(variable);
  return TXT_NewSpinControl(variable, facts.min, facts.max);
}

txt_spincontrol_t* NewSettingSpinControl(float* variable) {
  const setting_facts_t& facts = FactsOf(variable);
  return TXT_NewFloatSpinControl(variable, facts.float_min, facts.float_max);
}

txt_inputbox_t* NewSettingInputBox(std::optional<std::string>* variable) {
  return TXT_NewInputBox(variable, FactsOf(variable).max);
}

txt_widget_t* NewSettingWidget(const setting_facts_t& facts) {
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
      return TXT_AsWidget(TXT_NewKeyInput(static_cast<int*>(facts.location)));
    case widget_t::mouse_input:
      return TXT_AsWidget(TXT_NewMouseInput(static_cast<int*>(facts.location)));
    case widget_t::joystick_input:
      return TXT_AsWidget(TXT_NewJoystickInput(static_cast<int*>(facts.location)));
    default:
      return nullptr;
  }
}
