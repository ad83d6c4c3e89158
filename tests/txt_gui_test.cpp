// Drawing primitives: frames and their shadows, separators, the clipped string writer, the clip
// stack and the scroll bars, checked on the cells they leave.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/scripted_screen.h"
#include "txt_gui.h"
#include "txt_io.h"

namespace {

using txt_test::ScriptedScreen;

// Attribute bytes as Attr() returns them: the background colour sits in the high four bits and the
// foreground in the low four, so 0x1B is colour 11 on colour 1.
constexpr int kFrame = 0x1B;     // bright cyan on blue
constexpr int kTitle = 0x71;     // blue on grey
constexpr int kScroll = 0x70;    // black on grey
constexpr int kShadow = 0x08;    // dark grey on black

// Each test starts from a screen full of '.' in attribute 0x07. A blank written by a primitive can
// therefore be told from a cell it never touched, and most expected strings rely on those dots.
// The fill comes after the base SetUp so that it is the last write before the test body.
class Drawing : public ScriptedScreen {
 protected:
  void SetUp() override {
    ScriptedScreen::SetUp();
    FillScreen('.', 0x07);
  }
};

// n must not be negative: the cast would turn -1 into an enormous length and the string
// constructor would throw.
std::string Repeat(int n, char c) {
  return std::string(static_cast<size_t>(n), c);
}

TEST_F(Drawing, UntitledFrameWithItsShadow) {
  TXT_DrawWindowFrame(nullptr, 5, 3, 10, 5);
  EXPECT_EQ(Text(5, 3, 10), "\xDA" + Repeat(8, '\xC4') + "\xBF");
  for (int y = 4; y <= 6; ++y) {
    EXPECT_EQ(Text(5, y, 10), "\xB3" + Repeat(8, ' ') + "\xB3") << y;
  }
  EXPECT_EQ(Text(5, 7, 10), "\xC0" + Repeat(8, '\xC4') + "\xD9");
  // Scanning the whole screen, not just the frame, also catches stray writes far from it.
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      const bool frame = x >= 5 && x <= 14 && y >= 3 && y <= 7;
      // The shadow lies two columns right of the frame and one row below it. For x = 5, y = 3, w =
      // 10, h = 5 the bottom strip is row 3 + 5 = 8, columns 5 + 2 = 7 to 16, and the side strip
      // is columns 15 and 16 from row 4 down to row 8.
      const bool shadow = (y == 8 && x >= 7 && x <= 16) || (x >= 15 && x <= 16 && y >= 4 && y <= 8);
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      ASSERT_EQ(Attr(x, y), frame ? kFrame : shadow ? kShadow : 0x07);
      if (shadow) {
        ASSERT_EQ(Char(x, y), '.');  // the shadow keeps what it darkens
      }
    }
  }
}

TEST_F(Drawing, TitledFrameHasATitleBarAndASeparator) {
  // Six rows from row 5: top border, title bar on 6, separator on 7, body on 8 and 9, bottom
  // border on 10.
  TXT_DrawWindowFrame("Sound", 20, 5, 20, 6);
  EXPECT_EQ(Text(20, 5, 20), "\xDA" + Repeat(18, '\xC4') + "\xBF");
  // The title starts at x + (w - len) / 2 = 27.
  EXPECT_EQ(Text(20, 6, 20), "\xB3" + Repeat(6, ' ') + "Sound" + Repeat(7, ' ') + "\xB3");
  EXPECT_EQ(Attr(20, 6), kFrame);
  // Only the 18 inner columns take the title colours; the side borders at 20 and 39 keep the
  // frame's.
  for (int x = 21; x <= 38; ++x) {
    ASSERT_EQ(Attr(x, 6), kTitle) << x;
  }
  EXPECT_EQ(Attr(39, 6), kFrame);
  EXPECT_EQ(Text(20, 7, 20), "\xC3" + Repeat(18, '\xC4') + "\xB4");
  EXPECT_EQ(Text(20, 8, 20), "\xB3" + Repeat(18, ' ') + "\xB3");
  EXPECT_EQ(Text(20, 10, 20), "\xC0" + Repeat(18, '\xC4') + "\xD9");
}

// With h = 3 the row y + 2 = 4 is both the separator's and the bottom border's. The separator
// wins, so the row ends in tees instead of corners.
TEST_F(Drawing, TitledFrameOfThreeRowsEndsInTheSeparator) {
  TXT_DrawWindowFrame("T", 2, 2, 6, 3);
  EXPECT_EQ(Text(2, 4, 6), "\xC3" + Repeat(4, '\xC4') + "\xB4");
}

