// Labels.
#include "txt_label.h"

#include <algorithm>

#include "txt_gui.h"
#include "txt_io.h"

// Text is split and measured once, when it is set; the size pass and the drawer then work from the
// stored lines, w and h. Because TXT_SetLabel updates all three together, w is at least the length
// of every line, which the drawer's unsigned arithmetic depends on. Two widths are in play:
// label->w is the text block, while widget->w is the cell, which may be wider by the time of
// drawing.
static_assert(txt_widget_record<txt_label_t>);

namespace {

void TXT_LabelSizeCalc(txt_widget_t* widget) {
  auto* label = TXT_AsRecord<txt_label_t>(widget);
  widget->w = label->w;
  widget->h = label->h;
}

void DrawSpaces(std::size_t count) {
  if (count > 0) {
    TXT_DrawString(std::string(count, ' ').c_str());
  }
}

void TXT_LabelDrawer(txt_widget_t* widget, int) {
  auto* label = TXT_AsRecord<txt_label_t>(widget);
  TXT_BGColor(label->bgcolor, 0);
  TXT_FGColor(label->fgcolor);
  for (std::size_t i = 0; i < label->lines.size(); ++i) {
    const std::string& line = label->lines[i];
    // Lines align inside the text block (the longest line), not inside the widened cell.
    std::size_t indent = 0;
    switch (widget->align) {
      case TXT_HORIZ_CENTER:
        // With w 10, a line of 5 gets indent 2, the odd space going to its right.
        indent = (label->w - line.size()) / 2;
        break;
      case TXT_HORIZ_RIGHT:
        indent = label->w - line.size();
        break;
      default:
        break;
    }
    TXT_GotoXY(widget->x, widget->y + static_cast<int>(i));
    DrawSpaces(indent);
    TXT_DrawString(line.c_str());
    // The sizes are unsigned, so without this test a cell narrower than the text would wrap to a
    // huge count of spaces.
    if (indent + line.size() < widget->w) {
      DrawSpaces(widget->w - indent - line.size());
    }
  }
}

void TXT_LabelDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_label_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_label_class = {
    .selectable = TXT_NeverSelectable,
    .size_calc = TXT_LabelSizeCalc,
    .drawer = TXT_LabelDrawer,
    .key_press = nullptr,
    .destructor = TXT_LabelDestructor,
    .mouse_press = nullptr,
    .layout = nullptr,
};

txt_label_t* TXT_NewLabel(std::string_view text) {
  auto* label = TXT_NewWidgetRecord<txt_label_t>();
  TXT_InitWidget(label, &txt_label_class);
  label->bgcolor = TXT_COLOR_BLUE;
  label->fgcolor = TXT_COLOR_BRIGHT_WHITE;
  TXT_SetLabel(label, text);
  return label;
}

void TXT_SetLabel(txt_label_t* label, std::string_view value) {
  label->label = value;
  label->lines.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = value.find('\n', start);
    // For the last line end is npos, and substr cuts the oversized count at the end of the text.
    // Empty text still yields one empty line, so h is 1 and w is 0; "ab\n" yields two lines.
    label->lines.emplace_back(value.substr(start, end - start));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  label->h = static_cast<uint32_t>(label->lines.size());
  std::size_t longest = 0;
  for (const std::string& line : label->lines) {
    longest = std::max(longest, line.size());
  }
  label->w = static_cast<uint32_t>(longest);
}

void TXT_SetFGColor(txt_label_t* label, txt_color_t color) {
  label->fgcolor = color;
}

void TXT_SetBGColor(txt_label_t* label, txt_color_t color) {
  label->bgcolor = color;
}
