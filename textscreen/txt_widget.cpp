// The widget core: the dispatchers, signals and the hover test shared by every kind.
#include "txt_widget.h"

#include <cstdint>

#include "txt_desktop.h"
#include "txt_io.h"
#include "txt_sdl.h"
#include "txt_table.h"
#include "txt_window.h"

// Must run once before any other call on the widget. The callback table created here holds the
// widget's one reference, which TXT_DestroyWidget gives back. Position and size stay zero until a
// size calculation and layout fill them in.
void TXT_InitWidget(txt_widget_ref_t ref, const txt_widget_class_t* widget_class) {
  txt_widget_t* widget = ref.get();
  widget->widget_class = widget_class;
  widget->callback_table = TXT_NewCallbackTable();
  widget->parent = nullptr;
  widget->visible = 1;
  widget->align = TXT_HORIZ_LEFT;
  widget->x = 0;
  widget->y = 0;
  widget->w = 0;
  widget->h = 0;
}

txt_callback_table_t* TXT_NewCallbackTable() {
  return new txt_callback_table_t{.refcount = 1, .callbacks = {}};
}

void TXT_RefCallbackTable(txt_callback_table_t* table) {
  ++table->refcount;
}

// The table is deleted with its last reference, so a caller must not touch it afterwards unless it
// holds another one.
void TXT_UnrefCallbackTable(txt_callback_table_t* table) {
  if (--table->refcount == 0) {
    delete table;
  }
}

// The name is copied, but `user_data` is kept as a bare pointer and must stay valid as long as the
// signal can fire. Connecting the same function twice makes it run twice.
void TXT_SignalConnect(txt_widget_ref_t widget, std::string_view signal_name,
                       TxtWidgetSignalFunc func, void* user_data) {
  widget->callback_table->callbacks.push_back(
      txt_callback_t{.signal_name = std::string(signal_name), .func = func, .user_data = user_data});
}

void TXT_EmitSignal(txt_widget_ref_t ref, std::string_view signal_name) {
  txt_widget_t* widget = ref.get();
  // The extra reference keeps the connections alive if a callback destroys the widget; from
  // then on only `table` is used, never the widget record.
  txt_callback_table_t* table = widget->callback_table;
  TXT_RefCallbackTable(table);
  // Index and size are read afresh each step: a callback may connect more callbacks, which
  // can move the array, and those are honoured in this emission.
  for (std::size_t i = 0; i < table->callbacks.size(); ++i) {
    const txt_callback_t& callback = table->callbacks[i];
    if (callback.signal_name == signal_name) {
      // Copied out first, because a callback that connects another may reallocate the array and
      // leave `callback` dangling.
      TxtWidgetSignalFunc func = callback.func;
      void* user_data = callback.user_data;
      func(widget, user_data);
    }
  }
  // If a callback destroyed the widget, the count went 1, 2, 1 and drops to 0 here, which frees
  // the table.
  TXT_UnrefCallbackTable(table);
}

void TXT_CalcWidgetSize(txt_widget_ref_t widget) {
  widget->widget_class->size_calc(widget.get());
}

namespace {

struct FocusCell {
  bool found = false;
  int x = 0;
  int y = 0;
  bool editing = false;
};
// Shared by all widgets; the latest mark replaces earlier ones until TXT_ResetFocus clears it.
FocusCell focus;

}  // namespace

void TXT_ResetFocus() {
  focus = FocusCell{};
}

void TXT_MarkFocus(int selected, int x, int y, int editing) {
  if (selected) {
    focus = {true, x, y, editing != 0};
  }
}

// On 0 the three outputs are left unwritten.
int TXT_GetFocus(int* x, int* y, int* editing) {
  if (!focus.found) {
    return 0;
  }
  *x = focus.x;
  *y = focus.y;
  *editing = focus.editing ? 1 : 0;
  return 1;
}