TEST_F(Drawing, LongTitleOverwritesTheSideBorders) {
  TXT_DrawWindowFrame("ABCDEFGH", 10, 2, 6, 4);
  // Starts at 10 + (6 - 8) / 2 = 9, left of the frame, and runs past its right side.
  EXPECT_EQ(Text(9, 3, 8), "ABCDEFGH");
  EXPECT_EQ(Attr(9, 3), kTitle);
}

// The offset must be floored even when the title is wider than the frame. Integer division in C++
// truncates towards zero, so a plain (10 - 11) / 2 would give 0 and column 20 where 19 is wanted.
TEST_F(Drawing, TitlePositionRoundsDown) {
  struct Case { const char* title; int w, start; };
  static constexpr Case kCases[] = {
      {"ABC", 10, 23},            // 20 + 7 / 2
      {"ABCDEFGHIJ", 10, 20},     // 20 + 0 / 2
      {"ABCDEFGHIJK", 10, 19},    // 20 + floor(-1 / 2)
      {"ABCDEFGHIJKLM", 10, 18},  // 20 + floor(-3 / 2)
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    // A title wider than its frame writes outside it, so each case needs a fresh background.
    FillScreen('.', 0x07);
    TXT_DrawWindowFrame(c.title, 20, 4, c.w, 5);
    const int len = static_cast<int>(std::strlen(c.title));
    EXPECT_EQ(Text(c.start, 5, len), c.title);
    EXPECT_NE(Text(c.start - 1, 5, len), c.title);
  }
}

TEST_F(Drawing, SeparatorKeepsTextOnTheRow) {
  TXT_DrawWindowFrame(nullptr, 0, 2, 12, 4);
  TXT_GotoXY(3, 3);
  TXT_DrawString("word");
  // A foreground the separator does not use, so the kFrame checks below prove that it sets its own
  // colours.
  TXT_FGColor(TXT_COLOR_RED);
  TXT_DrawSeparator(0, 3, 12);
  EXPECT_EQ(Text(0, 3, 12), "\xC3\xC4\xC4word\xC4\xC4\xC4\xC4\xB4");
  EXPECT_EQ(Attr(0, 3), kFrame);
  // The separator leaves its colours set even when it draws nothing.
  TXT_FGColor(TXT_COLOR_RED);
  // Row 0 lies outside the base clip area, which is why nothing is drawn here. The character put
  // at (50, 10) then reveals the colours left behind.
  TXT_DrawSeparator(0, 0, 12);
  TXT_GotoXY(50, 10);
  TXT_PutChar('c');
  EXPECT_EQ(Attr(50, 10), kFrame);
  EXPECT_EQ(Row(0), Repeat(80, '.'));
}

// A width of zero or less must leave even the frame's side borders on that row as they were.
TEST_F(Drawing, SeparatorOfNoWidthDrawsNothing) {
  TXT_DrawWindowFrame(nullptr, 0, 2, 12, 4);
  const std::string before = Row(3);
  TXT_DrawSeparator(0, 3, 0);
  TXT_DrawSeparator(0, 3, -4);
  EXPECT_EQ(Row(3), before);
}

