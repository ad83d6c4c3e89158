// Windows: geometry, drawing, input routing and closing.
//
// Rows of a laid-out window with one row of actions, bh being the body's height (its leading
// separator row included), counted from the frame's top:
//   untitled: 0 top border (the leading separator lies on it), 1 .. bh-1 contents,
//             bh separator line, bh+1 actions, bh+2 bottom border;
//   titled:   0 top border, 1 title bar, 2 title separator (the leading separator lies on it),
//             3 .. bh+1 contents, bh+2 separator line, bh+3 actions, bh+4 bottom border.
// Without actions the separator line and the action row are absent. Columns: the border, one
// blank column, the body, one blank column, the border.
#include "txt_window.h"

#include <algorithm>
#include <cassert>

#include "txt_desktop.h"
#include "txt_gui.h"
#include "txt_separator.h"
#include "txt_sdl.h"

static_assert(txt_widget_record<txt_window_t>);
static_assert(txt_table_record<txt_window_t>);

namespace {

TxtWindowKeyPress unhandled_key_listener = nullptr;
void* unhandled_key_listener_data = nullptr;

void EndWindowRecord(txt_table_t* table) {
  // The body table is the window's first member, so its address is the window's.
  TXT_EndWidgetRecord(reinterpret_cast<txt_window_t*>(table));
}

txt_widget_t* Body(txt_window_t* window) {
  return &window->table.widget;
}

bool Contains(const txt_widget_t* widget, int x, int y) {
  const int64_t wx = widget->x;
  const int64_t wy = widget->y;
  return x >= wx && x < wx + widget->w && y >= wy && y < wy + widget->h;
}

struct ActionAreaSize {
  uint32_t w;
  uint32_t h;
};

ActionAreaSize CalcActionAreaSize(txt_window_t* window) {
  ActionAreaSize size = {0, 0};
  for (txt_window_action_t* action : window->actions) {
    if (action != nullptr) {
      TXT_CalcWidgetSize(action);
      size.w += action->widget.w;
      size.h = std::max(size.h, action->widget.h);
    }
  }
  return size;
}

void CalcWindowPosition(txt_window_t* window) {
  const int w = static_cast<int>(window->window_w);
  const int h = static_cast<int>(window->window_h);
  switch (window->horiz_align) {
    case TXT_HORIZ_CENTER:
      window->window_x = window->x - w / 2;
      break;
    case TXT_HORIZ_RIGHT:
      window->window_x = window->x - w + 1;
      break;
    default:
      window->window_x = window->x;
      break;
  }
  switch (window->vert_align) {
    case TXT_VERT_CENTER:
      window->window_y = window->y - h / 2;
      break;
    case TXT_VERT_BOTTOM:
      window->window_y = window->y - h + 1;
      break;
    default:
      window->window_y = window->y;
      break;
  }
}

void LayoutActionArea(txt_window_t* window) {
  txt_window_action_t* left = window->actions[TXT_HORIZ_LEFT];
  txt_window_action_t* center = window->actions[TXT_HORIZ_CENTER];
  txt_window_action_t* right = window->actions[TXT_HORIZ_RIGHT];
  const int window_w = static_cast<int>(window->window_w);
  const int bottom = window->window_y + static_cast<int>(window->window_h) - 1;
  int left_w = 0;
  int right_w = 0;
  if (left != nullptr) {
    TXT_CalcWidgetSize(left);
    left_w = static_cast<int>(left->widget.w);
    left->widget.x = window->window_x + 1;
    left->widget.y = bottom - static_cast<int>(left->widget.h);
  }
  if (right != nullptr) {
    TXT_CalcWidgetSize(right);
    right_w = static_cast<int>(right->widget.w);
    right->widget.x = window->window_x + window_w - 1 - right_w;
    right->widget.y = bottom - static_cast<int>(right->widget.h);
  }
  if (center != nullptr) {
    TXT_CalcWidgetSize(center);
    const int center_w = static_cast<int>(center->widget.w);
    center->widget.x = window->window_x + left_w + (window_w - left_w - right_w - center_w) / 2;
    center->widget.y = bottom - static_cast<int>(center->widget.h);
  }
}

void DrawActionArea(txt_window_t* window) {
  txt_widget_t* body = Body(window);
  const int row = body->y + static_cast<int>(body->h);
  if (row >= window->window_y + static_cast<int>(window->window_h) - 1) {
    return;  // no actions: the bottom border follows the body
  }
  TXT_DrawSeparator(window->window_x, row, static_cast<int>(window->window_w));
  for (txt_window_action_t* action : window->actions) {
    if (action != nullptr) {
      TXT_DrawWidget(action, 0);
    }
  }
}

void MouseButtonPress(txt_window_t* window, int b) {
  // Positions must match what is on the screen.
  TXT_LayoutWindow(window);
  int mx = 0;
  int my = 0;
  TXT_GetMousePosition(&mx, &my);
  if (window->mouse_listener != nullptr &&
      window->mouse_listener(window, mx, my, b, window->mouse_listener_data)) {
    return;
  }
  if (Contains(Body(window), mx, my)) {
    // The press may close the window: nothing of it is touched afterwards.
    TXT_WidgetMousePress(window, mx, my, b);
    return;
  }
  for (txt_window_action_t* action : window->actions) {
    if (action != nullptr && Contains(&action->widget, mx, my)) {
      TXT_WidgetMousePress(action, mx, my, b);
      return;
    }
  }
}

}  // namespace

