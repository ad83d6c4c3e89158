/*
 * Shows a joystick button binding and rebinds it through a raw SDL event hook. Enter or a left
 * click leads to OpenPromptWindow, which starts the subsystem, opens the device, then puts up the
 * prompt and the hook. EventCallback hands the pressed button to TakeBinding, whose closing of the
 * prompt runs PromptWindowClosed. The record links these steps, since it holds the variable, the
 * open prompt and the conflict choice.
 */
#include "txt_joybinput.h"

#include <SDL.h>

#include <cstdio>

#include "joystick_settings.h"
#include "joystick_access.h"
#include "setting_text.h"
#include "txt_bindinput.h"

static_assert(txt_widget_record<txt_joystick_input_t>);

namespace {

constexpr std::size_t kFieldWidth = 10;

int EventCallback(SDL_Event* event, void* user_data) {
  // Returning 0 leaves the event to the text screen, which is how Escape still reaches the prompt.
  if (event->type != SDL_JOYBUTTONDOWN) {
    return 0;
  }
  auto* input = static_cast<txt_joystick_input_t*>(user_data);
  TakeBinding(TXT_AsWidget(input), input->variable, event->jbutton.button,
              input->check_conflicts, input->prompt_window);
  return 1;
}

// Tied to the window's "closed" signal, so it runs after a taken button and after an abort alike.
// The device is closed before the subsystem that serves it is stopped.
void PromptWindowClosed(txt_widget_t*, void* user_data) {
  JoystickClose(static_cast<joystick_t*>(user_data));
  TXT_SDL_SetEventCallback(nullptr, nullptr);
  JoystickEnableEvents(0);
  JoystickStop();
}

void OpenErrorWindow() {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_AddWidget(window, TXT_NewLabel("Please configure a joystick first!"));
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TXT_NewWindowEscapeAction(window));
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, nullptr);
}

void OpenPromptWindow(txt_joystick_input_t* input) {
  input->check_conflicts = ConflictCheckFromModifiers();
  // Nothing has been opened or hooked at this point, so there is nothing to undo.
  if (!JoystickStart()) {
    return;
  }
  joystick_t* joystick = JoystickOpen(joystick_index);
  if (joystick == nullptr) {
    JoystickStop();  // nothing holds the subsystem for this press any more
    OpenErrorWindow();
    return;
  }
  txt_window_t* window = OpenBindingPrompt("Press the new joystick button...");
  TXT_SDL_SetEventCallback(EventCallback, input);
  // The record does not keep the device handle; it reaches the clean-up only as this signal's
  // data.
  TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, PromptWindowClosed, joystick);
  // The event hook receives no window, so the record must remember which prompt to close.
  input->prompt_window = window;
  JoystickEnableEvents(1);
}

void TXT_JoystickInputSizeCalc(txt_widget_t* widget) {
  widget->w = kFieldWidth;
  widget->h = 1;
}

void Describe(int button, char* buf) {
  // A name longer than 19 characters is cut, which leaves room for the terminating zero.
  std::snprintf(buf, kBindingDescriptionSize, "%s", JoystickButtonName(button).c_str());
}

void TXT_JoystickInputDrawer(txt_widget_t* widget, int selected) {
  auto* input = TXT_AsRecord<txt_joystick_input_t>(widget);
  // The variable is read at each draw, so a binding cleared from another row shows up without any
  // notice to this widget.
  DrawBindingField(widget, selected, DescribeBinding(&input->drawn, *input->variable, Describe),
                   kFieldWidth);
}

int TXT_JoystickInputKeyPress(txt_widget_t* widget, int key) {
  if (key == KEY_ENTER) {
    OpenPromptWindow(TXT_AsRecord<txt_joystick_input_t>(widget));
    return 1;
  }
  return 0;
}

void TXT_JoystickInputMousePress(txt_widget_t* widget, int, int, int b) {
  if (b == TXT_MOUSE_CODE_LEFT) {
    TXT_JoystickInputKeyPress(widget, KEY_ENTER);
  }
}

void TXT_JoystickInputDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_joystick_input_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_joystick_input_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_JoystickInputSizeCalc,
    .drawer = TXT_JoystickInputDrawer,
    .key_press = TXT_JoystickInputKeyPress,
    .destructor = TXT_JoystickInputDestructor,
    .mouse_press = TXT_JoystickInputMousePress,
    .layout = nullptr,
};

txt_joystick_input_t* TXT_NewJoystickInput(int* variable) {
  auto* input = TXT_NewWidgetRecord<txt_joystick_input_t>();
  TXT_InitWidget(input, &txt_joystick_input_class);
  input->variable = variable;
  return input;
}
