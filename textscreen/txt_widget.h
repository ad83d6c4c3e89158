// The widget core. Every widget kind of the toolkit is a plain record that begins with a
// txt_widget_t, plus one operation table (its "class") that gives the kind its behaviour.
// Containers and windows reach widgets of any kind only through the dispatchers declared here.
// Widgets report what the user did through named signals ("pressed", "changed", "selected",
// "set", "closed") to the functions that dialogs connect to them.
//
// Records and their release
// -------------------------
// A kind's record is a standard-layout struct whose first member is `widget` (a window's first
// member is its body table, whose first member is `widget`). A pointer to the record is then
// also a pointer to its txt_widget_t, so the core passes txt_widget_t* around and each kind
// turns it back into its own record with TXT_AsRecord<T>. Records may hold std::string,
// std::vector and the like; they stay standard-layout as long as every member is public.
//
// A record's life is split between the kind and the core:
//   - the kind's constructor takes storage and value-initialised fields from
//     TXT_NewWidgetRecord<T>(), then calls TXT_InitWidget with its class table;
//   - TXT_DestroyWidget calls the kind's `destructor`, which releases what the kind owns
//     (children through TXT_DestroyWidget) and then ends the record's lifetime with
//     TXT_EndWidgetRecord(record), i.e. std::destroy_at on the kind's own type, so the
//     record's std::string and std::vector members are destroyed too;
//   - the core then drops the record's reference to its callback table and frees the storage.
// A widget is only ever destroyed through TXT_DestroyWidget.
//
// Writing a new kind (a check box, say)
// -------------------------------------
//   // txt_checkbox.h
//   struct txt_checkbox_t {
//     txt_widget_t widget;   // first
//     std::string label;
//     int* variable;         // borrowed
//   };
//   extern const txt_widget_class_t txt_checkbox_class;
//   txt_checkbox_t* TXT_NewCheckBox(std::string_view label, int* variable);
//
//   // txt_checkbox.cpp
//   static_assert(txt_widget_record<txt_checkbox_t>);
//   namespace {
//   void TXT_CheckBoxDestructor(txt_widget_t* widget) {
//     TXT_EndWidgetRecord(TXT_AsRecord<txt_checkbox_t>(widget));
//   }
//   ...  // size_calc, drawer, key_press, mouse_press
//   }  // namespace
//   const txt_widget_class_t txt_checkbox_class = {
//       .selectable = TXT_AlwaysSelectable, .size_calc = TXT_CheckBoxSizeCalc,
//       .drawer = TXT_CheckBoxDrawer,       .key_press = TXT_CheckBoxKeyPress,
//       .destructor = TXT_CheckBoxDestructor, .mouse_press = TXT_CheckBoxMousePress,
//       .layout = nullptr,
//   };
//   txt_checkbox_t* TXT_NewCheckBox(std::string_view label, int* variable) {
//     auto* box = TXT_NewWidgetRecord<txt_checkbox_t>();
//     TXT_InitWidget(box, &txt_checkbox_class);
//     box->label = label;
//     box->variable = variable;
//     return box;
//   }
//
// The class table is defined in the .cpp and declared `extern const` in the header: a kind is
// recognised by comparing `widget_class` with the table's address, which must be unique.
// Designated initializers keep the slots in declaration order and make an absent one visible.
//
// Functions of the core take a txt_widget_ref_t, which any widget record pointer (and
// txt_widget_t*, and nullptr) converts to implicitly, so callers pass their records as they are.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct txt_widget_t;
struct txt_table_t;

enum txt_horiz_align_t : int32_t {
  TXT_HORIZ_LEFT = 0,
  TXT_HORIZ_CENTER = 1,
  TXT_HORIZ_RIGHT = 2,
};

enum txt_vert_align_t : int32_t {
  TXT_VERT_TOP = 0,
  TXT_VERT_CENTER = 1,
  TXT_VERT_BOTTOM = 2,
};

