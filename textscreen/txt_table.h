// The table: the toolkit's one layout container, a grid with a fixed number of columns filled
// row by row. It sizes its columns and rows to their contents, places each child in its cell
// by the child's alignment, draws its children and keeps a keyboard selection that the arrow
// keys move between selectable cells. Tables nest, and the selection continues inside a
// nested table. A window's body is a one-column table, a horizontal box a one-row table.
//
// Row 0 always holds one 0 x 0 strut per column, the column's minimum width; everything a
// caller adds begins in row 1. The selection is a cell position (column, row), not a widget,
// and may rest on a cell that cannot take it; then no cell of the table is drawn selected.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

#include "txt_widget.h"

struct txt_table_t {
  txt_widget_t widget;
  // The cells in row-major order; an entry may be none (an empty cell). Owned, with every
  // widget in them. Cell i is in column i % columns, row i / columns; the last row may be
  // incomplete, and its missing cells count as absent.
  std::vector<txt_widget_t*> widgets;
  int32_t columns;  // at least 1, fixed at creation
  int32_t selected_x;
  int32_t selected_y;
  // Ends the lifetime of the record this table begins: the table's own, or, for a table
  // embedded as the first member of a larger record (a window's body), the whole record.
  // TXT_InitTable sets the first; the embedding constructor replaces it.
  void (*end_record)(txt_table_t* table);
};

extern const txt_widget_class_t txt_table_class;

// A table record: a table, or a record that begins with one (a window).
template <class T>
concept txt_table_record =
    std::same_as<T, txt_table_t> ||
    (std::is_standard_layout_v<T> &&
     requires(T& r) { requires std::same_as<decltype(r.table), txt_table_t>; });

// Any table, as the table's functions take it.
class txt_table_ref_t {
 public:
  template <txt_table_record T>
  txt_table_ref_t(T* record) noexcept {
    if constexpr (std::same_as<T, txt_table_t>) {
      table_ = record;
    } else {
      static_assert(offsetof(T, table) == 0, "a table record must begin with `table`");
      table_ = &record->table;
    }
  }

  txt_table_t* get() const noexcept { return table_; }
  txt_table_t* operator->() const noexcept { return table_; }

 private:
  txt_table_t* table_;
};

// An argument of the "widgets..., none" functions: a widget record, a widget, or nullptr.
template <class W>
concept txt_widget_arg = std::is_null_pointer_v<W> || std::convertible_to<W, txt_widget_ref_t>;

namespace txt_detail {

// A literal nullptr may only end a list; anything after it would be dropped unseen.
template <class... W>
constexpr bool NoneOnlyLast() {
  constexpr bool is_none[] = {std::is_null_pointer_v<W>..., false};
  for (std::size_t i = 0; i + 1 < sizeof...(W); ++i) {
    if (is_none[i]) {
      return false;
    }
  }
  return true;
}

void AddWidgetList(txt_table_t* table, const txt_widget_ref_t* widgets, std::size_t count);
txt_table_t* NewHorizBoxOf(const txt_widget_ref_t* widgets, std::size_t count);
void SetColumnWidthList(txt_table_t* table, const int* widths, std::size_t count);

}  // namespace txt_detail

txt_table_t* TXT_NewTable(int columns);

// Initialises a table record the caller has allocated (a window's body).
void TXT_InitTable(txt_table_t* table, int columns);

// A one-row table of the given widgets side by side (a trailing nullptr is accepted and ends
// the list, as does the first null widget).
template <txt_widget_arg... W>
txt_table_t* TXT_NewHorizBox(W... widgets) {
  static_assert(sizeof...(W) > 0 && !std::is_null_pointer_v<std::tuple_element_t<0, std::tuple<W...>>>,
                "a horizontal box needs at least one widget");
  static_assert(txt_detail::NoneOnlyLast<W...>(), "nullptr may only end the list");
  const txt_widget_ref_t list[] = {txt_widget_ref_t(widgets)...};
  return txt_detail::NewHorizBoxOf(list, sizeof...(W));
}

// Appends one cell; none makes an empty cell. A separator directly after a separator
// replaces it (the earlier one is destroyed).
void TXT_AddWidget(txt_table_ref_t table, txt_widget_ref_t widget);

// TXT_AddWidget for each widget in order, up to the first null one (a trailing nullptr is
// accepted).
template <txt_widget_arg... W>
void TXT_AddWidgets(txt_table_ref_t table, W... widgets) {
  static_assert(txt_detail::NoneOnlyLast<W...>(), "nullptr may only end the list");
  if constexpr (sizeof...(W) > 0) {
    const txt_widget_ref_t list[] = {txt_widget_ref_t(widgets)...};
    txt_detail::AddWidgetList(table.get(), list, sizeof...(W));
  }
}

// Destroys every widget after the column struts; the struts, their widths and the selection
// stay.
void TXT_ClearTable(txt_table_ref_t table);

// Minimum widths of the columns, one per column from the first. Widths beyond the number of
// columns are ignored; columns without a width keep theirs.
template <std::convertible_to<int>... Int>
void TXT_SetColumnWidths(txt_table_ref_t table, Int... widths) {
  if constexpr (sizeof...(Int) > 0) {
    const int list[] = {static_cast<int>(widths)...};
    txt_detail::SetColumnWidthList(table.get(), list, sizeof...(Int));
  }
}

// The innermost selected widget (descending into selected tables), or none.
txt_widget_t* TXT_GetSelectedWidget(txt_table_ref_t table);

// Selects the cell leading to `widget`, in this table or in nested tables; 1 if found.
int TXT_SelectWidget(txt_table_ref_t table, txt_widget_ref_t widget);

// Moves the selection about pagey text rows down (positive) or up; 1 if it moved. pagex is
// not used.
int TXT_PageTable(txt_table_ref_t table, int pagex, int pagey);