// Clip rectangles include their first column and row and exclude their last: with clip_x2 = 6,
// text from column 4 keeps only columns 4 and 5. Control characters take up a cell without drawing
// or moving the cursor specially, so "a\bb\nc" spans columns 1 to 5 with gaps at 2 and 4.
TEST_F(Drawing, DrawStringIsClippedAndNeverWraps) {
  struct Case {
    const char* name;
    int clip_x1, clip_x2, clip_y1, clip_y2;
    int x, y;
    const char* s;
    std::string row;  // columns 0-9 of row y afterwards
  };
  const Case kCases[] = {
      {"inside", 0, 80, 0, 25, 2, 5, "abc", "..abc....."},
      {"left part clipped", 3, 80, 0, 25, 1, 5, "abcdef", "...cdef..."},
      {"right part clipped", 0, 6, 0, 25, 4, 5, "abcdef", "....ab...."},
      {"row outside", 0, 80, 6, 25, 2, 5, "abc", ".........."},
      {"empty clip", 5, 5, 0, 25, 2, 5, "abcdef", ".........."},
      {"backspace and newline leave their cells", 0, 80, 0, 25, 1, 5, "a\bb\nc", ".a.b.c...."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillScreen('.', 0x07);
    TXT_PushClipArea(c.clip_x1, c.clip_x2, c.clip_y1, c.clip_y2);
    TXT_GotoXY(c.x, c.y);
    TXT_DrawString(c.s);
    // Popped before the next case, whose rectangle would otherwise be cut down to this one.
    TXT_PopClipArea();
    EXPECT_EQ(Text(0, c.y, 10), c.row);
    EXPECT_EQ(Row(c.y + 1), Repeat(80, '.'));
    int x = -1;
    int y = -1;
    TXT_GetXY(&x, &y);
    // The cursor moves by the full length of the string, whether or not its characters were
    // visible.
    EXPECT_EQ(x, c.x + static_cast<int>(std::strlen(c.s)));
    EXPECT_EQ(y, c.y);
  }
  // Running off the right edge stops there instead of wrapping to the next row.
  TXT_GotoXY(76, 10);
  TXT_DrawString("abcdefgh");
  EXPECT_EQ(Text(76, 10, 4), "abcd");
  EXPECT_EQ(Text(0, 11, 4), "....");
}

TEST_F(Drawing, BaseClipAreaSparesTheTopAndBottomRows) {
  for (int y : {0, 24}) {
    SCOPED_TRACE(y);
    TXT_GotoXY(0, y);
    TXT_DrawString("hidden");
    EXPECT_EQ(Row(y), Repeat(80, '.'));
    int x = -1;
    int cy = -1;
    TXT_GetXY(&x, &cy);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(cy, y);
  }
  // A frame over the whole screen loses its top and bottom borders to the base clip area, while
  // its sides show from row 1 to row 23.
  TXT_DrawWindowFrame("Whole", 0, 0, 80, 25);
  EXPECT_EQ(Row(0), Repeat(80, '.'));
  EXPECT_EQ(Row(24), Repeat(80, '.'));
  EXPECT_EQ(Char(0, 1), 0xB3);
  EXPECT_EQ(Char(0, 23), 0xB3);
  // Re-creating the base rectangle while it exists changes nothing.
  TXT_InitClipArea();
  TXT_GotoXY(0, 0);
  TXT_DrawString("still hidden");
  EXPECT_EQ(Row(0), Repeat(80, '.'));
}

// A pushed rectangle is intersected with the current one, so two disjoint rectangles leave nothing
// visible. Each pop brings back the rectangle before it.
TEST_F(Drawing, ARectangleWhollyOutsideHidesEveryPrimitiveUntilPopped) {
  TXT_PushClipArea(10, 20, 5, 10);
  TXT_PushClipArea(30, 40, 5, 10);  // no overlap with the current one
  TXT_GotoXY(32, 6);
  TXT_DrawString("text");
  TXT_DrawWindowFrame("Hidden", 30, 5, 8, 4);
  TXT_DrawSeparator(30, 7, 8);
  TXT_DrawShadow(30, 5, 8, 4);
  TXT_DrawHorizScrollbar(31, 20, 6, 1, 3);  // row 20 is not visible: nothing
  TXT_DrawVertScrollbar(50, 6, 3, 1, 3);    // column 50 is not visible: nothing
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    ASSERT_EQ(Row(y), Repeat(80, '.')) << y;
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      ASSERT_EQ(Attr(x, y), 0x07);
    }
  }
  TXT_PopClipArea();
  TXT_GotoXY(10, 6);
  TXT_DrawString("0123456789abc");
  // Columns 10 to 19 are visible again, which takes the ten digits and cuts off "abc".
  EXPECT_EQ(Text(9, 6, 13), ".0123456789..");
  TXT_PopClipArea();
  TXT_GotoXY(10, 6);
  TXT_DrawString("0123456789abc");
  EXPECT_EQ(Text(9, 6, 14), ".0123456789abc");
  // Popping the base rectangle changes nothing: it still spares row 0.
  TXT_PopClipArea();
  // Both pushed rectangles are already gone here, so these pops are surplus and must leave the
  // base rectangle in force.
  TXT_PopClipArea();
  TXT_GotoXY(0, 0);
  TXT_DrawString("x");
  EXPECT_EQ(Char(0, 0), '.');
  TXT_GotoXY(0, 1);
  TXT_DrawString("x");
  EXPECT_EQ(Char(0, 1), 'x');
}

