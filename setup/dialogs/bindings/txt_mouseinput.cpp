/*
 * Shows a mouse button binding and rebinds it through a mouse listener on the prompt window. Enter
 * or a left click opens the prompt, and MousePressCallback turns the next press into a button
 * number for TakeBinding. The listener belongs to the window and no global input state is changed,
 * so no "closed" handler is needed here.
 */
#include "txt_mouseinput.h"

#include <cstdio>

#include "setting_text.h"
#include "txt_bindinput.h"

static_assert(txt_widget_record<txt_mouse_input_t>);

namespace {

constexpr std::size_t kFieldWidth = 8;

int MousePressCallback(txt_window_t* window, int, int, int b, void* user_data) {
  auto* input = static_cast<txt_mouse_input_t*>(user_data);
  // Mouse codes start at TXT_MOUSE_CODE_BASE while settings count from 0, so a press with code
  // base + 2 is stored as 2, the middle button.
  TakeBinding(TXT_AsWidget(input), input->variable, b - TXT_MOUSE_CODE_BASE,
              input->check_conflicts, window);
  return 1;
}

void OpenPromptWindow(txt_mouse_input_t* input) {
  input->check_conflicts = ConflictCheckFromModifiers();
  txt_window_t* window = OpenBindingPrompt("Press the new mouse button...");
  TXT_SetMouseListener(window, MousePressCallback, input);
}

void TXT_MouseInputSizeCalc(txt_widget_t* widget) {
  widget->w = kFieldWidth;
  widget->h = 1;
}

void Describe(int button, char* buf) {
  // The name goes in as an argument, not as the format, and is cut to 19 characters if longer.
  std::snprintf(buf, kBindingDescriptionSize, "%s", MouseButtonName(button).c_str());
}

void TXT_MouseInputDrawer(txt_widget_t* widget, int selected) {
  auto* input = TXT_AsRecord<txt_mouse_input_t>(widget);
  DrawBindingField(widget, selected, DescribeBinding(&input->drawn, *input->variable, Describe),
                   kFieldWidth);
}

int TXT_MouseInputKeyPress(txt_widget_t* widget, int key) {
  if (key == KEY_ENTER) {
    OpenPromptWindow(TXT_AsRecord<txt_mouse_input_t>(widget));
    return 1;
  }
  return 0;
}

void TXT_MouseInputMousePress(txt_widget_t* widget, int, int, int b) {
  // Only the left button opens the prompt; other presses on the field are ignored, though the open
  // prompt accepts them as bindings.
  if (b == TXT_MOUSE_CODE_LEFT) {
    TXT_MouseInputKeyPress(widget, KEY_ENTER);
  }
}

void TXT_MouseInputDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_mouse_input_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_mouse_input_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_MouseInputSizeCalc,
    .drawer = TXT_MouseInputDrawer,
    .key_press = TXT_MouseInputKeyPress,
    .destructor = TXT_MouseInputDestructor,
    .mouse_press = TXT_MouseInputMousePress,
    .layout = nullptr,
};

txt_mouse_input_t* TXT_NewMouseInput(int* variable) {
  auto* input = TXT_NewWidgetRecord<txt_mouse_input_t>();
  TXT_InitWidget(input, &txt_mouse_input_class);
  input->variable = variable;
  return input;
}
