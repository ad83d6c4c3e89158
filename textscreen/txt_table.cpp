// Tables: sizes, layout, the selection rules, arrow keys, mouse presses and paging.
//
// Sizes and positions are recomputed from scratch by every size calculation, layout and
// paging; nothing is cached between frames.
#include "txt_table.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "txt_gui.h"
#include "txt_keys.h"
#include "txt_scrollpane.h"
#include "txt_separator.h"
#include "txt_strut.h"

static_assert(txt_widget_record<txt_table_t>);

namespace {

int NumCells(const txt_table_t* table) {
  return static_cast<int>(table->widgets.size());
}

int NumRows(const txt_table_t* table) {
  return (NumCells(table) + table->columns - 1) / table->columns;
}

bool IsSeparator(const txt_widget_t* widget) {
  return widget != nullptr && widget->widget_class == &txt_separator_class;
}

bool IsTable(const txt_widget_t* widget) {
  return widget != nullptr && widget->widget_class == &txt_table_class;
}

// The widget at a cell, or none for an empty or missing cell.
txt_widget_t* CellWidget(const txt_table_t* table, int x, int y) {
  if (x < 0 || x >= table->columns || y < 0) {
    return nullptr;
  }
  const int64_t index = static_cast<int64_t>(y) * table->columns + x;
  if (index >= NumCells(table)) {
    return nullptr;
  }
  return table->widgets[static_cast<std::size_t>(index)];
}

struct RowColSizes {
  std::vector<uint32_t> row_heights;
  std::vector<uint32_t> column_widths;
};

// Sizes every child; rows take their tallest widget, columns their widest (the column strut
// of row 0 included, which is how a minimum width works).
RowColSizes CalcRowColSizes(txt_table_t* table) {
  RowColSizes sizes;
  sizes.row_heights.assign(static_cast<std::size_t>(NumRows(table)), 0);
  sizes.column_widths.assign(static_cast<std::size_t>(table->columns), 0);
  for (int i = 0; i < NumCells(table); ++i) {
    txt_widget_t* widget = table->widgets[static_cast<std::size_t>(i)];
    if (widget == nullptr) {
      continue;
    }
    TXT_CalcWidgetSize(widget);
    uint32_t& height = sizes.row_heights[static_cast<std::size_t>(i / table->columns)];
    uint32_t& width = sizes.column_widths[static_cast<std::size_t>(i % table->columns)];
    height = std::max(height, widget->h);
    width = std::max(width, widget->w);
  }
  return sizes;
}

bool SelectableCell(const txt_table_t* table, int x, int y) {
  txt_widget_t* widget = CellWidget(table, x, y);
  return widget != nullptr && TXT_SelectableWidget(widget) && widget->visible;
}

// The selectable column of a row nearest to `start`, the right one winning a tie; -1 if none.
int FindSelectableColumn(const txt_table_t* table, int row, int start) {
  for (int d = 0; d < table->columns; ++d) {
    if (SelectableCell(table, start + d, row)) {
      return start + d;
    }
    if (SelectableCell(table, start - d, row)) {
      return start - d;
    }
  }
  return -1;
}

int TXT_TableSelectable(txt_widget_t* widget) {
  auto* table = TXT_AsRecord<txt_table_t>(widget);
  if (SelectableCell(table, table->selected_x, table->selected_y)) {
    return 1;
  }
  // Repairs the selection as a side effect; unlike the cell test, this does not look at
  // `visible`.
  for (int i = 0; i < NumCells(table); ++i) {
    txt_widget_t* cell = table->widgets[static_cast<std::size_t>(i)];
    if (cell != nullptr && TXT_SelectableWidget(cell)) {
      table->selected_x = i % table->columns;
      table->selected_y = i / table->columns;
      return 1;
    }
  }
  return 0;
}

void TXT_CalcTableSize(txt_widget_t* widget) {
  auto* table = TXT_AsRecord<txt_table_t>(widget);
  const RowColSizes sizes = CalcRowColSizes(table);
  uint32_t w = 0;
  uint32_t h = 0;
  for (uint32_t width : sizes.column_widths) {
    w += width;
  }
  for (uint32_t height : sizes.row_heights) {
    h += height;
  }
  widget->w = w;
  widget->h = h;
}

// Where a widget of width `w` starts in a column; a widget wider than its column (which the
// toolkit never produces) starts at the column's left edge.
int AlignedX(int left, uint32_t column_width, uint32_t w, txt_horiz_align_t align) {
  if (w >= column_width) {
    return left;
  }
  const uint32_t room = column_width - w;
  return left + static_cast<int>(align == TXT_HORIZ_CENTER ? room / 2 : room);
}

void TXT_TableLayout(txt_widget_t* widget) {
  auto* table = TXT_AsRecord<txt_table_t>(widget);
  RowColSizes sizes = CalcRowColSizes(table);
  // A one-column table (every window body) stretches its cells to the width it was given.
  if (table->columns == 1) {
    sizes.column_widths[0] = widget->w;
  }
  int row_top = widget->y;
  for (int row = 0; row < NumRows(table); ++row) {
    int left = widget->x;
    for (int column = 0; column < table->columns; ++column) {
      const uint32_t column_width = sizes.column_widths[static_cast<std::size_t>(column)];
      txt_widget_t* child = CellWidget(table, column, row);
      if (child != nullptr) {
        switch (child->align) {
          case TXT_HORIZ_LEFT:
            child->w = column_width;
            child->x = left;
            break;
          case TXT_HORIZ_CENTER:
          case TXT_HORIZ_RIGHT:
            TXT_CalcWidgetSize(child);
            child->x = IsSeparator(child) ? left : AlignedX(left, column_width, child->w, child->align);
            break;
          default:
            child->x = left;
            break;
        }
        child->y = row_top;
        TXT_LayoutWidget(child);
      }
      left += static_cast<int>(column_width);
    }
    row_top += static_cast<int>(sizes.row_heights[static_cast<std::size_t>(row)]);
  }
}

bool IsContainer(const txt_widget_t* widget) {
  return widget->widget_class == &txt_table_class ||
         widget->widget_class == &txt_scrollpane_class;
}

void TXT_TableDrawer(txt_widget_t* widget, int selected) {
  auto* table = TXT_AsRecord<txt_table_t>(widget);
  // Repair: only rows from the selected one downward are searched.
  for (int row = table->selected_y; row < NumRows(table); ++row) {
    const int column = FindSelectableColumn(table, row, table->selected_x);
    if (column >= 0) {
      table->selected_x = column;
      table->selected_y = row;
      break;
    }
  }
  const bool has_selection = SelectableCell(table, table->selected_x, table->selected_y);
  const int64_t selected_index =
      static_cast<int64_t>(table->selected_y) * table->columns + table->selected_x;
  // Cells wholly outside the clip rows, such as those scrolled out of a pane's view, would
  // draw nothing and are passed over. Containers are still visited: the tables inside them
  // repair their selection as they draw.
  for (int i = 0; i < NumCells(table); ++i) {
    txt_widget_t* cell = table->widgets[static_cast<std::size_t>(i)];
    if (cell != nullptr && (IsContainer(cell) || TXT_ClipAreaHasRows(cell->y, cell->h))) {
      TXT_DrawWidget(cell, selected && has_selection && i == selected_index);
    }
  }
}

// Arrow keys move between selectable cells without wrapping; an arrow that finds nothing is
// left to the parent table.
int TXT_TableKeyPress(txt_widget_t* widget, int key) {
  auto* table = TXT_AsRecord<txt_table_t>(widget);
  txt_widget_t* selected = CellWidget(table, table->selected_x, table->selected_y);
  // The child may close the window with this key, which frees the table: answer at once.
  if (selected != nullptr && TXT_SelectableWidget(selected) && TXT_WidgetKeyPress(selected, key)) {
    return 1;
  }
  switch (key) {
    case KEY_DOWNARROW:
      for (int row = table->selected_y + 1; row < NumRows(table); ++row) {
        const int column = FindSelectableColumn(table, row, table->selected_x);
        if (column >= 0) {
          table->selected_x = column;
          table->selected_y = row;
          return 1;
        }
      }
      return 0;
    case KEY_UPARROW:
      for (int row = std::min(table->selected_y - 1, NumRows(table) - 1); row >= 0; --row) {
        const int column = FindSelectableColumn(table, row, table->selected_x);
        if (column >= 0) {
          table->selected_x = column;
          table->selected_y = row;
          return 1;
        }
      }
      return 0;
    case KEY_LEFTARROW:
      for (int column = table->selected_x - 1; column >= 0; --column) {
        if (SelectableCell(table, column, table->selected_y)) {
          table->selected_x = column;
          return 1;
        }
      }
      return 0;
    case KEY_RIGHTARROW:
      for (int column = table->selected_x + 1; column < table->columns; ++column) {
        if (SelectableCell(table, column, table->selected_y)) {
          table->selected_x = column;
          return 1;
        }
      }
      return 0;
    default:
      return 0;
  }
}

void TXT_TableMousePress(txt_widget_t* widget, int x, int y, int b) {
  auto* table = TXT_AsRecord<txt_table_t>(widget);
  for (int i = 0; i < NumCells(table); ++i) {
    txt_widget_t* cell = table->widgets[static_cast<std::size_t>(i)];
    if (cell == nullptr) {
      continue;
    }
    const int64_t cx = cell->x;
    const int64_t cy = cell->y;
    if (x >= cx && x < cx + cell->w && y >= cy && y < cy + cell->h) {
      if (TXT_SelectableWidget(cell)) {
        table->selected_x = i % table->columns;
        table->selected_y = i / table->columns;
      }
      TXT_WidgetMousePress(cell, x, y, b);
      return;
    }
  }
}

void TXT_TableDestructor(txt_widget_t* widget) {
  auto* table = TXT_AsRecord<txt_table_t>(widget);
  for (txt_widget_t* cell : table->widgets) {
    if (cell != nullptr) {
      TXT_DestroyWidget(cell);
    }
  }
  table->widgets.clear();
  table->end_record(table);
}

void EndTableRecord(txt_table_t* table) {
  TXT_EndWidgetRecord(table);
}

}  // namespace

