// Scroll panes: a fixed-size view onto one child widget (in practice a table) that may be
// larger than the view, with a vertical scroll bar at its right and a horizontal one below it
// when needed. The pane scrolls with the arrow keys, Page Up and Page Down, the mouse wheel
// and clicks on the bars, and keeps the child table's selected widget in view as the keyboard
// selection moves. Keys go to the child first; the pane scrolls itself only with what the
// child leaves.
//
// The scroll offsets are kept in range only by the layout, which runs before every drawing;
// between layouts the handlers may leave them out of range (the wheel in particular).
#pragma once

#include <cstdint>

#include "txt_widget.h"

struct txt_scrollpane_t {
  txt_widget_t widget;  // x, y: the view's top-left cell; w, h: the view plus any scroll bars
  int32_t w;            // the view's size in cells
  int32_t h;
  int32_t x;  // scroll offsets: columns and rows of the child left of and above the view
  int32_t y;
  int32_t expand_w;  // 1: the view's width follows the child's
  int32_t expand_h;  // 1: the view's height follows the child's
  txt_widget_t* child;  // owned
};

extern const txt_widget_class_t txt_scrollpane_class;

// A view of w x h cells onto target, which the pane takes; w or h of 0 or less makes that side
// follow the child's size.
txt_scrollpane_t* TXT_NewScrollPane(int w, int h, txt_widget_ref_t target);
