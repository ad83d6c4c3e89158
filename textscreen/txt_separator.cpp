// Separators: never selectable, no key or mouse handling.
#include "txt_separator.h"

#include "txt_gui.h"
#include "txt_io.h"

static_assert(txt_widget_record<txt_separator_t>);

namespace {

void TXT_SeparatorSizeCalc(txt_widget_t* widget) {
  auto* separator = TXT_AsRecord<txt_separator_t>(widget);
  widget->w = separator->label ? static_cast<uint32_t>(separator->label->size()) + 2 : 0;
  widget->h = 1;
}

void TXT_SeparatorDrawer(txt_widget_t* widget, int) {
  auto* separator = TXT_AsRecord<txt_separator_t>(widget);
  // A window's body sits two columns inside the frame on each side, so a separator widened to
  // the body reaches the frame two columns further out.
  TXT_DrawSeparator(widget->x - 2, widget->y, static_cast<int>(widget->w) + 4);
  if (separator->label) {
    TXT_GotoXY(widget->x, widget->y);
    TXT_BGColor(TXT_COLOR_BLUE, 0);
    TXT_FGColor(TXT_COLOR_BRIGHT_GREEN);
    TXT_DrawString(" ");
    TXT_DrawString(separator->label->c_str());
    TXT_DrawString(" ");
  }
}

void TXT_SeparatorDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_separator_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_separator_class = {
    .selectable = TXT_NeverSelectable,
    .size_calc = TXT_SeparatorSizeCalc,
    .drawer = TXT_SeparatorDrawer,
    .key_press = nullptr,
    .destructor = TXT_SeparatorDestructor,
    .mouse_press = nullptr,
    .layout = nullptr,
};

txt_separator_t* TXT_NewSeparator(const char* label) {
  auto* separator = TXT_NewWidgetRecord<txt_separator_t>();
  TXT_InitWidget(separator, &txt_separator_class);
  TXT_SetSeparatorLabel(separator, label);
  return separator;
}

void TXT_SetSeparatorLabel(txt_separator_t* separator, const char* label) {
  if (label != nullptr) {
    separator->label = label;
  } else {
    separator->label.reset();
  }
}
