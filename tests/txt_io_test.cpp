// Cursor output: characters, colour tags, wrapping and scrolling, colours and clearing.
#include <gtest/gtest.h>

#include <string>

#include "support/scripted_screen.h"
#include "txt_io.h"

namespace {

using txt_test::ScriptedScreen;

// Each test begins from grey on black with the cursor at the top left, so a cell written before
// any colour change has the attribute 0x07.
class CursorOutput : public ScriptedScreen {
 protected:
  void SetUp() override {
    ScriptedScreen::SetUp();
    TXT_FGColor(TXT_COLOR_GREY);
    TXT_BGColor(TXT_COLOR_BLACK, 0);
    TXT_GotoXY(0, 0);
  }

  // The -1 start values lie off the screen, so a position that was never filled in cannot pass for
  // a real one.
  static std::pair<int, int> Cursor() {
    int x = -1;
    int y = -1;
    TXT_GetXY(&x, &y);
    return {x, y};
  }
};

TEST_F(CursorOutput, PutCharWritesWithTheCurrentColoursAndAdvances) {
  TXT_GotoXY(10, 4);
  TXT_FGColor(TXT_COLOR_YELLOW);
  TXT_BGColor(TXT_COLOR_BLUE, 0);
  TXT_PutChar('H');
  TXT_PutChar(-55);  // a signed char of 201
  // Only the low byte reaches the screen: 0x141 becomes 0x41, an 'A', just as -55 becomes 0xC9.
  TXT_PutChar(0x141);
  EXPECT_EQ(Text(10, 4, 3), "H\xC9\x41");
  // The attribute holds the background in the high four bits and the foreground in the low four:
  // blue 1 and yellow 14 give 0x1E.
  EXPECT_EQ(Attr(10, 4), 0x1E);
  EXPECT_EQ(Attr(12, 4), 0x1E);
  EXPECT_EQ(Cursor(), std::make_pair(13, 4));
}

TEST_F(CursorOutput, BackspaceMovesLeftWithoutErasing) {
  TXT_GotoXY(5, 2);
  TXT_PutChar('a');
  TXT_PutChar('\b');
  EXPECT_EQ(Cursor(), std::make_pair(5, 2));
  EXPECT_EQ(Char(5, 2), 'a');
  // At column 0 a backspace has nowhere to go. It must not step back to the end of row 1, and the
  // cell under the cursor keeps its character and attribute.
  TXT_GotoXY(0, 2);
  SetCell(0, 2, 'z', 0x4F);
  TXT_PutChar('\b');
  EXPECT_EQ(Cursor(), std::make_pair(0, 2));
  EXPECT_EQ(Char(0, 2), 'z');
  EXPECT_EQ(Attr(0, 2), 0x4F);
}

TEST_F(CursorOutput, NewlineAndTheLastColumnWrapToTheNextRow) {
  TXT_GotoXY(30, 3);
  TXT_PutChar('\n');
  EXPECT_EQ(Cursor(), std::make_pair(0, 4));
  TXT_GotoXY(79, 4);
  TXT_PutChar('e');
  EXPECT_EQ(Char(79, 4), 'e');
  EXPECT_EQ(Cursor(), std::make_pair(0, 5));
}

TEST_F(CursorOutput, WrappingOnTheLastRowScrollsTheWholeScreen) {
  // Each row gets its own letter, 'A' for row 0 to 'Y' for row 24, so the letter found after the
  // scroll tells which row a line came from.
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      SetCell(x, y, 'A' + y, 0x10 + (y % 16));
    }
  }
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  TXT_BGColor(TXT_COLOR_RED, 0);
  TXT_GotoXY(79, 24);
  TXT_PutChar('!');
  EXPECT_EQ(Cursor(), std::make_pair(0, 24));
  EXPECT_EQ(Row(0), std::string(80, 'B'));  // row 0 is lost
  // Old row 23, the 'X' row, has moved up whole. The next row down is old row 24 with the '!' in
  // its last column, which shows that the character is stored before the scroll.
  EXPECT_EQ(Row(22), std::string(79, 'X') + "X");
  EXPECT_EQ(Row(23), std::string(79, 'Y') + "!");
  EXPECT_EQ(Attr(79, 23), 0x4F);
  // Attributes travel with their characters: old row 24 had 0x10 + 8 = 0x18. The row that appears
  // at the bottom takes the current colours instead, bright white on red, 0x4F.
  EXPECT_EQ(Attr(0, 23), 0x10 + 24 % 16);
  EXPECT_EQ(Row(24), std::string(80, ' '));
  for (int x = 0; x < TXT_SCREEN_W; ++x) {
    ASSERT_EQ(Attr(x, 24), 0x4F) << x;
  }
  // A newline on the last row scrolls as well, from any column, so the blank bottom row moves up
  // to row 23.
  TXT_GotoXY(3, 24);
  TXT_PutChar('\n');
  EXPECT_EQ(Row(23), std::string(80, ' '));
  EXPECT_EQ(Cursor(), std::make_pair(0, 24));
}