// Puts the focus on the nearest preceding cell of the same line, taken as the last match in cell
// order. With cells at x = 2 and 10 before a widget at x = 20, the focus lands at 10. Without a
// match it falls on the widget itself.
void TXT_MarkFocusOnLabel(txt_widget_t* widget, int selected) {
  if (!selected) {
    return;
  }
  if (widget->parent != nullptr && widget->parent->widget_class == &txt_table_class) {
    const auto* row = TXT_AsRecord<txt_table_t>(widget->parent);
    const txt_widget_t* label = nullptr;
    for (const txt_widget_t* sibling : row->widgets) {
      if (sibling == widget) {
        break;
      }
      if (sibling != nullptr && sibling->visible && sibling->y == widget->y &&
          sibling->x < widget->x && sibling->w > 0) {
        label = sibling;
      }
    }
    if (label != nullptr) {
      TXT_MarkFocus(selected, label->x, label->y);
      return;
    }
  }
  TXT_MarkFocus(selected, widget->x, widget->y);
}

void TXT_DrawWidget(txt_widget_ref_t widget, int selected) {
  // A container passes the selection on to one of its children, which marks the focus then.
  if (widget->widget_class->layout == nullptr) {
    // Marked before the drawer runs, so a mark made by the drawer wins.
    TXT_MarkFocus(selected, widget->x, widget->y);
  }
  TXT_GotoXY(widget->x, widget->y);
  widget->widget_class->drawer(widget.get(), selected);
}

void TXT_DestroyWidget(txt_widget_ref_t ref) {
  txt_widget_t* widget = ref.get();
  // Read before the kind's destructor ends the record's lifetime.
  txt_callback_table_t* table = widget->callback_table;
  // A table's destructor comes back through TXT_DestroyWidget for each child. The destructor only
  // ends the record's lifetime; the raw storage is released last. The parent's cell is not
  // cleared, so the owner must drop its pointer.
  widget->widget_class->destructor(widget);
  TXT_UnrefCallbackTable(table);
  ::operator delete(static_cast<void*>(widget));
}

int TXT_WidgetKeyPress(txt_widget_ref_t widget, int key) {
  if (widget->widget_class->key_press == nullptr) {
    return 0;
  }
  return widget->widget_class->key_press(widget.get(), key);
}

void TXT_WidgetMousePress(txt_widget_ref_t widget, int x, int y, int b) {
  if (widget->widget_class->mouse_press != nullptr) {
    widget->widget_class->mouse_press(widget.get(), x, y, b);
  }
}

void TXT_LayoutWidget(txt_widget_ref_t widget) {
  if (widget->widget_class->layout != nullptr) {
    widget->widget_class->layout(widget.get());
  }
}

// Not a pure query: asking a table may move its selection to a selectable cell.
int TXT_SelectableWidget(txt_widget_ref_t widget) {
  if (widget->widget_class->selectable == nullptr) {
    return 0;
  }
  return widget->widget_class->selectable(widget.get());
}

void TXT_SetWidgetAlign(txt_widget_ref_t widget, txt_horiz_align_t horiz_align) {
  widget->align = horiz_align;
}

int TXT_AlwaysSelectable(txt_widget_t*) {
  return 1;
}

int TXT_NeverSelectable(txt_widget_t*) {
  return 0;
}

// Climbs the parent links from `needle`, so a widget contains itself and a null needle gives 0.
int TXT_ContainsWidget(txt_widget_ref_t haystack, txt_widget_ref_t needle) {
  for (txt_widget_t* w = needle.get(); w != nullptr; w = w->parent) {
    if (w == haystack.get()) {
      return 1;
    }
  }
  return 0;
}

int TXT_HoveringOverWidget(txt_widget_ref_t widget) {
  txt_window_t* active = TXT_GetActiveWindow();
  if (active == nullptr || !widget) {
    return 0;
  }
  // Widgets outside the active window never count as hovered, even under the mouse.
  if (!TXT_ContainsWidget(active, widget)) {
    return 0;
  }
  int mx = 0;
  int my = 0;
  TXT_GetMousePosition(&mx, &my);
  // 64-bit so that a very wide widget cannot wrap around.
  const int64_t x = widget->x;
  const int64_t y = widget->y;
  // The far edges are exclusive: x = 10 with w = 5 covers columns 10 to 14.
  return mx >= x && mx < x + widget->w && my >= y && my < y + widget->h;
}

void TXT_SetWidgetBG(txt_widget_ref_t widget, int selected) {
  if (selected) {
    TXT_BGColor(TXT_COLOR_GREY, 0);
  } else if (TXT_HoveringOverWidget(widget)) {
    TXT_BGColor(TXT_COLOR_CYAN, 0);
  } else {
    TXT_BGColor(TXT_COLOR_BLUE, 0);
  }
}