const txt_widget_class_t txt_table_class = {
    .selectable = TXT_TableSelectable,
    .size_calc = TXT_CalcTableSize,
    .drawer = TXT_TableDrawer,
    .key_press = TXT_TableKeyPress,
    .destructor = TXT_TableDestructor,
    .mouse_press = TXT_TableMousePress,
    .layout = TXT_TableLayout,
};

void TXT_InitTable(txt_table_t* table, int columns) {
  assert(columns >= 1 && "a table needs at least one column");
  TXT_InitWidget(table, &txt_table_class);
  table->widgets.clear();
  table->columns = std::max(columns, 1);
  table->selected_x = 0;
  table->selected_y = 0;
  table->end_record = EndTableRecord;
  for (int i = 0; i < table->columns; ++i) {
    TXT_AddWidget(table, TXT_NewStrut(0, 0));
  }
}

txt_table_t* TXT_NewTable(int columns) {
  auto* table = TXT_NewWidgetRecord<txt_table_t>();
  TXT_InitTable(table, columns);
  return table;
}

void TXT_AddWidget(txt_table_ref_t ref, txt_widget_ref_t widget) {
  txt_table_t* table = ref.get();
  if (!table->widgets.empty() && IsSeparator(table->widgets.back()) && IsSeparator(widget.get())) {
    txt_widget_t* old = table->widgets.back();
    table->widgets.back() = widget.get();
    TXT_DestroyWidget(old);
  } else {
    table->widgets.push_back(widget.get());
  }
  if (widget) {
    widget->parent = &table->widget;
  }
}

