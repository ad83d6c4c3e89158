// Scroll panes on the scripted screen: a long table of buttons in a 12-row pane scrolled by
// the keyboard selection, paging, the wheel and the bar; a wide child with both bars; a child
// that fits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input_widget_fixture.h"

namespace txt_test {
namespace {

constexpr int kRows = 62;
constexpr int kView = 12;
constexpr int kLargestOffset = kRows - kView;

std::string RowName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "Row %02d", i);
  return name;
}

class ScrollPane : public InputWidgetTest {
 protected:
  // A one-column table of 62 rows in a pane 12 rows high whose width follows the table. Rows
  // from `first_label` on are labels, which cannot take the selection.
  void OpenLongPane(int first_label = kRows) {
    table_ = TXT_NewTable(1);
    for (int i = 0; i < kRows; ++i) {
      if (i < first_label) {
        rows_.push_back(TXT_AsWidget(TXT_NewButton(RowName(i))));
      } else {
        rows_.push_back(TXT_AsWidget(TXT_NewLabel(RowName(i))));
      }
      TXT_AddWidget(table_, rows_.back());
    }
    pane_ = TXT_NewScrollPane(0, kView, table_);
    // Centred, so that the window leaves it at its natural width.
    TXT_SetWidgetAlign(pane_, TXT_HORIZ_CENTER);
    window_ = OpenWindow(pane_);
  }

  // The row of the table shown on a line of the view.
  std::string Line(int line) const { return Text(pane_->widget.x, pane_->widget.y + line, 6); }

  // The name of the row drawn selected (grey), or "" when no visible row is.
  std::string SelectedLine() const {
    for (int line = 0; line < kView; ++line) {
      if (Attr(pane_->widget.x, pane_->widget.y + line) >> 4 == TXT_COLOR_GREY) {
        return Line(line);
      }
    }
    return "";
  }

  // The row of the vertical bar's knob, from the view's top.
  int KnobLine() const {
    for (int line = 1; line < kView - 1; ++line) {
      if (Char(pane_->widget.x + pane_->w, pane_->widget.y + line) == 219) {
        return line;
      }
    }
    return -1;
  }

  txt_table_t* table_ = nullptr;
  std::vector<txt_widget_t*> rows_;
  txt_scrollpane_t* pane_ = nullptr;
  txt_window_t* window_ = nullptr;
};

TEST_F(ScrollPane, LongTableShowsTwelveRowsAndAVerticalBar) {
  OpenLongPane();
  EXPECT_EQ(pane_->widget.h, static_cast<unsigned>(kView));
  EXPECT_EQ(pane_->widget.w, table_->widget.w + 1) << "one column for the bar";
  EXPECT_EQ(Line(0), "Row 00");
  EXPECT_EQ(Line(11), "Row 11");
  EXPECT_NE(Line(12), "Row 12") << "the child is drawn through the view only";
  const int bar_x = pane_->widget.x + pane_->w;
  EXPECT_EQ(Char(bar_x, pane_->widget.y), 24);
  EXPECT_EQ(Char(bar_x, pane_->widget.y + kView - 1), 25);
  EXPECT_EQ(Attr(bar_x, pane_->widget.y), Attribute(TXT_COLOR_BLACK, TXT_COLOR_GREY));
  EXPECT_EQ(KnobLine(), 1);
  EXPECT_EQ(Char(bar_x, pane_->widget.y + 2), 177);
  // No horizontal bar: the row below the view is not a bar.
  EXPECT_NE(Char(pane_->widget.x, pane_->widget.y + kView), 27);
  EXPECT_EQ(SelectedLine(), "Row 00");
}

TEST_F(ScrollPane, SelectionMovedByArrowsIsKeptInView) {
  OpenLongPane();
  Keys(std::string(11, '\x04'));
  EXPECT_EQ(Line(0), "Row 00") << "Row 11 is still on the bottom line";
  EXPECT_EQ(SelectedLine(), "Row 11");

  Keys("\x04");
  EXPECT_EQ(Line(0), "Row 01") << "scrolled by exactly one row";
  EXPECT_EQ(Line(11), "Row 12");
  EXPECT_EQ(SelectedLine(), "Row 12");

  Keys(std::string(11, '\x02'));
  EXPECT_EQ(Line(0), "Row 01");
  EXPECT_EQ(SelectedLine(), "Row 01");
  Keys("\x02");
  EXPECT_EQ(Line(0), "Row 00") << "the row above the view comes onto the top line";
  EXPECT_EQ(SelectedLine(), "Row 00");
  EXPECT_TRUE(TXT_GetActiveWindow() == window_);
}

TEST_F(ScrollPane, PageKeysMoveTheSelectionByAViewLessOneRow) {
  OpenLongPane();
  struct Step {
    const char* key;
    const char* top;
    const char* selected;
  };
  static constexpr Step kSteps[] = {
      {"page down", "Row 00", "Row 11"},
      {"page down", "Row 11", "Row 22"},
      {"page up", "Row 11", "Row 11"},
      {"page up", "Row 00", "Row 00"},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(std::string(s.key) + " to " + s.selected);
    QueueKey(std::string(s.key) == "page down" ? KEY_PGDN : KEY_PGUP);
    RunPasses();
    EXPECT_EQ(Line(0), s.top);
    EXPECT_EQ(SelectedLine(), s.selected);
  }
}

