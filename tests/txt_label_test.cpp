// Labels: lines and size, aligned lines, colours and the background across the cell.
#include <gtest/gtest.h>

#include <string>

#include "widget_test_fixture.h"

namespace {

TEST(LabelSize, LinesAreSplitAtEveryNewline) {
  struct Case {
    const char* name;
    const char* text;
    unsigned want_w, want_h;
  };
  // The width is the length of the longest line and the height is the number of newlines plus one.
  // "ab\nabcdef\n\nabc" has three newlines, so it is 6 wide and 4 high, with the empty line
  // counted.
  static constexpr Case kCases[] = {
      {"two lines", "Exiting setup.\nSave settings?", 14, 2},
      {"empty text: one empty line", "", 0, 1},
      {"a trailing newline makes an empty last line", "x\n", 1, 2},
      {"the longest line sets the width", "ab\nabcdef\n\nabc", 6, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_label_t* label = TXT_NewLabel(c.text);
    TXT_CalcWidgetSize(label);
    EXPECT_EQ(label->widget.w, c.want_w);
    EXPECT_EQ(label->widget.h, c.want_h);
    // This label was never added to a window, so the test has to destroy it.
    TXT_DestroyWidget(label);
  }
}

class LabelTest : public WidgetTest {};

TEST_F(LabelTest, LinesAlignInsideTheTextBlock) {
  struct Case {
    const char* name;
    txt_horiz_align_t align;
    const char* want_first;
    const char* want_second;
  };
  // The block is as wide as its longest line, 6, which leaves 3 spare cells for "abc". Centring
  // puts 3 / 2 = 1 of them in front, rounded down, and right alignment puts all 3 there.
  static constexpr Case kCases[] = {
      {"left", TXT_HORIZ_LEFT, "abc   ", "abcdef"},
      {"centred: indent 1, then 0", TXT_HORIZ_CENTER, " abc  ", "abcdef"},
      {"right: indent 3, then 0", TXT_HORIZ_RIGHT, "   abc", "abcdef"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_window_t* window = TXT_NewWindow(nullptr);
    txt_label_t* label = TXT_NewLabel("abc\nabcdef");
    TXT_SetWidgetAlign(label, c.align);
    TXT_AddWidget(window, label);
    TXT_DrawDesktop();
    EXPECT_EQ(Text(label->widget.x, label->widget.y, 6), c.want_first);
    EXPECT_EQ(Text(label->widget.x, label->widget.y + 1, 6), c.want_second);
    // Closing the window in each round keeps the windows from piling up on the desktop.
    TXT_CloseWindow(window);
  }
}

TEST_F(LabelTest, AWidenedLabelFillsItsCellInItsColoursWhichApplyAtTheNextFrame) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  // The column is far wider than the text, 30 cells against 4, so most of each row is padding.
  TXT_SetColumnWidths(window, 30);
  txt_label_t* label = TXT_NewLabel("ab\nabcd");
  TXT_AddWidget(window, label);
  TXT_DrawDesktop();
  const int x = label->widget.x;
  const int y = label->widget.y;
  EXPECT_EQ(Attr(x, y), 0x1F);

  TXT_SetFGColor(label, TXT_COLOR_YELLOW);
  TXT_SetBGColor(label, TXT_COLOR_RED);
  EXPECT_EQ(Attr(x, y), 0x1F);  // nothing changes before the next frame
  TXT_DrawDesktop();
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    // Red 4 as background and yellow 14 as foreground give 0x4E.
    EXPECT_EQ(Attr(x, y + row), 0x4E);
    // Offset 29 is the last cell of the column and offset 30 the first one outside it, so the
    // colours must reach exactly that far.
    EXPECT_EQ(Attr(x + 29, y + row), 0x4E);  // the trailing spaces keep the background
    EXPECT_EQ(Char(x + 29, y + row), ' ');
    EXPECT_EQ(Attr(x + 30, y + row), 0x1B);  // the window's blank column
  }
  EXPECT_EQ(Text(x, y + 1, 6), "abcd  ");
}

TEST_F(LabelTest, SetLabelReplacesTheTextAndTheSize) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  txt_label_t* label = TXT_NewLabel("first text that is long");
  TXT_AddWidget(window, label);
  TXT_DrawDesktop();
  TXT_SetLabel(label, "one\ntwo\nthree");
  TXT_DrawDesktop();
  EXPECT_EQ(label->widget.h, 3u);
  EXPECT_EQ(Text(label->widget.x, label->widget.y + 2, 5), "three");
  // The window is laid out again for the new text: three label rows plus four rows of its own make
  // 7.
  EXPECT_EQ(window->window_h, 7u);
}

}  // namespace
