// A label: one or more lines of fixed text in its own colours. Its lines are aligned inside
// the text block by the widget's alignment, and a label widened to its cell fills every line
// of the cell with its background. Never selectable; no key or mouse handling.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "txt_sdl.h"
#include "txt_widget.h"

struct txt_label_t {
  txt_widget_t widget;
  std::string label;               // the text as given, newlines included
  std::vector<std::string> lines;  // the text split at every newline
  uint32_t w;                      // length of the longest line
  uint32_t h;                      // number of lines: 1 + the number of newlines
  txt_color_t fgcolor;             // bright white when created
  txt_color_t bgcolor;             // blue when created
};

extern const txt_widget_class_t txt_label_class;

txt_label_t* TXT_NewLabel(std::string_view text);

// Replaces the text; the new size shows at the next layout.
void TXT_SetLabel(txt_label_t* label, std::string_view value);

void TXT_SetFGColor(txt_label_t* label, txt_color_t color);
void TXT_SetBGColor(txt_label_t* label, txt_color_t color);
