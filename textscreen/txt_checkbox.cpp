// Check boxes. The toggle ignores `inverted`: an inverted box flips the same variable and only
// shows it the other way round.
#include "txt_checkbox.h"

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_keys.h"
#include "txt_sdl.h"

static_assert(txt_widget_record<txt_checkbox_t>);

namespace txt_detail {

namespace {

// Character 7 of the screen font is a small filled bullet.
constexpr char kMark[] = "\x07";

}  // namespace

void DrawMarkedLabel(txt_widget_t* widget, bool marked, const std::string& label, int selected) {
  // The brackets and the mark stay on blue whatever the state; only the label shows it.
  TXT_BGColor(TXT_COLOR_BLUE, 0);
  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_DrawString("(");
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  TXT_DrawString(marked ? kMark : " ");
  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_DrawString(") ");

  TXT_MarkFocus(selected, widget->x + 4, widget->y);
  TXT_SetWidgetBG(widget, selected);
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  TXT_DrawString(label.c_str());
  // With the natural width nothing follows the label and the spare fifth cell stays undrawn.
  const uint64_t label_cells = widget->w >= 5 ? widget->w - 5 : 0;
  if (label.size() < label_cells) {
    TXT_DrawString(std::string(label_cells - label.size(), ' ').c_str());
  }
}

bool IsActivateKey(int key) {
  return key == KEY_SPACE || key == KEY_ENTER;
}

void MarkedLabelSizeCalc(txt_widget_t* widget, const std::string& label) {
  widget->w = static_cast<uint32_t>(label.size() + 5);
  widget->h = 1;
}

}  // namespace txt_detail

namespace {

bool Checked(const txt_checkbox_t* box) {
  return (*box->variable != 0) != (box->inverted != 0);
}

void TXT_CheckBoxSizeCalc(txt_widget_t* widget) {
  txt_detail::MarkedLabelSizeCalc(widget, TXT_AsRecord<txt_checkbox_t>(widget)->label);
}

void TXT_CheckBoxDrawer(txt_widget_t* widget, int selected) {
  auto* box = TXT_AsRecord<txt_checkbox_t>(widget);
  txt_detail::DrawMarkedLabel(widget, Checked(box), box->label, selected);
}

int TXT_CheckBoxKeyPress(txt_widget_t* widget, int key) {
  if (!txt_detail::IsActivateKey(key)) {
    return 0;
  }
  auto* box = TXT_AsRecord<txt_checkbox_t>(widget);
  *box->variable = *box->variable == 0 ? 1 : 0;
  TXT_EmitSignal(widget, TXT_SIGNAL_CHANGED);
  return 1;
}

void TXT_CheckBoxMousePress(txt_widget_t* widget, int, int, int b) {
  if (b == TXT_MOUSE_CODE_LEFT) {
    TXT_CheckBoxKeyPress(widget, KEY_ENTER);
  }
}

void TXT_CheckBoxDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_checkbox_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_checkbox_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_CheckBoxSizeCalc,
    .drawer = TXT_CheckBoxDrawer,
    .key_press = TXT_CheckBoxKeyPress,
    .destructor = TXT_CheckBoxDestructor,
    .mouse_press = TXT_CheckBoxMousePress,
    .layout = nullptr,
};

txt_checkbox_t* TXT_NewCheckBox(std::string_view label, int* variable) {
  auto* box = TXT_NewWidgetRecord<txt_checkbox_t>();
  TXT_InitWidget(box, &txt_checkbox_class);
  box->label = label;
  box->variable = variable;
  box->inverted = 0;
  return box;
}

txt_checkbox_t* TXT_NewInvertedCheckBox(std::string_view label, int* variable) {
  txt_checkbox_t* box = TXT_NewCheckBox(label, variable);
  box->inverted = 1;
  return box;
}