TEST_F(CursorOutput, ColourTags) {
  struct Case {
    const char* name;
    const char* text;
    std::string chars;     // what lands from column 0 of row 2
    std::string colours;   // the foreground of each, as hex digits
    int end_x, end_y;      // the cursor afterwards
    int fg_after;
  };
  // A tag saves the colour it replaces and "</>" puts it back without using it up. In
  // "<red>X<blue>Y</>Z" the blue tag overwrites the saved grey with red, so Z is red, 4. The saved
  // colour starts as black in each call: "</>X" gives 0 although the case before it left red
  // saved. Text that is read to its end is followed by a newline, so the cursor ends at (0, 3); a
  // bad tag stops the output at once and leaves the cursor on row 2.
  const Case kCases[] = {
      {"doubled < puts one", "a<<b", "a<b", "777", 0, 3, 7},
      {"a tag and back", "<red>X</>Y", "XY", "47", 0, 3, 7},
      {"one saved colour, not a stack", "<red>X<blue>Y</>Z", "XYZ", "414", 0, 3, 4},
      {"back before any tag is black", "</>X", "X", "0", 0, 3, 0},
      {"back twice stays", "<yellow>a</>b</>c", "abc", "e77", 0, 3, 7},
      {"every name", "<brightwhite>w<darkgrey>d<brightmagenta>m", "wdm", "f8d", 0, 3, 13},
      {"unknown name ends the output", "ab<pink>cd", "ab", "77", 2, 2, 7},
      {"colour kept at the stop", "<green>ab<Red>cd", "ab", "22", 2, 2, 2},
      {"unterminated tag ends the output", "ab<red", "ab", "77", 2, 2, 7},
      {"empty tag ends the output", "x<>y", "x", "7", 1, 2, 7},
      {"a lone > is a character", "a>b", "a>b", "777", 0, 3, 7},
      {"empty string puts a newline", "", "", "", 0, 3, 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillScreen('.', 0x00);
    TXT_FGColor(TXT_COLOR_GREY);
    TXT_GotoXY(0, 2);
    TXT_Puts(c.text);
    // One cell more than the expected text is compared. It must still hold the '.' of the fill, so
    // output that runs on past a bad tag is caught.
    EXPECT_EQ(Text(0, 2, static_cast<int>(c.chars.size()) + 1), c.chars + ".");
    for (size_t i = 0; i < c.colours.size(); ++i) {
      // The background is black, so the whole attribute equals the foreground digit.
      EXPECT_EQ(Attr(static_cast<int>(i), 2), std::stoi(c.colours.substr(i, 1), nullptr, 16))
          << "column " << i;
    }
    EXPECT_EQ(Cursor(), std::make_pair(c.end_x, c.end_y));
    // Writing one more character reveals the foreground left behind by the call. It comes after
    // the cursor check because it moves the cursor.
    TXT_PutChar('#');
    EXPECT_EQ(Attr(c.end_x, c.end_y) & 0x0F, c.fg_after);
  }
}

TEST_F(CursorOutput, BackgroundColourAndBlinking) {
  struct Case { const char* name; int bg, blink; txt_color_t fg; int attr; };
  // Blinking is the top bit of the attribute, 0x80. A background of 9 is 8 + 1, and shifted up
  // four bits its 8 lands on that same bit: 0x90 + 14 = 0x9E, the same as blue with blinking on.
  static constexpr Case kCases[] = {
      {"blinking blue", TXT_COLOR_BLUE, 1, TXT_COLOR_YELLOW, 0x9E},
      {"9 means blinking blue too", 9, 0, TXT_COLOR_YELLOW, 0x9E},
      {"plain grey", TXT_COLOR_GREY, 0, TXT_COLOR_BLACK, 0x70},
      {"blinking black", TXT_COLOR_BLACK, 1, TXT_COLOR_BRIGHT_WHITE, 0x8F},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TXT_BGColor(c.bg, c.blink);
    TXT_FGColor(c.fg);
    TXT_GotoXY(0, 1);
    TXT_PutChar('x');
    EXPECT_EQ(Attr(0, 1), c.attr);
  }
}

TEST_F(CursorOutput, ClearScreenFillsWithSpacesInTheCurrentColours) {
  // The fill differs from the current colours, so an attribute left untouched by the clearing
  // would show up as 0x9E instead of 0x07.
  FillScreen('q', 0x9E);
  TXT_GotoXY(40, 12);
  TXT_ClearScreen();
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    ASSERT_EQ(Row(y), std::string(80, ' '));
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      ASSERT_EQ(Attr(x, y), 0x07);
    }
  }
  EXPECT_EQ(Cursor(), std::make_pair(0, 0));
}

TEST_F(CursorOutput, ACursorOffTheScreenWritesNothing) {
  FillScreen('.', 0x07);
  struct Case { int x, y; };
  // Some of these would land on a real cell if only the combined offset were checked: (-200, 3)
  // gives 3 * 80 - 200 = 40, and (80, 2) gives 240, the start of row 3. Each coordinate has to be
  // checked by itself.
  static constexpr Case kCases[] = {{-1, 0}, {-200, 3}, {80, 2}, {5, -1}, {5, 25}, {0, 1000}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    TXT_GotoXY(c.x, c.y);
    TXT_PutChar('#');
  }
  // The whole screen is searched, because a stray write could land far from the position asked
  // for.
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    EXPECT_EQ(Row(y).find('#'), std::string::npos) << y;
  }
}

}  // namespace