// Below the last selectable row the table lets the keys go, and the pane scrolls itself: one
// row for Down, a whole view for Page Down, never past the largest offset.
TEST_F(ScrollPane, ThePaneScrollsItselfWhenTheTableCannotMove) {
  OpenLongPane(45);
  ASSERT_EQ(TXT_SelectWidget(table_, rows_[44]), 1);
  RunPasses();
  EXPECT_EQ(Line(0), "Row 00");

  Keys("\x04");  // brings Row 44 onto the bottom line (offset 33), then scrolls one row
  EXPECT_EQ(Line(0), "Row 34");
  EXPECT_EQ(SelectedLine(), "Row 44");

  QueueKey(KEY_PGDN);
  RunPasses();
  EXPECT_EQ(Line(0), "Row 46");

  QueueKey(KEY_PGDN);
  RunPasses();
  EXPECT_EQ(Line(0), "Row 50") << "stopped at the largest offset";
  EXPECT_EQ(Line(11), "Row 61");
  EXPECT_EQ(KnobLine(), kView - 2);
}

TEST_F(ScrollPane, WheelScrollsThreeRowsAndIsCorrectedAtLayout) {
  OpenLongPane();
  struct Step {
    const char* name;
    int button;  // the wheel: up or down
    int times;
    const char* top;
  };
  static constexpr Step kSteps[] = {
      {"down twice", kWheelDown, 2, "Row 06"},
      {"up past the top", kWheelUp, 5, "Row 00"},
      {"down past the bottom", kWheelDown, 20, "Row 50"},
      {"up once from the corrected bottom", kWheelUp, 1, "Row 47"},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    for (int i = 0; i < s.times; ++i) {
      Click(pane_->widget.x + 1, pane_->widget.y + 3, s.button);
    }
    EXPECT_EQ(Line(0), s.top);
    EXPECT_GE(pane_->y, 0);
    EXPECT_LE(pane_->y, kLargestOffset);
  }
  EXPECT_EQ(SelectedLine(), "") << "the wheel moves the view, not the selection";
}

TEST_F(ScrollPane, RowsReachingIntoTheViewAreDrawnThoseOutsideAreNot) {
  // Labels of two lines in a view of five rows: scrolled by one row, the first label shows
  // only its second line and the third label only its first.
  table_ = TXT_NewTable(1);
  for (int i = 0; i < 8; ++i) {
    TXT_AddWidget(table_, TXT_NewLabel("Top " + std::to_string(i) + "\nBot " + std::to_string(i)));
  }
  pane_ = TXT_NewScrollPane(0, 5, table_);
  window_ = OpenWindow(pane_);
  pane_->y = 1;
  RunPasses();
  ASSERT_EQ(pane_->y, 1);
  const std::vector<std::string> want = {"Bot 0", "Top 1", "Bot 1", "Top 2", "Bot 2"};
  for (int line = 0; line < 5; ++line) {
    EXPECT_EQ(Text(pane_->widget.x, pane_->widget.y + line, 5), want[line]) << line;
  }
  // Below the view, the window's frame or background, not a label.
  EXPECT_NE(Text(pane_->widget.x, pane_->widget.y + 5, 5), "Top 3");
  EXPECT_NE(Text(pane_->widget.x, pane_->widget.y - 1, 5), "Top 0");
}

TEST_F(ScrollPane, ClicksOnTheVerticalBar) {
  struct Case {
    const char* name;
    int start;  // offset before the click, set by the wheel
    int line;   // the clicked cell of the bar, from the view's top
    int button;
    int want;
  };
  // Track clicks: (range * (line - 1) + bar_max / 2) / bar_max, with range 50 and bar_max 9.
  static constexpr Case kCases[] = {
      {"down arrow", 0, kView - 1, kLeft, 1},
      {"up arrow", 6, 0, kLeft, 5},
      {"up arrow at the top, corrected", 0, 0, kLeft, 0},
      {"track top", 30, 1, kLeft, 0},
      {"track bottom", 0, kView - 2, kLeft, kLargestOffset},
      {"track middle", 0, 5, kLeft, 22},
      {"track second cell, rounded to the nearest", 0, 2, kLeft, 6},
      {"right button on the track", 0, 5, kRight, 22},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OpenLongPane();
    for (int i = 0; i < c.start / 3; ++i) {
      Click(pane_->widget.x, pane_->widget.y, TXT_MOUSE_CODE_WHEEL_DOWN);
    }
    ASSERT_EQ(Line(0), RowName(c.start));
    Click(pane_->widget.x + pane_->w, pane_->widget.y + c.line, c.button);
    EXPECT_EQ(Line(0), RowName(c.want));
    TXT_CloseWindow(window_);
    rows_.clear();
    ParkMouse();
  }
}

