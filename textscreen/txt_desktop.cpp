// The desktop's window stack, its picture and the main loop.
#include "txt_desktop.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_label.h"
#include "txt_sdl.h"
#include "txt_table.h"
#include "txt_window.h"

namespace {

std::array<txt_window_t*, TXT_MAX_WINDOWS> all_windows = {};
int num_windows = 0;
std::optional<std::string> desktop_title;
int main_loop_running = 0;

constexpr unsigned char kBackgroundChar = 177;  // light shade
constexpr unsigned char kBackgroundAttr = 0x17;  // grey on blue
constexpr unsigned char kBarAttr = 0x70;         // black on grey

void FillRow(unsigned char* screen, int row, unsigned char c, unsigned char attr) {
  for (int x = 0; x < TXT_SCREEN_W; ++x) {
    screen[(row * TXT_SCREEN_W + x) * 2] = c;
    screen[(row * TXT_SCREEN_W + x) * 2 + 1] = attr;
  }
}

void DrawDesktopBackground() {
  unsigned char* screen = TXT_GetScreenData();
  for (int row = 0; row < TXT_SCREEN_H; ++row) {
    FillRow(screen, row, kBackgroundChar, kBackgroundAttr);
  }
  FillRow(screen, 0, ' ', kBarAttr);
  FillRow(screen, TXT_SCREEN_H - 1, ' ', kBarAttr);
  TXT_GotoXY(0, 0);
  TXT_FGColor(TXT_COLOR_BLACK);
  TXT_BGColor(TXT_COLOR_GREY, 0);
  TXT_PutChar(' ');
  // Unclipped, with colour tags, and followed by the newline TXT_Puts always adds.
  TXT_Puts(desktop_title ? desktop_title->c_str() : "");
}

// The first label of a table, in reading order, descending into the tables it holds.
const txt_widget_t* FirstLabel(const txt_table_t* table) {
  for (const txt_widget_t* widget : table->widgets) {
    if (widget == nullptr || !widget->visible) {
      continue;
    }
    if (widget->widget_class == &txt_label_class) {
      return widget;
    }
    if (widget->widget_class == &txt_table_class) {
      if (const txt_widget_t* found = FirstLabel(TXT_AsRecord<txt_table_t>(
              const_cast<txt_widget_t*>(widget)))) {
        return found;
      }
    }
  }
  return nullptr;
}

// Where the focus is once every window is drawn: the cell the top window's selected widget
// marked; else, in a window with nothing to select (a prompt, a message), its first label, so
// that a screen reader reads what it says; else the top-left cell of its body; else none.
void HandFocusToScreen() {
  int x = -1;
  int y = -1;
  int editing = 0;
  if (!TXT_GetFocus(&x, &y, &editing)) {
    editing = 0;
    if (txt_window_t* top = TXT_GetActiveWindow(); top != nullptr) {
      const txt_widget_t* label = FirstLabel(&top->table);
      const txt_widget_t& at = label != nullptr ? *label : top->table.widget;
      x = at.x;
      y = at.y;
    } else {
      x = y = -1;
    }
  }
  TXT_SetScreenFocus(x, y, editing);
}

}  // namespace

void TXT_AddDesktopWindow(txt_window_t* window) {
  if (num_windows >= TXT_MAX_WINDOWS) {
    return;  // the stack is full: the window stays off the desktop
  }
  all_windows[static_cast<std::size_t>(num_windows)] = window;
  ++num_windows;
}

void TXT_RemoveDesktopWindow(txt_window_t* window) {
  auto end = all_windows.begin() + num_windows;
  auto kept_end = std::remove(all_windows.begin(), end, window);
  std::fill(kept_end, end, nullptr);
  num_windows = static_cast<int>(kept_end - all_windows.begin());
}

txt_window_t* TXT_GetActiveWindow() {
  return num_windows > 0 ? all_windows[static_cast<std::size_t>(num_windows - 1)] : nullptr;
}

void TXT_SetDesktopTitle(const char* title) {
  if (title == nullptr) {
    desktop_title.reset();
    TXT_SetWindowTitle("");
    return;
  }
  desktop_title = title;
  TXT_SetWindowTitle(title);
}

void TXT_DrawDesktop() {
  TXT_InitClipArea();
  TXT_ResetFocus();
  DrawDesktopBackground();
  // The count is read anew for every window.
  for (int i = 0; i < num_windows; ++i) {
    TXT_DrawWindow(all_windows[static_cast<std::size_t>(i)], i == num_windows - 1);
  }
  HandFocusToScreen();
  TXT_UpdateScreen();
}

void TXT_DispatchEvents() {
  for (;;) {
    const int c = TXT_GetChar();
    // 0 asks for a redraw: the events queued behind it wait for the next pass, so the screen
    // shows, say, the new hover highlight before they are handled.
    if (c == -1 || c == 0) {
      return;
    }
    // Looked up for every code: a code may have opened or closed a window.
    if (txt_window_t* top = TXT_GetActiveWindow(); top != nullptr) {
      TXT_WindowKeyPress(top, c);
    }
  }
}

void TXT_GUIMainLoop() {
  main_loop_running = 1;
  for (;;) {
    TXT_DispatchEvents();
    if (num_windows == 0) {
      main_loop_running = 0;
    }
    TXT_DrawDesktop();
    // The loop ends with the redraw that follows the request: waiting for the next event
    // first would hold a program whose last window has closed until some other input came.
    if (!main_loop_running) {
      return;
    }
    TXT_Sleep(0);
  }
}

void TXT_ExitMainLoop() {
  main_loop_running = 0;
}
