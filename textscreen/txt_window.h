// Windows: every dialog is one. A window is a framed box on the desktop with an optional title
// bar, a body (a one-column table whose base record is the window's base record, so a window
// is a table and a widget, with the table's class) and an action area of up to three actions
// along the bottom (ESC=Close on the left and ENTER=Select on the right by default).
//
// A window puts itself on top of the desktop when created and receives all input while it is
// the top window. Its geometry is recomputed at every draw and before every mouse press.
// Input is routed to the key or mouse listener first, then to the body, then to the actions;
// a key none of them takes goes last to the unhandled-key listener, when one is set.
// Closing emits "closed" (the window still whole and on the desktop) and then destroys the
// window with everything it owns: its title, actions and every widget of its body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "txt_table.h"
#include "txt_widget.h"
#include "txt_window_action.h"

struct txt_window_t;

// Listeners answer non-zero when they have handled the input.
using TxtWindowKeyPress = int (*)(txt_window_t* window, int key, void* user_data);
using TxtWindowMousePress = int (*)(txt_window_t* window, int x, int y, int b, void* user_data);

struct txt_window_t {
  txt_table_t table;  // the body; first, so the window is a table and a widget
  std::optional<std::string> title;  // none: untitled
  txt_vert_align_t vert_align;
  txt_horiz_align_t horiz_align;
  int32_t x;  // anchor
  int32_t y;
  txt_window_action_t* actions[3];  // left, centre, right (by txt_horiz_align_t); owned
  TxtWindowKeyPress key_listener;
  void* key_listener_data;
  TxtWindowMousePress mouse_listener;
  void* mouse_listener_data;
  // The frame, borders included, as last laid out.
  int32_t window_x;
  int32_t window_y;
  uint32_t window_w;
  uint32_t window_h;
};

// A window centred on the screen, on top of the desktop, with the default actions and a
// leading untitled separator in its body (which a dialog's first titled separator replaces).
// title may be null for an untitled window.
txt_window_t* TXT_NewWindow(const char* title);

// Emits "closed", then destroys the window. May be called from the window's own handlers if
// the handler returns at once and reports the input handled.
void TXT_CloseWindow(txt_window_t* window);

// Replaces (and destroys) the action in a slot; none empties it.
void TXT_SetWindowAction(txt_window_t* window, txt_horiz_align_t position,
                         txt_window_action_t* action);

// The frame is placed relative to the anchor (x, y) by the alignments, at the next layout.
void TXT_SetWindowPosition(txt_window_t* window, txt_horiz_align_t horiz_align,
                           txt_vert_align_t vert_align, int x, int y);

void TXT_SetKeyListener(txt_window_t* window, TxtWindowKeyPress key_listener, void* user_data);
void TXT_SetMouseListener(txt_window_t* window, TxtWindowMousePress mouse_listener,
                          void* user_data);

void TXT_LayoutWindow(txt_window_t* window);

// Lays out and draws the window; only the top window is drawn with `selected`.
void TXT_DrawWindow(txt_window_t* window, int selected);

// One input code from the desktop: a key code or a mouse code.
void TXT_WindowKeyPress(txt_window_t* window, int c);

// The listener of every window for the keys that neither the window's key listener, nor its
// body, nor its actions take: it receives the window and the key. One for all windows (a
// program's own keys that no window of the toolkit knows, such as a help key); none, the
// default, leaves such keys unhandled. Mouse codes never reach it.
void TXT_SetUnhandledKeyListener(TxtWindowKeyPress listener, void* user_data);