void TXT_ClearTable(txt_table_ref_t ref) {
  txt_table_t* table = ref.get();
  for (std::size_t i = static_cast<std::size_t>(table->columns); i < table->widgets.size(); ++i) {
    if (table->widgets[i] != nullptr) {
      TXT_DestroyWidget(table->widgets[i]);
    }
  }
  table->widgets.resize(static_cast<std::size_t>(table->columns));
}

txt_widget_t* TXT_GetSelectedWidget(txt_table_ref_t ref) {
  const txt_table_t* table = ref.get();
  for (;;) {
    txt_widget_t* widget = CellWidget(table, table->selected_x, table->selected_y);
    if (!IsTable(widget)) {
      return widget;
    }
    table = TXT_AsRecord<txt_table_t>(widget);
  }
}

int TXT_SelectWidget(txt_table_ref_t ref, txt_widget_ref_t widget) {
  txt_table_t* table = ref.get();
  for (int i = 0; i < NumCells(table); ++i) {
    txt_widget_t* cell = table->widgets[static_cast<std::size_t>(i)];
    if (cell == nullptr) {
      continue;
    }
    if (cell == widget.get() ||
        (IsTable(cell) && TXT_SelectWidget(TXT_AsRecord<txt_table_t>(cell), widget))) {
      table->selected_x = i % table->columns;
      table->selected_y = i / table->columns;
      return 1;
    }
  }
  return 0;
}

int TXT_PageTable(txt_table_ref_t ref, int, int pagey) {
  txt_table_t* table = ref.get();
  const RowColSizes sizes = CalcRowColSizes(table);
  if (pagey == 0) {
    return 0;
  }
  const int direction = pagey > 0 ? 1 : -1;
  const int64_t goal = std::llabs(static_cast<int64_t>(pagey));
  int64_t distance = 0;
  int row = table->selected_y;
  bool moved = false;
  // Lands on the first selectable row at least `goal` text rows away, counting the heights of
  // the rows left behind, or on the last selectable row that way when the table ends first.
  while (row >= 0 && row < NumRows(table)) {
    distance += sizes.row_heights[static_cast<std::size_t>(row)];
    row += direction;
    const int column = FindSelectableColumn(table, row, table->selected_x);
    if (column >= 0) {
      table->selected_x = column;
      table->selected_y = row;
      moved = true;
      if (distance >= goal) {
        break;
      }
    }
  }
  return moved ? 1 : 0;
}

namespace txt_detail {

void AddWidgetList(txt_table_t* table, const txt_widget_ref_t* widgets, std::size_t count) {
  for (std::size_t i = 0; i < count && widgets[i]; ++i) {
    TXT_AddWidget(table, widgets[i]);
  }
}

txt_table_t* NewHorizBoxOf(const txt_widget_ref_t* widgets, std::size_t count) {
  std::size_t n = 0;
  while (n < count && widgets[n]) {
    ++n;
  }
  txt_table_t* table = TXT_NewTable(static_cast<int>(n));
  AddWidgetList(table, widgets, n);
  return table;
}

void SetColumnWidthList(txt_table_t* table, const int* widths, std::size_t count) {
  const std::size_t n = std::min(count, static_cast<std::size_t>(table->columns));
  for (std::size_t i = 0; i < n; ++i) {
    TXT_AsRecord<txt_strut_t>(table->widgets[i])->width = widths[i];
  }
}

}  // namespace txt_detail
