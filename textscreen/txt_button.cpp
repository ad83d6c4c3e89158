// Buttons: always selectable; Enter and the left mouse button press them, nothing else does
// (not even Space).
#include "txt_button.h"

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_keys.h"
#include "txt_sdl.h"

static_assert(txt_widget_record<txt_button_t>);

namespace {

void TXT_ButtonSizeCalc(txt_widget_t* widget) {
  auto* button = TXT_AsRecord<txt_button_t>(widget);
  // One cell for each byte of the label. The drawer relies on this width to know how far to pad.
  widget->w = static_cast<uint32_t>(button->label.size());
  widget->h = 1;
}

void TXT_ButtonDrawer(txt_widget_t* widget, int selected) {
  auto* button = TXT_AsRecord<txt_button_t>(widget);
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  TXT_SetWidgetBG(widget, selected);
  TXT_DrawString(button->label.c_str());
  // The padding keeps the colours set above, so the state's background covers the full width: a
  // 4-byte label in 10 cells gets 6 spaces. The test also guards the unsigned subtraction, which
  // would wrap to a huge count for a label longer than the width.
  if (button->label.size() < widget->w) {
    TXT_DrawString(std::string(widget->w - button->label.size(), ' ').c_str());
  }
}

int TXT_ButtonKeyPress(txt_widget_t* widget, int key) {
  if (key == KEY_ENTER) {
    TXT_EmitSignal(widget, TXT_SIGNAL_PRESSED);
    return 1;
  }
  return 0;
}

void TXT_ButtonMousePress(txt_widget_t* widget, int, int, int b) {
  if (b == TXT_MOUSE_CODE_LEFT) {
    // Clicks take the key's path, so both inputs emit the same signal; the pointer's position
    // plays no part.
    TXT_ButtonKeyPress(widget, KEY_ENTER);
  }
}

void TXT_ButtonDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_button_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_button_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_ButtonSizeCalc,
    .drawer = TXT_ButtonDrawer,
    .key_press = TXT_ButtonKeyPress,
    .destructor = TXT_ButtonDestructor,
    .mouse_press = TXT_ButtonMousePress,
    .layout = nullptr,
};

txt_button_t* TXT_NewButton(std::string_view label) {
  auto* button = TXT_NewWidgetRecord<txt_button_t>();
  TXT_InitWidget(button, &txt_button_class);
  // The string copies the text, so the caller's view need not outlive the call.
  button->label = label;
  return button;
}

txt_button_t* TXT_NewButton2(std::string_view label, TxtWidgetSignalFunc func, void* user_data) {
  txt_button_t* button = TXT_NewButton(label);
  TXT_SignalConnect(button, TXT_SIGNAL_PRESSED, func, user_data);
  return button;
}

void TXT_SetButtonLabel(txt_button_t* button, std::string_view label) {
  // The width stays as it was until the size is calculated again.
  button->label = label;
}