// The seven operations of a kind. `size_calc`, `drawer` and `destructor` are always present;
// the dispatchers treat an absent one of the others as "not selectable", "key not handled",
// "press ignored" and "nothing to lay out".
using TxtWidgetSelectableFunc = int (*)(txt_widget_t* widget);
using TxtWidgetSizeCalc = void (*)(txt_widget_t* widget);
using TxtWidgetDrawer = void (*)(txt_widget_t* widget, int selected);
using TxtWidgetKeyPress = int (*)(txt_widget_t* widget, int key);
using TxtWidgetDestroy = void (*)(txt_widget_t* widget);
using TxtMousePressFunc = void (*)(txt_widget_t* widget, int x, int y, int b);
using TxtWidgetLayoutFunc = void (*)(txt_widget_t* widget);

struct txt_widget_class_t {
  TxtWidgetSelectableFunc selectable;
  TxtWidgetSizeCalc size_calc;
  TxtWidgetDrawer drawer;      // draws at the cursor, which is on the widget's top-left cell
  TxtWidgetKeyPress key_press;
  TxtWidgetDestroy destructor;  // releases what the kind owns, then TXT_EndWidgetRecord
  TxtMousePressFunc mouse_press;
  TxtWidgetLayoutFunc layout;   // containers only: places the children inside x, y, w, h
};

// A signal callback: the emitting widget and the user data given when it was connected.
using TxtWidgetSignalFunc = void (*)(txt_widget_t* widget, void* user_data);

struct txt_callback_t {
  std::string signal_name;
  TxtWidgetSignalFunc func;
  void* user_data;  // borrowed; may carry a small integer
};

// A widget's connections, in the order they were made. Held by the widget and by every
// emission in progress on it, so that a callback may destroy the widget that emits.
struct txt_callback_table_t {
  int32_t refcount;
  std::vector<txt_callback_t> callbacks;
};

// The names of the signals the toolkit emits.
inline constexpr std::string_view TXT_SIGNAL_PRESSED = "pressed";
inline constexpr std::string_view TXT_SIGNAL_CHANGED = "changed";
inline constexpr std::string_view TXT_SIGNAL_SELECTED = "selected";
inline constexpr std::string_view TXT_SIGNAL_SET = "set";
inline constexpr std::string_view TXT_SIGNAL_CLOSED = "closed";

// The base record of every widget.
struct txt_widget_t {
  const txt_widget_class_t* widget_class;
  txt_callback_table_t* callback_table;
  int32_t visible;          // 0 keeps the widget from taking a table's selection
  txt_horiz_align_t align;  // placement inside its table cell
  // Geometry in text cells, recomputed on every frame: w, h by the kind's size calculation
  // (a parent's layout may widen w), x, y by the parent's layout.
  int32_t x;
  int32_t y;
  uint32_t w;
  uint32_t h;
  txt_widget_t* parent;  // the container holding the widget; none for a window
};

// A widget record: standard-layout, beginning with `widget`, or with `table` for a window.
template <class T>
concept txt_widget_record =
    std::is_standard_layout_v<T> &&
    (requires(T& r) { requires std::same_as<decltype(r.widget), txt_widget_t>; } ||
     requires(T& r) { requires std::same_as<decltype(r.table), txt_table_t>; });

// The record's base. The one place where a record pointer becomes a widget pointer: valid
// because the first member of a standard-layout record shares the record's address.
template <txt_widget_record T>
txt_widget_t* TXT_AsWidget(T* record) {
  if constexpr (requires(T& r) { requires std::same_as<decltype(r.widget), txt_widget_t>; }) {
    static_assert(offsetof(T, widget) == 0, "a widget record must begin with `widget`");
  } else {
    static_assert(offsetof(T, table) == 0, "a window record must begin with `table`");
  }
  return reinterpret_cast<txt_widget_t*>(record);
}

// The record of a widget whose kind the caller knows (from its operation table).
template <txt_widget_record T>
T* TXT_AsRecord(txt_widget_t* widget) {
  return reinterpret_cast<T*>(widget);
}

// Any widget, as the core's functions take it.
class txt_widget_ref_t {
 public:
  constexpr txt_widget_ref_t(std::nullptr_t) noexcept {}
  constexpr txt_widget_ref_t(txt_widget_t* widget) noexcept : widget_(widget) {}
  template <txt_widget_record T>
  txt_widget_ref_t(T* record) noexcept : widget_(TXT_AsWidget(record)) {}

