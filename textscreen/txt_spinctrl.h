// Spin controls: a number between a left and a right arrow, editing an integer or a float
// variable within fixed limits. Left and Right (or any mouse button on an arrow) step the value
// down or up; Enter starts typing a new number, which a second Enter commits and Escape drops.
// The limits are applied after every step and every commit, never at creation or drawing, so a
// value from a configuration file is shown as it is until the user changes it. Up and Down are
// never handled, so the container moves the selection. No signal is emitted.
#pragma once

#include <cstdint>
#include <string>

#include "txt_widget.h"

enum txt_spincontrol_type_t : int32_t {
  TXT_SPINCONTROL_INT = 0,
  TXT_SPINCONTROL_FLOAT = 1,
};

// One number of the control, read as `i` or `f` by the control's type.
union txt_spincontrol_value_t {
  int32_t i;
  float f;
};

// The edited variable, by the control's type.
union txt_spincontrol_variable_t {
  int* i;
  float* f;
};

struct txt_spincontrol_t {
  txt_widget_t widget;
  txt_spincontrol_type_t type;
  txt_spincontrol_value_t min;
  txt_spincontrol_value_t max;
  txt_spincontrol_variable_t value;  // borrowed
  txt_spincontrol_value_t step;      // 1 or 0.1
  int32_t editing;                   // 1 while a number is being typed
  std::string buffer;                // the text shown or typed
};

extern const txt_widget_class_t txt_spincontrol_class;

// What one step of a float control adds. It is also the precision of a typed value: the field
// is as wide as the limits shown with one decimal, so at most one decimal can be typed.
inline constexpr float TXT_SPINCONTROL_FLOAT_STEP = 0.1f;

txt_spincontrol_t* TXT_NewSpinControl(int* value, int min, int max);
txt_spincontrol_t* TXT_NewFloatSpinControl(float* value, float min, float max);