TEST_F(ScrollPane, PressesInTheViewReachTheChild) {
  OpenLongPane();
  int pressed = 0;
  TXT_SignalConnect(rows_[20], "pressed", CountCall, &pressed);
  for (int i = 0; i < 6; ++i) {
    Click(pane_->widget.x, pane_->widget.y, kWheelDown);  // to offset 18: Row 20 on line 2
  }
  ASSERT_EQ(Line(2), "Row 20");
  Click(pane_->widget.x + 2, pane_->widget.y + 2, TXT_MOUSE_CODE_LEFT);
  ParkMouse();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(SelectedLine(), "Row 20");
}

// Line i of a 30 x 8 label: every cell differs from its neighbours in both directions, so the
// first line of the view tells both offsets.
std::string WideLine(int i) {
  std::string line;
  for (int j = 0; j < 30; ++j) {
    line.push_back(static_cast<char>('A' + (3 * i + j) % 26));
  }
  return line;
}

// A child wider and taller than the view, which is not a table: both bars, the keys scroll
// the view one cell at a time, and the corner cell belongs to the horizontal bar.
TEST_F(ScrollPane, WideChildGetsBothBars) {
  std::string text;
  for (int i = 0; i < 8; ++i) {
    text += WideLine(i) + (i < 7 ? "\n" : "");
  }
  txt_scrollpane_t* pane = TXT_NewScrollPane(10, 5, TXT_NewLabel(text));
  TXT_SetWidgetAlign(pane, TXT_HORIZ_CENTER);
  OpenWindow(pane);
  const int x = pane->widget.x;
  const int y = pane->widget.y;
  EXPECT_EQ(pane->widget.w, 11u);
  EXPECT_EQ(pane->widget.h, 6u);
  EXPECT_EQ(TXT_SelectableWidget(pane), 1) << "a pane that can scroll takes the focus";
  EXPECT_EQ(Text(x, y, 10), WideLine(0).substr(0, 10));
  EXPECT_EQ(Char(x + 10, y), 24) << "the vertical bar, not the label's eleventh column";
  EXPECT_EQ(Char(x, y + 5), 27);
  EXPECT_EQ(Char(x + 9, y + 5), 26);
  EXPECT_EQ(Char(x + 1, y + 5), 219) << "the knob at the left end of the track";

  struct Step {
    const char* name;
    const char* keys;
    int dx, dy, button;  // a click on the pane when button is a mouse code, not 0
    int want_x, want_y;
  };
  // Horizontal track clicks: (range * (dx - 1) + bar_max / 2) / bar_max, range 20, bar_max 7.
  static constexpr Step kSteps[] = {
      {"right key", "\x03\x03", 0, 0, 0, 2, 0},
      {"left key", "\x01", 0, 0, 0, 1, 0},
      {"left key at the edge is passed on", "\x01\x01", 0, 0, 0, 0, 0},
      {"down key", "\x04", 0, 0, 0, 0, 1},
      {"right arrow of the bar", "", 9, 5, kLeft, 1, 1},
      {"end of the horizontal track", "", 8, 5, kLeft, 20, 1},
      {"left arrow of the bar", "", 0, 5, kRight, 19, 1},
      {"the corner cell, corrected at layout", "", 10, 5, kLeft, 20, 1},
      {"the wheel scrolls vertically, corrected at layout", "", 3, 2, kWheelDown, 20, 3},
      {"the vertical bar's up arrow", "", 10, 0, kLeft, 20, 2},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    Keys(s.keys);
    if (s.button != 0) {
      Click(x + s.dx, y + s.dy, s.button);
    }
    EXPECT_EQ(Text(x, y, 10), WideLine(s.want_y).substr(s.want_x, 10));
    EXPECT_EQ(Text(x, y + 4, 10), WideLine(s.want_y + 4).substr(s.want_x, 10));
  }
}

TEST_F(ScrollPane, ChildThatFitsShowsNoBars) {
  struct Case {
    const char* name;
    bool with_button;
    int selectable;
  };
  static constexpr Case kCases[] = {
      {"labels only", false, 0},
      {"with a button", true, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_table_t* table = TXT_NewTable(1);
    TXT_AddWidget(table, TXT_NewLabel("One"));
    TXT_AddWidget(table, c.with_button ? TXT_AsWidget(TXT_NewButton("Two"))
                                       : TXT_AsWidget(TXT_NewLabel("Two")));
    txt_scrollpane_t* pane = TXT_NewScrollPane(0, 0, table);
    TXT_SetWidgetAlign(pane, TXT_HORIZ_CENTER);
    txt_window_t* window = OpenWindow(pane, TXT_NewButton("Other"));
    EXPECT_EQ(pane->widget.w, 3u);
    EXPECT_EQ(pane->widget.h, 2u);
    EXPECT_EQ(TXT_SelectableWidget(pane), c.selectable);
    Keys("\x04\x04");
    EXPECT_EQ(pane->y, 0);
    EXPECT_EQ(Text(pane->widget.x, pane->widget.y, 3), "One");
    TXT_CloseWindow(window);
  }
}

}  // namespace
}  // namespace txt_test