  txt_widget_t* get() const noexcept { return widget_; }
  txt_widget_t* operator->() const noexcept { return widget_; }
  explicit operator bool() const noexcept { return widget_ != nullptr; }

 private:
  txt_widget_t* widget_ = nullptr;
};

// Storage for a new record of kind T, its fields value-initialised (numbers 0, pointers none).
template <txt_widget_record T>
T* TXT_NewWidgetRecord() {
  return ::new (::operator new(sizeof(T))) T();
}

// Ends the lifetime of a record; the last thing a kind's destructor does. The core frees the
// storage afterwards.
template <txt_widget_record T>
void TXT_EndWidgetRecord(T* record) {
  std::destroy_at(record);
}

// Stores the class, a fresh callback table, no parent, visible, left-aligned, geometry 0.
void TXT_InitWidget(txt_widget_ref_t widget, const txt_widget_class_t* widget_class);

txt_callback_table_t* TXT_NewCallbackTable();
void TXT_RefCallbackTable(txt_callback_table_t* table);
void TXT_UnrefCallbackTable(txt_callback_table_t* table);  // releases it at 0

// Appends a connection (the name is copied). No disconnect; duplicates are called twice.
void TXT_SignalConnect(txt_widget_ref_t widget, std::string_view signal_name,
                       TxtWidgetSignalFunc func, void* user_data);

// Calls every connection of that name in connection order, including connections made by the
// callbacks while the emission runs. A callback that destroys the widget must be connected
// last: the ones after it would receive a widget that no longer exists.
void TXT_EmitSignal(txt_widget_ref_t widget, std::string_view signal_name);

// The dispatchers.
void TXT_CalcWidgetSize(txt_widget_ref_t widget);
void TXT_DrawWidget(txt_widget_ref_t widget, int selected);  // cursor to x, y; sets no colours
void TXT_DestroyWidget(txt_widget_ref_t widget);
int TXT_WidgetKeyPress(txt_widget_ref_t widget, int key);
void TXT_WidgetMousePress(txt_widget_ref_t widget, int x, int y, int b);
void TXT_LayoutWidget(txt_widget_ref_t widget);
int TXT_SelectableWidget(txt_widget_ref_t widget);

void TXT_SetWidgetAlign(txt_widget_ref_t widget, txt_horiz_align_t horiz_align);

// The focus: the cell where the widget at the end of the top window's selection path shows
// its selection, found anew while the desktop draws each frame and handed to the text screen
// (TXT_SetScreenFocus), whose terminal back end leaves its cursor there for screen readers and
// Braille displays. TXT_DrawWidget puts it on the top-left cell of every widget drawn selected
// that is not a container; a kind whose text starts elsewhere, or that is being edited, marks
// the cell in its drawer (with `editing` set at the edit point of a text being typed, where the
// cursor is then shown). Marks made while drawing unselected are ignored.
void TXT_ResetFocus();
void TXT_MarkFocus(int selected, int x, int y, int editing = 0);
// 1, the cell and whether it is an edit point, when a widget marked one since the last reset.
int TXT_GetFocus(int* x, int* y, int* editing);
// For a selected widget that shows nothing a reader could say (an empty input box): the focus
// on its label, the widget before it on its row in its container, so that a reader that speaks
// the cursor's line says the label; without one, on the widget's own row, where it is.
void TXT_MarkFocusOnLabel(txt_widget_t* widget, int selected);

// The two stock `selectable` operations.
int TXT_AlwaysSelectable(txt_widget_t* widget);
int TXT_NeverSelectable(txt_widget_t* widget);

// 1 if haystack is needle or one of needle's ancestors; 0 when needle is none.
int TXT_ContainsWidget(txt_widget_ref_t haystack, txt_widget_ref_t needle);

// 1 if the mouse cell lies on the widget and the widget belongs to the top window.
int TXT_HoveringOverWidget(txt_widget_ref_t widget);

// The background of an interactive widget: grey when selected, else cyan under the mouse in
// the top window, else blue.
void TXT_SetWidgetBG(txt_widget_ref_t widget, int selected);
