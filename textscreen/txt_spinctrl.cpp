// Spin controls.
//
// The field is as wide as the wider of the two limits' texts plus one cell, so a value within
// the limits always has a space before it; that width is also the most characters that may be
// typed. A value outside the limits may render wider than the field: it is drawn whole and
// pushes the right arrow out of place, until a step or a commit clamps it.
#include "txt_spinctrl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_keys.h"
#include "txt_sdl.h"

static_assert(txt_widget_record<txt_spincontrol_t>);

namespace {

constexpr float kFloatStep = TXT_SPINCONTROL_FLOAT_STEP;

bool IsFloat(const txt_spincontrol_t* control) {
  return control->type == TXT_SPINCONTROL_FLOAT;
}

int IntWidth(int64_t v) {
  return std::snprintf(nullptr, 0, "%lli", static_cast<long long>(v));
}

// The number of decimals a step shows: ceil(-log10(step)); 1 for the float step 0.1.
int StepPrecision(float step) {
  return static_cast<int>(std::ceil(-std::log(static_cast<double>(step)) / 2.302585092994046));
}

// Truncation toward zero that stays defined for floats beyond the 64-bit range.
int64_t TruncateToInt(float v) {
  if (std::isnan(v)) {
    return 0;
  }
  constexpr float kLimit = 9.0e18f;
  return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}

int FloatWidth(float v, float step) {
  const int precision = StepPrecision(step);
  return IntWidth(TruncateToInt(v)) + (precision != 0 ? precision + 1 : 0);
}

int SpinControlWidth(const txt_spincontrol_t* control) {
  if (IsFloat(control)) {
    return std::max(FloatWidth(control->min.f, control->step.f),
                    FloatWidth(control->max.f, control->step.f));
  }
  return std::max(IntWidth(control->min.i), IntWidth(control->max.i));
}

void EnforceLimits(txt_spincontrol_t* control) {
  if (IsFloat(control)) {
    float& v = *control->value.f;
    if (v > control->max.f) {
      v = control->max.f;
    } else if (v < control->min.f) {
      v = control->min.f;
    }
  } else {
    int& v = *control->value.i;
    if (v > control->max.i) {
      v = control->max.i;
    } else if (v < control->min.i) {
      v = control->min.i;
    }
  }
}

// Adds `direction` steps. Integer steps are taken in 64 bits, so a variable at the edge of the
// 32-bit range (as a configuration file may leave it) steps onto the limit instead of
// overflowing.
void Step(txt_spincontrol_t* control, int direction) {
  if (IsFloat(control)) {
    *control->value.f += static_cast<float>(direction) * control->step.f;
    EnforceLimits(control);
    return;
  }
  int64_t v = int64_t{*control->value.i} + int64_t{direction} * control->step.i;
  if (v > control->max.i) {
    v = control->max.i;
  } else if (v < control->min.i) {
    v = control->min.i;
  }
  *control->value.i = static_cast<int>(v);
}

// The text of the value. Any float the variable holds (1e30 renders in 33 characters) fits,
// since the text grows as it needs to.
void SetBuffer(txt_spincontrol_t* control) {
  if (!IsFloat(control)) {
    control->buffer = std::to_string(*control->value.i);
    return;
  }
  // Float steps of 1 or more get no decimals, as their width reserves none.
  const int precision = std::max(StepPrecision(control->step.f), 0);
  const double v = *control->value.f;
  const int length = std::snprintf(nullptr, 0, "%.*f", precision, v);
  control->buffer.assign(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  std::snprintf(control->buffer.data(), control->buffer.size(), "%.*f", precision, v);
  control->buffer.pop_back();
}

void TXT_SpinControlSizeCalc(txt_widget_t* widget) {
  auto* control = TXT_AsRecord<txt_spincontrol_t>(widget);
  widget->w = static_cast<uint32_t>(SpinControlWidth(control) + 5);
  widget->h = 1;
}

void TXT_SpinControlDrawer(txt_widget_t* widget, int selected) {
  auto* control = TXT_AsRecord<txt_spincontrol_t>(widget);

  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_BGColor(TXT_COLOR_BLUE, 0);
  TXT_DrawString("\x1b ");

  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  if (selected != 0 && control->editing != 0) {
    TXT_BGColor(TXT_COLOR_BLACK, 0);
  } else {
    TXT_SetWidgetBG(widget, selected);
  }
  if (control->editing == 0) {
    SetBuffer(control);
  }
  // Right-aligned in the field between the arrows; a longer text is drawn whole.
  const uint64_t field = widget->w >= 4 ? widget->w - 4 : 0;
  const uint64_t padding = control->buffer.size() < field ? field - control->buffer.size() : 0;
  if (padding > 0) {
    TXT_DrawString(std::string(padding, ' ').c_str());
  }
  // On the value's first character; while editing, just after the typed text, where the next
  // character goes.
  const uint64_t focus = control->editing != 0 ? padding + control->buffer.size() : padding;
  TXT_MarkFocus(selected, widget->x + 2 + static_cast<int>(std::min<uint64_t>(focus, field)),
                widget->y, control->editing);
  TXT_DrawString(control->buffer.c_str());

  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_BGColor(TXT_COLOR_BLUE, 0);
  TXT_DrawString(" \x1a");
}

// Integer controls take the longest leading integer of the typed text (1.5 gives 1), float
// controls the longest leading number; 0 when there is none.
void Commit(txt_spincontrol_t* control) {
  const char* text = control->buffer.c_str();
  if (IsFloat(control)) {
    *control->value.f = std::strtof(text, nullptr);
  } else {
    const long long parsed = std::strtoll(text, nullptr, 10);
    *control->value.i = static_cast<int>(std::clamp<long long>(
        parsed, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  control->editing = 0;
  EnforceLimits(control);
}

int TXT_SpinControlKeyPress(txt_widget_t* widget, int key) {
  auto* control = TXT_AsRecord<txt_spincontrol_t>(widget);
  if (control->editing == 0) {
    switch (key) {
      case KEY_ENTER:
        control->buffer.clear();  // the old value is not offered for editing
        control->editing = 1;
        return 1;
      case KEY_LEFTARROW:
        Step(control, -1);
        return 1;
      case KEY_RIGHTARROW:
        Step(control, +1);
        return 1;
      default:
        return 0;
    }
  }

  if (key == KEY_ENTER) {
    Commit(control);
    return 1;
  }
  if (key == KEY_ESCAPE) {
    control->editing = 0;  // the variable is untouched and not clamped
    return 1;
  }
  if ((key >= '0' && key <= '9') || key == '-' || key == '.') {
    if (control->buffer.size() < static_cast<size_t>(SpinControlWidth(control))) {
      control->buffer.push_back(static_cast<char>(key));
    }
    return 1;
  }
  if (key == KEY_BACKSPACE) {
    if (!control->buffer.empty()) {
      control->buffer.pop_back();
    }
    return 1;
  }
  // The table may move the selection away; the control goes on editing when it comes back.
  return 0;
}

// Any button steps, the wheel included. While editing the arrow keys are unhandled, so a
// press on an arrow does nothing then.
void TXT_SpinControlMousePress(txt_widget_t* widget, int x, int, int) {
  const int64_t d = int64_t{x} - widget->x;
  if (d == 0 || d == 1) {
    TXT_SpinControlKeyPress(widget, KEY_LEFTARROW);
  } else if (d >= int64_t{widget->w} - 2) {
    TXT_SpinControlKeyPress(widget, KEY_RIGHTARROW);
  }
}

void TXT_SpinControlDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_spincontrol_t>(widget));
}

txt_spincontrol_t* TXT_BaseSpinControl() {
  auto* control = TXT_NewWidgetRecord<txt_spincontrol_t>();
  TXT_InitWidget(control, &txt_spincontrol_class);
  control->buffer.reserve(24);
  control->editing = 0;
  return control;
}

}  // namespace

const txt_widget_class_t txt_spincontrol_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_SpinControlSizeCalc,
    .drawer = TXT_SpinControlDrawer,
    .key_press = TXT_SpinControlKeyPress,
    .destructor = TXT_SpinControlDestructor,
    .mouse_press = TXT_SpinControlMousePress,
    .layout = nullptr,
};

txt_spincontrol_t* TXT_NewSpinControl(int* value, int min, int max) {
  txt_spincontrol_t* control = TXT_BaseSpinControl();
  control->type = TXT_SPINCONTROL_INT;
  control->value.i = value;
  control->min.i = min;
  control->max.i = max;
  control->step.i = 1;
  return control;
}

txt_spincontrol_t* TXT_NewFloatSpinControl(float* value, float min, float max) {
  txt_spincontrol_t* control = TXT_BaseSpinControl();
  control->type = TXT_SPINCONTROL_FLOAT;
  control->value.f = value;
  control->min.f = min;
  control->max.f = max;
  control->step.f = kFloatStep;
  return control;
}
