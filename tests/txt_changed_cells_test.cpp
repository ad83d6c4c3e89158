// The comparison of two frames of cells: which cells look different, and as which rectangles
// the refresh hands them on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_changed_cells.h"

namespace {

std::string Describe(const std::vector<txt_cell_rect_t>& rects) {
  std::string s;
  for (const txt_cell_rect_t& r : rects) {
    s += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) +
         "," + std::to_string(r.h) + "} ";
  }
  return s;
}

TEST(ShownCell, BlinkIsResolvedForThePhase) {
  struct Case { const char* name; unsigned char ch, attr; bool visible; uint16_t want; };
  static constexpr Case kCases[] = {
      {"steady cell as it is", 'A', 0x1E, false, 'A' | 0x1E << 8},
      {"steady cell in either phase", 'A', 0x1E, true, 'A' | 0x1E << 8},
      {"blinking cell shown without its blink bit", 'A', 0x9E, true, 'A' | 0x1E << 8},
      {"hidden: only the background, any character", 'A', 0x9E, false, 0x91 << 8},
      {"hidden: the background is bits 4-6", 'z', 0xC7, false, 0xC4 << 8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TXT_ShownCell(c.ch, c.attr, c.visible), c.want);
  }
}

TEST(ShownCell, HiddenCellsCompareEqualOnlyWhenTheirPixelsAre) {
  // Same background, other characters and foregrounds: the same pixels.
  EXPECT_EQ(TXT_ShownCell('A', 0x9E, false), TXT_ShownCell(' ', 0x92, false));
  // Other backgrounds differ.
  EXPECT_NE(TXT_ShownCell('A', 0x9E, false), TXT_ShownCell('A', 0xAE, false));
  // A hidden cell is not taken for a steady cell of any character.
  for (int ch = 0; ch < 256; ++ch) {
    for (int attr = 0; attr < 0x80; ++attr) {
      ASSERT_NE(TXT_ShownCell('A', 0x9E, false),
                TXT_ShownCell(static_cast<unsigned char>(ch), static_cast<unsigned char>(attr),
                              false));
    }
  }
}

// A frame of 6 x 4 cells from a picture: '.' is one cell, any other letter another.
std::vector<uint16_t> Frame(const char* rows) {
  std::vector<uint16_t> cells;
  for (const char* p = rows; *p != '\0'; ++p) {
    if (*p != '|') {
      cells.push_back(static_cast<uint16_t>(*p));
    }
  }
  return cells;
}

TEST(ChangedCellRects, CoverExactlyTheCellsThatDiffer) {
  struct Case {
    const char* name;
    const char* after;
    std::vector<txt_cell_rect_t> want;
  };
  const char* kBefore = "......|......|......|......";
  const Case kCases[] = {
      {"nothing differs", "......|......|......|......", {}},
      {"one cell", "......|..x...|......|......", {{2, 1, 1, 1}}},
      {"first and last cells", "x.....|......|......|.....x", {{0, 0, 1, 1}, {5, 3, 1, 1}}},
      {"two runs in a row", "xx..x.|......|......|......", {{0, 0, 2, 1}, {4, 0, 1, 1}}},
      {"a run to the end of the row", "...xxx|......|......|......", {{3, 0, 3, 1}}},
      {"a column of runs joins", "......|.xx...|.xx...|.xx...", {{1, 1, 2, 3}}},
      {"runs of other widths stay apart", "......|.xx...|.xxx..|......",
       {{1, 1, 2, 1}, {1, 2, 3, 1}}},
      {"a gap row ends a rectangle", ".x....|......|.x....|......",
       {{1, 0, 1, 1}, {1, 2, 1, 1}}},
      {"two columns side by side", "x...x.|x...x.|x.....|......",
       {{0, 0, 1, 3}, {4, 0, 1, 2}}},
      {"everything", "xxxxxx|xxxxxx|xxxxxx|xxxxxx", {{0, 0, 6, 4}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<txt_cell_rect_t> got = {{9, 9, 9, 9}};  // an earlier answer is replaced
    TXT_ChangedCellRects(Frame(kBefore), Frame(c.after), 6, &got);
    EXPECT_TRUE(got == c.want) << Describe(got);
  }
}

}  // namespace
