// Window actions and the three stock ones.
#include "txt_window_action.h"

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_keys.h"
#include "txt_sdl.h"
#include "txt_window.h"

// Turns a key press or a left click into one "pressed" signal, and draws the key and label that
// announce it. A click is passed on as a press of the action's own key, so both inputs share one
// comparison and one emission. What the signal then does depends on the callback connected to it:
// the stock constructors connect one that closes the window or one that hands Enter to its body.
static_assert(txt_widget_record<txt_window_action_t>);

namespace {

// Large enough for the description of any int: "??" and a negative 32-bit number.
constexpr std::size_t kKeyDescriptionSize = 20;

std::string KeyDescription(int key) {
  char buf[kKeyDescriptionSize] = {};
  TXT_GetKeyDescription(key, buf);
  return buf;
}

// ASCII lower case: only A-Z change, so an action on a letter fires for both cases.
int LowerKey(int key) {
  if (key >= 'A' && key <= 'Z') {
    return key - 'A' + 'a';
  }
  return key;
}

void TXT_WindowActionSizeCalc(txt_widget_t* widget) {
  auto* action = TXT_AsRecord<txt_window_action_t>(widget);
  // The 3 counts the leading blank, the "=" and the trailing blank that the drawer adds, so the
  // two must change together: "ESC" with "Close" takes 3 + 5 + 3 = 11 columns.
  widget->w = static_cast<uint32_t>(KeyDescription(action->key).size() + action->label.size() + 3);
  widget->h = 1;
}

void TXT_WindowActionDrawer(txt_widget_t* widget, int) {
  auto* action = TXT_AsRecord<txt_window_action_t>(widget);
  TXT_BGColor(TXT_HoveringOverWidget(widget) ? TXT_COLOR_BLACK : TXT_COLOR_BLUE, 0);
  TXT_DrawString(" ");
  TXT_FGColor(TXT_COLOR_BRIGHT_GREEN);
  TXT_DrawString(KeyDescription(action->key).c_str());
  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_DrawString("=");
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  TXT_DrawString(action->label.c_str());
  TXT_DrawString(" ");
}

int TXT_WindowActionKeyPress(txt_widget_t* widget, int key) {
  auto* action = TXT_AsRecord<txt_window_action_t>(widget);
  if (LowerKey(key) == LowerKey(action->key)) {
    TXT_EmitSignal(widget, TXT_SIGNAL_PRESSED);
    // A handler may have closed the window and destroyed this action, so nothing of it is read
    // after the signal. Non-zero also makes TXT_WindowKeyPress return before it looks at the next
    // slot.
    return 1;
  }
  return 0;
}

void TXT_WindowActionMousePress(txt_widget_t* widget, int, int, int b) {
  if (b == TXT_MOUSE_CODE_LEFT) {
    TXT_WindowActionKeyPress(widget, TXT_AsRecord<txt_window_action_t>(widget)->key);
  }
}

void TXT_WindowActionDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_window_action_t>(widget));
}

void WindowCloseCallback(txt_widget_t*, void* window) {
  TXT_CloseWindow(static_cast<txt_window_t*>(window));
}

void WindowSelectCallback(txt_widget_t*, void* window) {
  // Enter goes to the body alone. Through TXT_WindowKeyPress, an Enter that the body declines
  // would come back to this action and recurse.
  TXT_WidgetKeyPress(static_cast<txt_window_t*>(window), KEY_ENTER);
}

}  // namespace

const txt_widget_class_t txt_window_action_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_WindowActionSizeCalc,
    .drawer = TXT_WindowActionDrawer,
    .key_press = TXT_WindowActionKeyPress,
    .destructor = TXT_WindowActionDestructor,
    .mouse_press = TXT_WindowActionMousePress,
    .layout = nullptr,
};

txt_window_action_t* TXT_NewWindowAction(int key, std::string_view label) {
  auto* action = TXT_NewWidgetRecord<txt_window_action_t>();
  TXT_InitWidget(action, &txt_window_action_class);
  action->key = key;
  action->label = label;
  return action;
}

txt_window_action_t* TXT_NewWindowEscapeAction(txt_window_t* window) {
  txt_window_action_t* action = TXT_NewWindowAction(KEY_ESCAPE, "Close");
  // The action only borrows the window pointer, so it belongs in a slot of that same window, which
  // destroys its actions before itself.
  TXT_SignalConnect(action, TXT_SIGNAL_PRESSED, WindowCloseCallback, window);
  return action;
}

txt_window_action_t* TXT_NewWindowAbortAction(txt_window_t* window) {
  txt_window_action_t* action = TXT_NewWindowAction(KEY_ESCAPE, "Abort");
  TXT_SignalConnect(action, TXT_SIGNAL_PRESSED, WindowCloseCallback, window);
  return action;
}

txt_window_action_t* TXT_NewWindowSelectAction(txt_window_t* window) {
  txt_window_action_t* action = TXT_NewWindowAction(KEY_ENTER, "Select");
  TXT_SignalConnect(action, TXT_SIGNAL_PRESSED, WindowSelectCallback, window);
  return action;
}