txt_window_t* TXT_NewWindow(const char* title) {
  auto* window = TXT_NewWidgetRecord<txt_window_t>();
  TXT_InitTable(&window->table, 1);
  window->table.end_record = EndWindowRecord;
  if (title != nullptr) {
    window->title = title;
  }
  window->x = 40;
  window->y = 12;
  window->horiz_align = TXT_HORIZ_CENTER;
  window->vert_align = TXT_VERT_CENTER;
  window->key_listener = nullptr;
  window->mouse_listener = nullptr;
  TXT_AddWidget(window, TXT_NewSeparator(nullptr));
  for (txt_window_action_t*& action : window->actions) {
    action = nullptr;
  }
  TXT_AddDesktopWindow(window);
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, TXT_NewWindowEscapeAction(window));
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, TXT_NewWindowSelectAction(window));
  return window;
}

void TXT_CloseWindow(txt_window_t* window) {
  TXT_EmitSignal(window, TXT_SIGNAL_CLOSED);
  window->title.reset();
  for (txt_window_action_t*& action : window->actions) {
    if (action != nullptr) {
      TXT_DestroyWidget(action);
      action = nullptr;
    }
  }
  // Off the desktop while the pointer still designates the window, before its storage goes.
  TXT_RemoveDesktopWindow(window);
  TXT_DestroyWidget(window);
}

void TXT_SetWindowAction(txt_window_t* window, txt_horiz_align_t position,
                         txt_window_action_t* action) {
  assert(position >= TXT_HORIZ_LEFT && position <= TXT_HORIZ_RIGHT && "no such action slot");
  if (position < TXT_HORIZ_LEFT || position > TXT_HORIZ_RIGHT) {
    return;
  }
  if (window->actions[position] != nullptr) {
    TXT_DestroyWidget(window->actions[position]);
  }
  window->actions[position] = action;
  if (action != nullptr) {
    action->widget.parent = Body(window);
  }
}

void TXT_SetWindowPosition(txt_window_t* window, txt_horiz_align_t horiz_align,
                           txt_vert_align_t vert_align, int x, int y) {
  window->horiz_align = horiz_align;
  window->vert_align = vert_align;
  window->x = x;
  window->y = y;
}

void TXT_SetKeyListener(txt_window_t* window, TxtWindowKeyPress key_listener, void* user_data) {
  window->key_listener = key_listener;
  window->key_listener_data = user_data;
}

void TXT_SetMouseListener(txt_window_t* window, TxtWindowMousePress mouse_listener,
                          void* user_data) {
  window->mouse_listener = mouse_listener;
  window->mouse_listener_data = user_data;
}

void TXT_LayoutWindow(txt_window_t* window) {
  txt_widget_t* body = Body(window);
  TXT_CalcWidgetSize(window);
  const uint32_t bw = body->w;
  const uint32_t bh = body->h;
  const ActionAreaSize actions = CalcActionAreaSize(window);
  const uint32_t iw = std::max(bw + 2, actions.w);
  window->window_w = iw + 2;
  window->window_h = bh + (window->title ? 3 : 1);
  if (actions.h > 0) {
    window->window_h += actions.h + 1;
  }
  CalcWindowPosition(window);
  body->x = window->window_x + 2;
  body->w = iw - 2;
  body->y = window->window_y + (window->title ? 2 : 0);
  LayoutActionArea(window);
  TXT_LayoutWidget(window);
}

void TXT_DrawWindow(txt_window_t* window, int selected) {
  TXT_LayoutWindow(window);
  TXT_DrawWindowFrame(window->title ? window->title->c_str() : nullptr, window->window_x,
                      window->window_y, static_cast<int>(window->window_w),
                      static_cast<int>(window->window_h));
  TXT_DrawWidget(window, selected);
  DrawActionArea(window);
}

void TXT_WindowKeyPress(txt_window_t* window, int c) {
  if (static_cast<unsigned>(c) - static_cast<unsigned>(TXT_MOUSE_CODE_BASE) <
      static_cast<unsigned>(TXT_MOUSE_CODE_COUNT)) {
    MouseButtonPress(window, c);
    return;
  }
  if (window->key_listener != nullptr &&
      window->key_listener(window, c, window->key_listener_data)) {
    return;
  }
  // The selected widget sees the key first, then the body's arrow-key navigation.
  if (TXT_WidgetKeyPress(window, c)) {
    return;
  }
  for (txt_window_action_t* action : window->actions) {
    if (action != nullptr && TXT_WidgetKeyPress(action, c)) {
      return;
    }
  }
  if (unhandled_key_listener != nullptr) {
    unhandled_key_listener(window, c, unhandled_key_listener_data);
  }
}

void TXT_SetUnhandledKeyListener(TxtWindowKeyPress listener, void* user_data) {
  unhandled_key_listener = listener;
  unhandled_key_listener_data = user_data;
}