// The frame covers columns 4 to 13, but only those up to 7 are visible. Its shadow is clipped in
// the same way.
TEST_F(Drawing, ClippedFrameDrawsOnlyItsVisiblePart) {
  TXT_PushClipArea(0, 8, 1, 24);
  TXT_DrawWindowFrame(nullptr, 4, 2, 10, 4);
  TXT_PopClipArea();
  EXPECT_EQ(Text(3, 2, 7), ".\xDA\xC4\xC4\xC4..");
  EXPECT_EQ(Text(3, 3, 7), ".\xB3   ..");
  EXPECT_EQ(Attr(8, 3), 0x07);
  EXPECT_EQ(Attr(6, 6), kShadow);   // shadow row, visible part
  EXPECT_EQ(Attr(8, 6), 0x07);      // shadow row, clipped part
  EXPECT_EQ(Attr(14, 3), 0x07);     // right shadow is clipped away
}

// The bar has arrows at columns 20 and 29 and a track of 8 cells between them. The expected knob
// is 21 + cursor * 7 / (range - 1), rounded down: cursor 1 of range 3 gives 21 + 3 = 24. Cursors
// past the end stay on column 28, and a range of 0 or 1 puts the knob on column 21.
TEST_F(Drawing, HorizontalScrollbarKnob) {
  struct Case { const char* name; int cursor, range, knob; };
  static constexpr Case kCases[] = {
      {"3 of 8", 3, 8, 24},       {"first", 0, 8, 21},       {"last", 7, 8, 28},
      {"past the end", 8, 8, 28}, {"far past the end", 100, 8, 28},
      {"range 1", 0, 1, 21},      {"range 0", 5, 0, 21},      {"half", 1, 3, 24},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillScreen('.', 0x07);
    TXT_DrawHorizScrollbar(20, 10, 10, c.cursor, c.range);
    std::string want = "\x1B" + Repeat(8, '\xB1') + "\x1A";
    want[static_cast<size_t>(c.knob - 20)] = '\xDB';
    // One extra column on each side shows that the bar stays within its width.
    EXPECT_EQ(Text(19, 10, 12), "." + want + ".");
    for (int x = 20; x < 30; ++x) {
      ASSERT_EQ(Attr(x, 10), kScroll) << x;
    }
  }
}

// The same rule turned upright: arrows on rows 2 and 11, track on rows 3 to 10, so cursor 3 of
// range 8 lands on row 3 + 3 = 6.
TEST_F(Drawing, VerticalScrollbarKnob) {
  struct Case { const char* name; int cursor, range, knob; };
  static constexpr Case kCases[] = {
      {"3 of 8", 3, 8, 6}, {"first", 0, 8, 3}, {"last", 7, 8, 10}, {"past the end", 8, 8, 10},
      {"range 1", 0, 1, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillScreen('.', 0x07);
    TXT_DrawVertScrollbar(40, 2, 10, c.cursor, c.range);
    EXPECT_EQ(Char(40, 1), '.');
    EXPECT_EQ(Char(40, 2), 24);
    for (int y = 3; y <= 10; ++y) {
      ASSERT_EQ(Char(40, y), y == c.knob ? 219 : 177) << y;
      ASSERT_EQ(Attr(40, y), kScroll) << y;
    }
    EXPECT_EQ(Char(40, 11), 25);
    EXPECT_EQ(Char(40, 12), '.');
  }
}

// Clipping along the bar's length hides track cells and the knob, but both arrows are still drawn.
// This holds while the bar's own row or column is visible; otherwise the whole bar is left out.
// With cursor 0 the knob falls on the first track cell, which is clipped in both bars, so only
// shaded cells remain.
TEST_F(Drawing, ScrollbarEndsIgnoreTheClipButTheTrackDoesNot) {
  TXT_PushClipArea(22, 27, 1, 24);
  TXT_DrawHorizScrollbar(20, 10, 10, 0, 8);
  TXT_PopClipArea();
  EXPECT_EQ(Text(20, 10, 10), "\x1B.\xB1\xB1\xB1\xB1\xB1..\x1A");

  TXT_PushClipArea(0, 80, 5, 8);
  TXT_DrawVertScrollbar(60, 2, 10, 0, 8);
  TXT_PopClipArea();
  std::string column;
  // Text() reads along a row, so the column is gathered cell by cell.
  for (int y = 2; y < 12; ++y) {
    column.push_back(static_cast<char>(Char(60, y)));
  }
  EXPECT_EQ(column, "\x18..\xB1\xB1\xB1...\x19");
}

}  // namespace
