/*
 * Carries a rebinding from prompt to stored value for the binding widgets, and draws the result
 * from a cached description.
 */
#include "txt_bindinput.h"

#include <cstring>
#include <string>

void DrawBindingField(txt_widget_t* widget, int selected, const char* description,
                      std::size_t width) {
  TXT_SetWidgetBG(widget, selected);
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  TXT_DrawString(description);
  const std::size_t drawn = std::strlen(description);
  // The subtraction is unsigned, so this test keeps a text longer than the field from wrapping to
  // a huge count; "(none)" in a field of 8 gets 2 spaces.
  if (drawn < width) {
    TXT_DrawString(std::string(width - drawn, ' ').c_str());
  }
}

const char* DescribeBinding(txt_binding_description_t* kept, int value,
                            void (*describe)(int value, char* buf)) {
  // A new record already holds value 0, so without the valid flag a binding of 0 would be drawn as
  // empty text.
  if (!kept->valid || kept->value != value) {
    describe(value, kept->text);
    kept->value = value;
    kept->valid = true;
  }
  return kept->text;
}

int32_t ConflictCheckFromModifiers() {
  return TXT_GetModifierState(TXT_MOD_SHIFT) ? 0 : 1;
}

txt_window_t* OpenBindingPrompt(const char* text) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TXT_NewWindowAbortAction(window));
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, nullptr);
  txt_label_t* label = TXT_NewLabel(text);
  TXT_AddWidget(window, label);
  TXT_SetWidgetAlign(label, TXT_HORIZ_CENTER);
  return window;
}

void TakeBinding(txt_widget_t* binding, int* variable, int value, int32_t check_conflicts,
                 txt_window_t* prompt) {
  *variable = value;
  if (check_conflicts == 1) {
    // Emitted after the store, so that handlers of "set" already read the new value.
    TXT_EmitSignal(binding, TXT_SIGNAL_SET);
  }
  TXT_CloseWindow(prompt);
}
