// Radio buttons. Choosing the button that is already chosen is consumed silently.
#include "txt_radiobutton.h"

#include "txt_checkbox.h"
#include "txt_keys.h"
#include "txt_sdl.h"

// A button holds a pointer to an integer and the value it stands for, and keeps no checked state
// of its own. Drawing compares the two, and activation writes the value through the pointer, so
// the other buttons on that integer lose their mark at their next drawing without being told. A
// left click takes the same path as the Enter key.
static_assert(txt_widget_record<txt_radiobutton_t>);

namespace {

void TXT_RadioButtonSizeCalc(txt_widget_t* widget) {
  txt_detail::MarkedLabelSizeCalc(widget, TXT_AsRecord<txt_radiobutton_t>(widget)->label);
}

void TXT_RadioButtonDrawer(txt_widget_t* widget, int selected) {
  auto* button = TXT_AsRecord<txt_radiobutton_t>(widget);
  txt_detail::DrawMarkedLabel(widget, *button->variable == button->value, button->label,
                              selected);
}

int TXT_RadioButtonKeyPress(txt_widget_t* widget, int key) {
  if (!txt_detail::IsActivateKey(key)) {
    return 0;
  }
  auto* button = TXT_AsRecord<txt_radiobutton_t>(widget);
  if (*button->variable != button->value) {
    *button->variable = button->value;
    // Emitted after the store, so a handler that reads the variable finds the new choice.
    TXT_EmitSignal(widget, TXT_SIGNAL_SELECTED);
  }
  // An activating key counts as handled even when nothing changed, so the caller does not offer it
  // elsewhere.
  return 1;
}

void TXT_RadioButtonMousePress(txt_widget_t* widget, int, int, int b) {
  if (b == TXT_MOUSE_CODE_LEFT) {
    TXT_RadioButtonKeyPress(widget, KEY_ENTER);
  }
}

void TXT_RadioButtonDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_radiobutton_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_radiobutton_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_RadioButtonSizeCalc,
    .drawer = TXT_RadioButtonDrawer,
    .key_press = TXT_RadioButtonKeyPress,
    .destructor = TXT_RadioButtonDestructor,
    .mouse_press = TXT_RadioButtonMousePress,
    .layout = nullptr,
};

txt_radiobutton_t* TXT_NewRadioButton(std::string_view label, int* variable, int value) {
  auto* button = TXT_NewWidgetRecord<txt_radiobutton_t>();
  TXT_InitWidget(button, &txt_radiobutton_class);
  button->label = label;
  // Only the address is kept: the integer must outlive the button, and it is read at every
  // drawing.
  button->variable = variable;
  button->value = value;
  return button;
}

void TXT_SetRadioButtonLabel(txt_radiobutton_t* radiobutton, std::string_view value) {
  radiobutton->label = value;
}
