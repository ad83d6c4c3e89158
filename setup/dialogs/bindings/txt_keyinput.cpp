/*
 * Shows a key binding and rebinds it through a key listener on the prompt window. OpenPromptWindow
 * changes two global input states, the key mapping and the input grab, and ties ReleaseGrab to the
 * window's "closed" signal to restore them. KeyPressCallback stores an accepted key through
 * TakeBinding, which closes the prompt and so triggers that release.
 */
#include "txt_keyinput.h"

#include <SDL.h>

#include <cstdio>

#include "key_names.h"
#include "txt_bindinput.h"

static_assert(txt_widget_record<txt_key_input_t>);

namespace {

constexpr std::size_t kFieldWidth = 8;

// Both states are global rather than part of the record, so the handler needs no data.
void ReleaseGrab(txt_widget_t*, void*) {
  SDL_WM_GrabInput(SDL_GRAB_OFF);
  TXT_EnableKeyMapping(1);
}

int KeyPressCallback(txt_window_t* window, int key, void* user_data) {
  auto* input = static_cast<txt_key_input_t*>(user_data);
  if (!KeyPromptTakes(key)) {
    return 0;  // Escape: the window's "Abort" takes it
  }
  TakeBinding(TXT_AsWidget(input), input->variable, key, input->check_conflicts, window);
  return 1;
}

void OpenPromptWindow(txt_key_input_t* input) {
  // Shift is read here, before the prompt exists; holding it while pressing the new key has no
  // effect on the conflict check.
  input->check_conflicts = ConflictCheckFromModifiers();
  txt_window_t* window = OpenBindingPrompt("Press the new key...");
  TXT_SetKeyListener(window, KeyPressCallback, input);
  TXT_EnableKeyMapping(0);
  SDL_WM_GrabInput(SDL_GRAB_ON);
  TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, ReleaseGrab, nullptr);
}

void TXT_KeyInputSizeCalc(txt_widget_t* widget) {
  widget->w = kFieldWidth;
  widget->h = 1;
}

void Describe(int key, char* buf) {
  // Code 0 means no key, so it is spelled out here instead of being looked up as one.
  if (key == 0) {
    std::snprintf(buf, kBindingDescriptionSize, "(none)");
  } else {
    // No size is passed along, so kBindingDescriptionSize has to hold the longest description plus
    // its terminating zero.
    TXT_GetKeyDescription(key, buf);
  }
}

void TXT_KeyInputDrawer(txt_widget_t* widget, int selected) {
  auto* input = TXT_AsRecord<txt_key_input_t>(widget);
  DrawBindingField(widget, selected, DescribeBinding(&input->drawn, *input->variable, Describe),
                   kFieldWidth);
}

int TXT_KeyInputKeyPress(txt_widget_t* widget, int key) {
  if (key == KEY_ENTER) {
    OpenPromptWindow(TXT_AsRecord<txt_key_input_t>(widget));
    return 1;
  }
  return 0;
}

void TXT_KeyInputMousePress(txt_widget_t* widget, int, int, int b) {
  if (b == TXT_MOUSE_CODE_LEFT) {
    TXT_KeyInputKeyPress(widget, KEY_ENTER);
  }
}

void TXT_KeyInputDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_key_input_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_key_input_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_KeyInputSizeCalc,
    .drawer = TXT_KeyInputDrawer,
    .key_press = TXT_KeyInputKeyPress,
    .destructor = TXT_KeyInputDestructor,
    .mouse_press = TXT_KeyInputMousePress,
    .layout = nullptr,
};

txt_key_input_t* TXT_NewKeyInput(int* variable) {
  auto* input = TXT_NewWidgetRecord<txt_key_input_t>();
  TXT_InitWidget(input, &txt_key_input_class);
  input->variable = variable;
  return input;
}
