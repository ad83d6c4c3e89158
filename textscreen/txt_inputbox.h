// Input boxes: a one-line text field editing a string variable or, in the integer variant, an
// integer variable. Idle, the box shows the variable's value. Enter (or a left click) starts
// editing: the box then captures every key, collects typed characters in its own buffer, and
// a second Enter commits the buffer to the variable; Escape leaves without writing. The string
// variant emits "changed" on every commit; the integer variant emits nothing.
//
// Idle, the buffer is only a rendering of the variable, rebuilt at every drawing; while
// editing, the buffer is the truth and the variable is not read. The box never leaves editing
// on its own, not even when it loses the selection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "txt_widget.h"

// The edited variable: a string setting (unset differs from empty) or an integer.
using txt_inputbox_string_t = std::optional<std::string>;

struct txt_inputbox_t {
  txt_widget_t widget;
  std::string buffer;
  uint32_t size;    // the most characters that may be typed; fixes the width (size + 1)
  int32_t editing;  // 1 while editing
  // Borrowed: a txt_inputbox_string_t for txt_inputbox_class, an int for txt_int_inputbox_class.
  void* value;
};

extern const txt_widget_class_t txt_inputbox_class;
extern const txt_widget_class_t txt_int_inputbox_class;

// The most digits an integer box holds, whatever its size.
inline constexpr uint32_t TXT_INT_INPUTBOX_MAX_DIGITS = 14;

txt_inputbox_t* TXT_NewInputBox(txt_inputbox_string_t* value, int size);
txt_inputbox_t* TXT_NewIntInputBox(int* value, int size);
