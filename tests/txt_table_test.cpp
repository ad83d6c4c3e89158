// Tables: sizes, placement by alignment, the selection rules, arrow keys, the mouse rule,
// paging, separators collapsing, clearing and the selection queries.
#include <gtest/gtest.h>

#include <string>

#include "widget_test_fixture.h"

namespace {

// A widget of any width that can take the selection (a button of that many characters).
txt_button_t* Selectable(int width) {
  // The cast turns the int into the unsigned count the string constructor takes, so width must not
  // be negative: -1 would become an enormous length.
  return TXT_NewButton(std::string(static_cast<std::size_t>(width), 'b'));
}

// One that cannot (a label).
txt_label_t* Unselectable(int width) {
  return TXT_NewLabel(std::string(static_cast<std::size_t>(width), 'l'));
}

// Expects one strut per column to be stored among the widgets from the start, so two columns give
// a vector of two. The struts fill row 0 and add neither width nor height, which is why real
// widgets begin at row 1 and at index `columns` throughout these tests.
TEST(TableSize, ANewTableHoldsOnlyItsStrutsAndCannotBeSelected) {
  txt_table_t* table = TXT_NewTable(2);
  EXPECT_EQ(table->widgets.size(), 2u);
  TXT_CalcWidgetSize(table);
  EXPECT_EQ(table->widget.w, 0u);
  EXPECT_EQ(table->widget.h, 0u);
  EXPECT_EQ(TXT_SelectableWidget(table), 0);
  TXT_DestroyWidget(table);
}

// Row 1 holds widths 5 and 7, row 2 holds 10 and nothing. The columns are therefore 10 and 7 wide,
// 17 together, and the two text rows give height 2 because the strut row adds none.
TEST(TableSize, ColumnsTakeTheirWidestWidgetAndStrutsSetMinimums) {
  txt_table_t* table = TXT_NewTable(2);
  TXT_AddWidgets(table, Unselectable(5), Unselectable(7), Unselectable(10), nullptr);
  TXT_CalcWidgetSize(table);
  EXPECT_EQ(table->widget.w, 17u);
  EXPECT_EQ(table->widget.h, 2u);

  // Both minimums exceed the widest widget in their column (20 over 10, 14 over 7), so the total
  // becomes 20 + 14. The size is stored in the widget, so it has to be calculated again before it
  // is read.
  TXT_SetColumnWidths(table, 20, 14);
  TXT_CalcWidgetSize(table);
  EXPECT_EQ(table->widget.w, 34u);

  // An empty cell still takes its column's width; a row's height is its tallest widget.
  txt_table_t* gaps = TXT_NewTable(2);
  // A null passed to TXT_AddWidget takes up a cell, unlike a null in a TXT_AddWidgets list, which
  // ends the list. The two-line label therefore lands in column 1, and the 4-wide label starts row
  // 2 in column 0: widths 4 + 5 = 9, heights 2 + 1 = 3.
  TXT_AddWidget(gaps, nullptr);
  TXT_AddWidget(gaps, TXT_NewLabel("two\nlines"));
  TXT_AddWidget(gaps, Unselectable(4));
  TXT_CalcWidgetSize(gaps);
  EXPECT_EQ(gaps->widget.w, 9u);
  EXPECT_EQ(gaps->widget.h, 3u);

  TXT_DestroyWidget(table);
  TXT_DestroyWidget(gaps);
}

// Each case lays out one widget in the second column of a table placed away from the origin, so an
// offset that forgets the table's own position or the first column shows up as a wrong x or y.
TEST(TableLayout, WidgetsArePlacedInTheirCellByAlignment) {
  struct Case {
    const char* name;
    bool separator;
    txt_horiz_align_t align;
    // Centring 5 in 10 leaves 5 spare cells, and half of that rounds down to 2. Right alignment
    // puts all 5 in front.
    int want_x;  // relative to the column's left edge
    unsigned want_w;
  };
  static constexpr Case kCases[] = {
      {"left is widened to the column", false, TXT_HORIZ_LEFT, 0, 10},
      {"centred", false, TXT_HORIZ_CENTER, 2, 5},
      {"right", false, TXT_HORIZ_RIGHT, 5, 5},
      {"centred separator stays left", true, TXT_HORIZ_CENTER, 0, 5},
      {"right separator stays left", true, TXT_HORIZ_RIGHT, 0, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Column 1 is 10 wide; the widget under test is 5 wide (a separator "abc" is 3 + 2).
    txt_table_t* table = TXT_NewTable(2);
    // The 4 is wider than the 3-wide label put in column 0, so column 1 begins at the strut's
    // width and not at the label's. With the table at x 20 its left edge is 24, the base of the
    // check below.
    TXT_SetColumnWidths(table, 4, 10);
    // The two constructors return different types, so both branches take the address of the
    // embedded widget to give the conditional one common type. The same pointer is later read for
    // the resulting position.
    txt_widget_t* widget = c.separator ? &TXT_NewSeparator("abc")->widget
                                       : &Unselectable(5)->widget;
    TXT_SetWidgetAlign(widget, c.align);
    TXT_AddWidgets(table, Unselectable(3), widget);
    TXT_CalcWidgetSize(table);
    // The order matters: sizes are calculated first, then the caller sets the table's position,
    // and only then does layout hand positions down to the children. Setting x and y after the
    // layout would leave the children where they were.
    table->widget.x = 20;
    table->widget.y = 7;
    TXT_LayoutWidget(table);
    EXPECT_EQ(widget->x, 24 + c.want_x);
    // The widget is in row 1, yet its y equals the table's, since the strut row above it has no
    // height.
    EXPECT_EQ(widget->y, 7);
    EXPECT_EQ(widget->w, c.want_w);
    TXT_DestroyWidget(table);
  }
}

TEST(TableLayout, AOneColumnTableStretchesToItsGivenWidthAndRowsStack) {
  txt_table_t* table = TXT_NewTable(1);
  txt_label_t* tall = TXT_NewLabel("a\nb\nc");
  txt_button_t* button = Selectable(4);
  TXT_AddWidgets(table, tall, button);
  TXT_CalcWidgetSize(table);
  table->widget.x = 3;
  table->widget.y = 2;
  // Stands in for a parent that gives the table more room than it asked for. The width must be set
  // after the size calculation, which would overwrite it, and before the layout, which spreads it
  // over the column.
  table->widget.w = 30;
  TXT_LayoutWidget(table);
  EXPECT_EQ(tall->widget.w, 30u);
  EXPECT_EQ(button->widget.w, 30u);
  EXPECT_EQ(tall->widget.y, 2);
  // The label above has three lines and starts at y 2, so the next row starts at 2 + 3 = 5.
  EXPECT_EQ(button->widget.y, 5);

  // With two columns the extra width stays empty at the right.
  txt_table_t* two = TXT_NewTable(2);
  txt_button_t* left = Selectable(4);
  txt_button_t* right = Selectable(6);
  TXT_AddWidgets(two, left, right);
  TXT_CalcWidgetSize(two);
  // The columns need 4 + 6 = 10 of these 40 cells. Only a single column is stretched, so the other
  // 30 are given to neither button and the right one still starts at x 4.
  two->widget.w = 40;
  TXT_LayoutWidget(two);
  EXPECT_EQ(left->widget.w, 4u);
  EXPECT_EQ(right->widget.w, 6u);
  EXPECT_EQ(right->widget.x, 4);

  TXT_DestroyWidget(table);
  TXT_DestroyWidget(two);
}

// A 3-column grid whose rows (after the struts) are given as strings: 's' a selectable cell,
// 'l' an unselectable one, '.' an empty one.
txt_table_t* Grid(std::initializer_list<const char*> rows) {
  // Cells are added one after another with no row marker, so each string must have exactly three
  // characters or the later rows shift. The first string becomes row 1, below the struts. Any
  // character other than 's' and 'l' gives an empty cell, and the caller owns the returned table.
  txt_table_t* table = TXT_NewTable(3);
  for (const char* row : rows) {
    for (const char* c = row; *c != '\0'; ++c) {
      if (*c == 's') {
        TXT_AddWidget(table, Selectable(1));
      } else if (*c == 'l') {
        TXT_AddWidget(table, Unselectable(1));
      } else {
        TXT_AddWidget(table, nullptr);
      }
    }
  }
  return table;
}

TEST(TableKeys, ArrowsMoveToTheNearestSelectableCellWithoutWrapping) {
  struct Case {
    const char* name;
    int start_x, start_y, key;
    int handled, want_x, want_y;
  };
  // Rows 1-3 of the grid below.
  static constexpr Case kCases[] = {
      {"down: nearest column, right wins the tie", 1, 1, KEY_DOWNARROW, 1, 2, 2},
      {"down skips a row without selectable cells", 0, 2, KEY_DOWNARROW, 1, 1, 4},
      {"down on the last selectable row", 1, 4, KEY_DOWNARROW, 0, 1, 4},
      {"up finds the nearest column", 2, 2, KEY_UPARROW, 1, 1, 1},
      {"up on the first selectable row", 1, 1, KEY_UPARROW, 0, 1, 1},
      {"left at the first selectable column", 0, 2, KEY_LEFTARROW, 0, 0, 2},
      {"left skips a gap", 2, 2, KEY_LEFTARROW, 1, 0, 2},
      {"right to the last column", 0, 2, KEY_RIGHTARROW, 1, 2, 2},
      {"right at the last column", 2, 2, KEY_RIGHTARROW, 0, 2, 2},
      {"other keys are not handled", 1, 1, 'x', 0, 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Selectable columns are 1 in row 1, 0 and 2 in row 2, none in row 3, and 1 and 2 in row 4.
    // Down from column 1 of row 1 finds columns 0 and 2 equally far away and takes 2. Down from
    // column 0 of row 2 passes row 3 and takes column 1 of row 4, the nearer of the two there.
    txt_table_t* table = Grid({"lsl", "s.s", "l.l", "lss"});
    table->selected_x = c.start_x;
    table->selected_y = c.start_y;
    // The return value tells a parent whether the key was used. When it is 0 the selection must
    // also be unchanged, which is why each unhandled case repeats its start position as the wanted
    // one.
    EXPECT_EQ(TXT_WidgetKeyPress(table, c.key), c.handled);
    EXPECT_EQ(table->selected_x, c.want_x);
    EXPECT_EQ(table->selected_y, c.want_y);
    TXT_DestroyWidget(table);
  }
}

TEST(TableKeys, ASelectedChildSeesTheKeyFirstAndANestedTableNavigatesInsideFirst) {
  int presses = 0;
  txt_table_t* outer = TXT_NewTable(1);
  txt_table_t* inner = TXT_NewTable(1);
  txt_button_t* inner_top = TXT_NewButton2("a", CountCall, &presses);
  txt_button_t* inner_bottom = TXT_NewButton("b");
  txt_button_t* below = TXT_NewButton("c");
  TXT_AddWidgets(inner, inner_top, inner_bottom);
  // The inner table is row 1 of the outer one and the button `below` is row 2, so going down
  // visually means two steps inside `inner` and then one step in `outer`.
  TXT_AddWidgets(outer, inner, below);
  ASSERT_EQ(TXT_SelectableWidget(outer), 1);  // repairs the selections onto inner_top
  EXPECT_EQ(TXT_GetSelectedWidget(outer), &inner_top->widget);

  // Enter travels from outer to inner to the selected button, whose callback counts the press.
  // Neither table acts on the key itself.
  EXPECT_EQ(TXT_WidgetKeyPress(outer, KEY_ENTER), 1);
  EXPECT_EQ(presses, 1);

  // The outer table offers the arrow to its selected child before using it. Were it to act first,
  // the selection would jump to `below` and inner_bottom could not be reached with this key.
  EXPECT_EQ(TXT_WidgetKeyPress(outer, KEY_DOWNARROW), 1);
  EXPECT_EQ(TXT_GetSelectedWidget(outer), &inner_bottom->widget);
  EXPECT_EQ(TXT_WidgetKeyPress(outer, KEY_DOWNARROW), 1);  // inner is at its end: outer moves
  EXPECT_EQ(TXT_GetSelectedWidget(outer), &below->widget);
  TXT_DestroyWidget(outer);
}

TEST(TableSelection, TheSelectableQueryRepairsAndDrawingSearchesOnlyDownward) {
  txt_table_t* table = Grid({"s..", "...", "..s"});
  // The query scans in index order from the start.
  table->selected_x = 2;
  table->selected_y = 3;
  // The selection already rests on a selectable cell, so the query answers 1 and leaves it alone,
  // although an earlier selectable cell exists at column 0 of row 1.
  EXPECT_EQ(TXT_SelectableWidget(table), 1);
  EXPECT_EQ(table->selected_x, 2);
  EXPECT_EQ(table->selected_y, 3);
  table->selected_x = 1;
  table->selected_y = 2;
  // Column 1 of row 2 is empty, so the scan restarts at the beginning and finds column 0 of row 1,
  // above the old selection. Drawing the same grid from the same position goes to column 2 of row
  // 3 instead, as the screen test below shows.
  EXPECT_EQ(TXT_SelectableWidget(table), 1);
  EXPECT_EQ(table->selected_x, 0);
  EXPECT_EQ(table->selected_y, 1);
  TXT_DestroyWidget(table);
}

// Groups the tests that draw, read back screen attributes or dispatch pushed keys. The plain tests
// in this file need only the widget tree.
class TableScreenTest : public WidgetTest {};

TEST_F(TableScreenTest, DrawingRepairsTheSelectionFromTheSelectedRowDown) {
  TXT_DrawDesktop();  // the clip area exists from here on
  txt_table_t* table = Grid({"s..", "...", "..s"});
  // An empty cell with a selectable one both above and below it, so the outcome shows which way
  // drawing searches: row 3 if it looks down, row 1 if it scans from the start.
  table->selected_x = 1;
  table->selected_y = 2;
  TXT_CalcWidgetSize(table);
  table->widget.x = 10;
  table->widget.y = 5;
  TXT_LayoutWidget(table);
  TXT_DrawWidget(table, 1);
  TXT_UpdateScreen();
  EXPECT_EQ(table->selected_x, 2);
  EXPECT_EQ(table->selected_y, 3);
  txt_widget_t* chosen = TXT_GetSelectedWidget(table);
  ASSERT_NE(chosen, nullptr);
  // The background sits above the low four bits of the attribute, so the shift drops the text
  // colour. Grey is the selected button's background, against blue for one that is not selected.
  EXPECT_EQ(Attr(chosen->x, chosen->y) >> 4, TXT_COLOR_GREY);
  EXPECT_EQ(Attr(10, 6) >> 4, TXT_COLOR_BLUE);  // the first cell, above, is not selected
  TXT_DestroyWidget(table);
}

TEST_F(TableScreenTest, AfterClearingNoCellIsDrawnSelectedAndStrutsAndWidthsStay) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_SetColumnWidths(window, 30);
  TXT_AddWidgets(window, Selectable(2), Selectable(2), Selectable(2), Selectable(2));
  TXT_DrawDesktop();
  PushKey(KEY_DOWNARROW);
  PushKey(KEY_DOWNARROW);
  TXT_DispatchEvents();
  ASSERT_EQ(window->table.selected_y, 4);

  TXT_ClearTable(window);
  // The window's table has one column, so a single strut is left after clearing. It also keeps the
  // width of 30 set earlier, which the new button is stretched to further down.
  EXPECT_EQ(window->table.widgets.size(), 1u);
  TXT_AddWidget(window, Selectable(2));  // row 1 only; the selection is still on row 4
  TXT_DrawDesktop();
  // The search for a selectable cell goes down from row 4 and finds nothing, so drawing leaves the
  // stale row in place. The lookup must then cope with index 4 in a vector of two entries, and
  // answers null.
  EXPECT_EQ(window->table.selected_y, 4);
  EXPECT_EQ(TXT_GetSelectedWidget(window), nullptr);
  // Index 0 is the strut, so the button added after the clearing is at index 1.
  txt_widget_t* only = window->table.widgets[1];
  EXPECT_EQ(only->w, 30u);
  EXPECT_EQ(Attr(only->x, only->y) >> 4, TXT_COLOR_BLUE);
}

TEST_F(TableScreenTest, APressGoesToTheFirstWidgetUnderItAndSelectsItIfItCan) {
  int presses = 0;
  txt_window_t* window = TXT_NewWindow(nullptr);
  txt_table_t* table = TXT_NewTable(3);
  txt_button_t* a = TXT_NewButton2("aaaa", CountCall, &presses);
  txt_label_t* label = TXT_NewLabel("label");
  txt_button_t* b = TXT_NewButton2("bbbb", CountCall, &presses);
  TXT_AddWidgets(table, a, label, b);
  TXT_AddWidget(window, table);
  // Drawing the desktop lays the widgets out and puts the selection on the first selectable one.
  // Before this call the x and y used for the presses below would hold no useful position.
  TXT_DrawDesktop();
  ASSERT_EQ(TXT_GetSelectedWidget(window), &a->widget);

  // The button is 4 wide, so x + 3 is the last cell that belongs to it. The press at x + 4 further
  // down is the first cell past its right edge, and together they pin the boundary.
  TXT_WidgetMousePress(window, b->widget.x + 3, b->widget.y, TXT_MOUSE_CODE_LEFT);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(TXT_GetSelectedWidget(window), &b->widget);

  // An unselectable widget gets the press but not the selection; a miss does nothing.
  TXT_WidgetMousePress(window, label->widget.x, label->widget.y, TXT_MOUSE_CODE_LEFT);
  EXPECT_EQ(TXT_GetSelectedWidget(window), &b->widget);
  TXT_WidgetMousePress(window, b->widget.x + 4, b->widget.y, TXT_MOUSE_CODE_LEFT);
  // The row is one line high, so y + 1 already lies below the button and must not reach it.
  TXT_WidgetMousePress(window, a->widget.x, a->widget.y + 1, TXT_MOUSE_CODE_LEFT);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(TXT_GetSelectedWidget(window), &b->widget);
}

// A selectable row of the given height: a button, with a label of blank lines under it in a
// nested table when taller than 1.
txt_widget_t* PageRow(int height) {
  if (height == 1) {
    return &Selectable(1)->widget;
  }
  // One button is only one line high, so a taller row needs a nested table. A label with n line
  // breaks has n + 1 lines: for height 3 the text is one break, giving 2 lines, plus 1 for the
  // button. The height must be at least 1.
  txt_table_t* nested = TXT_NewTable(1);
  TXT_AddWidgets(nested, Selectable(1),
                 TXT_NewLabel(std::string(static_cast<std::size_t>(height - 2), '\n')));
  return &nested->widget;
}

// The goal is counted in text rows, not table rows, by adding up the heights of the rows left
// behind. In the tall case the start is row 2 (1 high) and row 3 is 3 high: leaving row 2 covers
// 1, leaving row 3 makes 4, which reaches the goal of 3, so the selection stops on row 4.
TEST(TablePaging, TheSelectionMovesAtLeastTheGoalInTextRows) {
  struct Case {
    const char* name;
    int start_row;
    int row3_height;  // every other row is 1 high
    int pagey;
    int moved;
    int want_row;
  };
  static constexpr Case kCases[] = {
      {"three rows down", 1, 1, 3, 1, 4},
      {"a tall row counts its height", 2, 3, 3, 1, 4},
      {"up from the first row: row 0 holds only struts", 1, 1, -3, 0, 1},
      {"up", 5, 1, -2, 1, 3},
      {"the table ends first: its last row", 4, 1, 10, 1, 6},
      {"zero does nothing", 2, 1, 0, 0, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_table_t* table = TXT_NewTable(1);
    for (int row = 1; row <= 6; ++row) {
      TXT_AddWidget(table, PageRow(row == 3 ? c.row3_height : 1));
    }
    table->selected_y = c.start_row;
    // Only vertical paging is asked for. No size calculation comes first, so paging has to find
    // the row heights on its own. The result is 1 only if the selection moved, even when the table
    // ended before the goal was reached.
    EXPECT_EQ(TXT_PageTable(table, 0, c.pagey), c.moved);
    EXPECT_EQ(table->selected_y, c.want_row);
    TXT_DestroyWidget(table);
  }
}

TEST(TableAdding, ConsecutiveSeparatorsCollapseIntoTheLaterOne) {
  txt_table_t* table = TXT_NewTable(1);
  txt_separator_t* first = TXT_NewSeparator(nullptr);
  txt_separator_t* second = TXT_NewSeparator("Second");
  TXT_AddWidget(table, first);
  TXT_AddWidget(table, second);  // first is destroyed here
  // Still the strut and one separator: the later one took over the slot of the earlier one.
  // `first` is a dangling pointer from here on and must not be used.
  ASSERT_EQ(table->widgets.size(), 2u);
  EXPECT_EQ(table->widgets[1], &second->widget);
  EXPECT_EQ(second->widget.parent, &table->widget);

  // A separator replaces another only when it directly follows it. With the label between them
  // both stay, giving strut, Second, label and Third.
  TXT_AddWidget(table, TXT_NewLabel("between"));
  TXT_AddWidget(table, TXT_NewSeparator("Third"));
  EXPECT_EQ(table->widgets.size(), 4u);
  TXT_DestroyWidget(table);
}

TEST(TableAdding, AddWidgetsStopsAtTheFirstNullWidget) {
  txt_table_t* table = TXT_NewTable(1);
  // A typed null pointer, as a failed lookup would give, ends the list just as a literal nullptr
  // does.
  txt_button_t* missing = nullptr;
  txt_button_t* never_added = TXT_NewButton("never");
  TXT_AddWidgets(table, TXT_NewButton("a"), TXT_NewLabel("b"), missing, never_added);
  EXPECT_EQ(table->widgets.size(), 3u);
  // With no parent it belongs to no table, so destroying the table would not free it and the test
  // destroys it separately below.
  EXPECT_EQ(never_added->widget.parent, nullptr);
  TXT_AddWidgets(table, TXT_NewButton("c"));  // without a trailing nullptr
  EXPECT_EQ(table->widgets.size(), 4u);
  TXT_DestroyWidget(never_added);
  TXT_DestroyWidget(table);
}

TEST(TableAdding, AHorizontalBoxPutsItsWidgetsSideBySide) {
  txt_button_t* a = Selectable(3);
  txt_label_t* b = Unselectable(4);
  txt_button_t* c = Selectable(5);
  txt_table_t* box = TXT_NewHorizBox(a, b, c, nullptr);
  // The number of widgets before the nullptr decides the number of columns, so the terminator is
  // not counted. The widths 3, 4 and 5 then put the left edges at 0, 3 and 7, all in one row.
  EXPECT_EQ(box->columns, 3);
  TXT_CalcWidgetSize(box);
  EXPECT_EQ(box->widget.w, 12u);
  EXPECT_EQ(box->widget.h, 1u);
  TXT_LayoutWidget(box);
  EXPECT_EQ(b->widget.x, 3);
  EXPECT_EQ(c->widget.y, 0);
  EXPECT_EQ(c->widget.x, 7);
  TXT_DestroyWidget(box);
}

TEST(TableSelection, SelectWidgetSetsTheSelectionOnTheWayDown) {
  txt_table_t* outer = TXT_NewTable(2);
  txt_table_t* inner = TXT_NewTable(1);
  txt_button_t* target = Selectable(2);
  txt_button_t* stray = Selectable(2);
  TXT_AddWidgets(inner, Selectable(1), target);
  TXT_AddWidgets(outer, Selectable(1), Selectable(1), TXT_NewLabel("x"), inner);

  // The target sits at row 2 of `inner`, which itself sits at column 1, row 2 of `outer`. Both
  // tables must be changed, as the selected widget is found by following each table's own
  // selection down.
  EXPECT_EQ(TXT_SelectWidget(outer, target), 1);
  EXPECT_EQ(outer->selected_x, 1);
  EXPECT_EQ(outer->selected_y, 2);
  EXPECT_EQ(inner->selected_y, 2);
  EXPECT_EQ(TXT_GetSelectedWidget(outer), &target->widget);

  // The stray button is in neither table. A failed search must leave the selections as they were,
  // not partly moved along the path it tried.
  EXPECT_EQ(TXT_SelectWidget(outer, stray), 0);
  EXPECT_EQ(TXT_GetSelectedWidget(outer), &target->widget);

  // Out of the cells, or on an empty cell: none.
  outer->selected_y = 7;
  // Row 7 and column 1 in two columns make index 15, while the table has six cells, so the lookup
  // has to check the range before it reads.
  EXPECT_EQ(TXT_GetSelectedWidget(outer), nullptr);
  TXT_DestroyWidget(outer);
  TXT_DestroyWidget(stray);
}

}  // namespace
