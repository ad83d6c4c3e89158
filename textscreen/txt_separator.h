// A horizontal rule across a window, optionally titled, that divides a dialog into sections.
// Inside a window the rule runs from frame to frame and joins it at both ends. Consecutive
// separators added to a table collapse into the later one.
#pragma once

#include <optional>
#include <string>

#include "txt_widget.h"

struct txt_separator_t {
  txt_widget_t widget;
  std::optional<std::string> label;  // none: a bare rule; "" is a label of length 0
};

extern const txt_widget_class_t txt_separator_class;

// label may be null for a separator without a title.
txt_separator_t* TXT_NewSeparator(const char* label);
void TXT_SetSeparatorLabel(txt_separator_t* separator, const char* label);
