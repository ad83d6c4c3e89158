// The display dialog's decisions over plain lists of modes, as a unit of the settings: which
// depths are offered and chosen, which full-screen modes the game uses, the nearest mode, and the
// shape of the dialog's window.

#include "display_modes.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

using Modes = std::vector<screen_mode_t>;

// Joins the labels into one string, so two lists compare with a plain EXPECT_EQ and a failure
// prints readable sizes. {320, 200} and {640, 480} give "320x200 640x480 ", with a space after the
// last one too; an empty list gives "".
std::string Describe(std::span<const screen_mode_t> modes) {
  std::string s;
  for (const screen_mode_t& m : modes) s += ModeLabel(m) + " ";
  return s;
}

// A video system that answers per depth from a table; depths not in it have no modes.
ModeListQuery Answers(std::map<int, mode_list_t> answers) {
  // The table is captured by value, so the query can still be called after the map it was built
  // from is gone.
  return [answers](int bpp) {
    auto it = answers.find(bpp);
    return it != answers.end() ? it->second : mode_list_t{};
  };
}

// Follows each pointer to its description and keeps the order, so a wrong order fails a comparison
// just as a wrong entry does.
std::string Descriptions(const std::vector<const pixel_depth_t*>& depths) {
  std::string s;
  for (const pixel_depth_t* d : depths) s += std::string(d->description) + " ";
  return s;
}

TEST(DisplayModes, GoodFullscreenMode) {
  struct Case { screen_mode_t mode; int aspect; int want; };
  // 320x200 and 640x400 pass either way, and 320x240 only without correction. 639x480 and 1024x479
  // each miss 640x480 by one pixel in one dimension, so both dimensions have to reach the limit.
  // 720x400 is wide enough but too low.
  static constexpr Case kCases[] = {
      {{320, 200}, 1, 1}, {{320, 200}, 0, 1}, {{640, 400}, 1, 1}, {{640, 400}, 0, 1},
      {{320, 240}, 1, 0}, {{320, 240}, 0, 1}, {{800, 480}, 1, 1}, {{640, 480}, 1, 1},
      {{720, 400}, 1, 0}, {{512, 384}, 0, 0}, {{639, 480}, 0, 0}, {{1024, 479}, 0, 0},
      {{1024, 768}, 1, 1}, {{0, 0}, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(ModeLabel(c.mode) + (c.aspect ? " corrected" : " uncorrected"));
    EXPECT_EQ(GoodFullscreenMode(c.mode, c.aspect), c.want);
  }
}

TEST(DisplayModes, ShownModesFilterOnlyInFullScreen) {
  const Modes list = {{320, 200}, {320, 240}, {512, 384}, {640, 400}, {640, 480}, {720, 400}, {800, 480}};
  // The result holds indexes into the list, not modes: 0, 3, 4 and 6 stand for 320x200, 640x400,
  // 640x480 and 800x480. Without correction, index 1, 320x240, joins them.
  EXPECT_EQ(ShownModes(list, 1, 1), (std::vector<int>{0, 3, 4, 6}));
  EXPECT_EQ(ShownModes(list, 1, 0), (std::vector<int>{0, 1, 3, 4, 6}));
  // In a window even 512x384 and 720x400 stay, which full screen refuses.
  EXPECT_EQ(ShownModes(list, 0, 1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ShownModes(Modes{}, 1, 1), std::vector<int>{});
}

TEST(DisplayModes, FindBestMode) {
  const Modes scaled(std::begin(screen_modes_scaled), std::end(screen_modes_scaled));
  const Modes unscaled(std::begin(screen_modes_unscaled), std::end(screen_modes_unscaled));
  // Each of these is 20 pixels away from 320x200 in one dimension and equal in the other, so the
  // order of the list alone decides.
  const Modes tie = {{300, 200}, {340, 200}, {320, 180}};
  // 320 - INT_MIN does not fit in an int, so the extreme cases below need distances worked out in
  // a wider type. Both modes are about equally far away; the small remaining difference picks
  // index 0 one way and index 1 the other.
  const Modes far = {{320, 200}, {1600, 1200}};
  struct Case {
    const char* name;
    const Modes* modes;
    std::vector<int> shown;  // empty: all
    int w, h, want;
  };
  // The wanted values are indexes into the whole list, also when only some modes are shown: with
  // {1, 2} shown the answer is 1, not position 0 of the shown ones. No shown mode gives -1.
  const Case kCases[] = {
      {"650x490 among the corrected sizes", &scaled, {}, 650, 490, 3},
      {"650x490 among the uncorrected sizes", &unscaled, {}, 650, 490, 1},
      {"256x200 among the uncorrected sizes", &unscaled, {}, 256, 200, 0},
      {"an exact size", &scaled, {}, 1280, 1000, 8},
      {"the earliest of equally near modes", &tie, {}, 320, 200, 0},
      {"only shown modes count", &tie, {1, 2}, 320, 200, 1},
      {"none shown", &scaled, {-1}, 640, 480, -1},
      {"extreme remembered sizes", &far, {}, INT_MIN, INT_MAX, 0},
      {"extreme remembered sizes, other way", &far, {}, INT_MAX, INT_MIN, 1},
      {"nothing remembered yet", &scaled, {}, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<int> shown = c.shown;
    // An empty list in the table already means all modes, so the case with none shown is written
    // as {-1} and emptied here before the call.
    if (shown.empty()) {
      for (std::size_t i = 0; i < c.modes->size(); ++i) shown.push_back(static_cast<int>(i));
    } else if (shown == std::vector<int>{-1}) {
      shown.clear();
    }
    EXPECT_EQ(FindBestMode(*c.modes, shown, c.w, c.h), c.want);
  }
}

TEST(DisplayModes, FindExactMode) {
  // 640x600 takes its width from one mode and its height from another, which must not count as a
  // match.
  const std::vector<screen_mode_t> modes = {{320, 200}, {640, 400}, {640, 480}, {800, 600}};
  struct Case {
    const char* name;
    std::vector<int> shown;
    int w, h, want;
  };
  // An empty shown list really means none here, unlike in the table for FindBestMode. {0, 1, 3}
  // leaves out index 2, the 640x480 that is asked for.
  const Case kCases[] = {
      {"exactly one of them", {0, 1, 2, 3}, 640, 480, 2},
      {"near is not enough", {0, 1, 2, 3}, 641, 480, -1},
      {"width and height both count", {0, 1, 2, 3}, 640, 600, -1},
      {"only shown modes", {0, 1, 3}, 640, 480, -1},
      {"none shown", {}, 320, 200, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindExactMode(modes, c.shown, c.w, c.h), c.want);
  }
}

TEST(DisplayModes, ModesTableColumns) {
  struct Case { int modes, want; };
  // The cases stand on both sides of each step: 24 modes still fit 3 columns of 8 rows, 25 take a
  // fourth column, 40 fill 4 columns of 10 rows, and 41 take a fifth. Beyond that the columns stay
  // at 5 and the rows grow.
  static constexpr Case kCases[] = {{0, 3}, {10, 3}, {24, 3}, {25, 4}, {40, 4}, {41, 5}, {200, 5}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.modes);
    EXPECT_EQ(ModesTableColumns(c.modes), c.want);
  }
}

TEST(DisplayModes, WindowTopRow) {
  struct Case { const char* name; int modes; bool depths; int want; };
  // Two more rows move the window up by one. 10 modes in 3 columns make 4 rows and top row 6; the
  // depth section adds two rows and gives 5. 42 modes in 5 columns make 9 rows, 11 with the
  // depths, and give 2. The top row stops at 1, however many rows there are.
  static constexpr Case kCases[] = {
      {"10 modes, one depth", 10, false, 6},
      {"10 modes, depth section", 10, true, 5},
      {"no modes still makes four rows", 0, false, 6},
      {"24 modes in 3 columns", 24, false, 4},
      {"42 modes, depth section", 42, true, 2},
      {"12 rows", 60, false, 2},
      {"13 rows", 65, false, 1},
      {"14 rows", 70, false, 1},
      {"more rows than the screen", 400, true, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The column count comes from ModesTableColumns, so a change to its steps also moves the rows
    // expected here.
    EXPECT_EQ(DisplayWindowTopRow(c.modes, ModesTableColumns(c.modes), c.depths), c.want);
  }
}

TEST(DisplayModes, FullscreenListFromTheVideoSystemRunsSmallestFirst) {
  struct Case { const char* name; mode_list_t answer; Modes want; };
  // "Any mode" names no sizes, so it gives an empty list just as "no mode" does. The longer answer
  // runs from largest to smallest, and the result has to be turned round.
  const Case kCases[] = {
      {"no mode", {mode_list_kind_t::none, {}}, {}},
      {"any mode", {mode_list_kind_t::any, {}}, {}},
      {"an empty list", {mode_list_kind_t::list, {}}, {}},
      {"one mode", {mode_list_kind_t::list, {{1024, 768}}}, {{1024, 768}}},
      {"largest first", {mode_list_kind_t::list, {{1600, 1200}, {800, 600}, {640, 480}, {320, 200}}},
       {{320, 200}, {640, 480}, {800, 600}, {1600, 1200}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(BuildFullscreenModesList(c.answer)), Describe(c.want));
  }
}

TEST(DisplayModes, SupportedDepths) {
  // What counts for a depth is the kind of answer, not the number of modes: a list without entries
  // still offers its depth, while an answer of no modes does not.
  const mode_list_t any{mode_list_kind_t::any, {}};
  const mode_list_t one{mode_list_kind_t::list, {{1024, 768}}};
  const mode_list_t empty{mode_list_kind_t::list, {}};
  struct Case { const char* name; std::map<int, mode_list_t> answers; const char* want; };
  // The last two cases end at 8 bits for the same reason: nothing in the table was answered with
  // modes. The answer for 15 bits is there but changes nothing.
  const Case kCases[] = {
      {"any mode at every depth", {{8, any}, {16, any}, {24, any}, {32, any}},
       "8-bit 16-bit 24-bit 32-bit "},
      {"the X server's one 32-bit mode", {{32, one}}, "32-bit "},
      {"an empty list still counts", {{16, empty}, {24, one}}, "16-bit 24-bit "},
      {"no depth at all falls back to 8 bits", {}, "8-bit "},
      {"depths outside the table are not asked for", {{15, one}}, "8-bit "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto depths = IdentifyPixelDepths(Answers(c.answers));
    EXPECT_EQ(Descriptions(depths), c.want);
    for (const pixel_depth_t* d : depths) {
      // Each offered entry is the table's own, so it maps back to its depth.
      EXPECT_TRUE(d >= std::begin(pixel_depths) && d < std::end(pixel_depths));
    }
  }
}

TEST(DisplayModes, ChoosingTheDepth) {
  // The four entries are the depths 8, 16, 24 and 32 in this order. The wanted selection counts
  // positions in the offered list, so 32 bits is 3 in this one, 1 in the next and 0 in the last.
  const std::vector<const pixel_depth_t*> all = {&pixel_depths[0], &pixel_depths[1], &pixel_depths[2],
                                                 &pixel_depths[3]};
  const std::vector<const pixel_depth_t*> high = {&pixel_depths[1], &pixel_depths[3]};
  const std::vector<const pixel_depth_t*> only32 = {&pixel_depths[3]};
  struct Case {
    const char* name;
    int screen_bpp;
    const std::vector<const pixel_depth_t*>* supported;
    std::optional<int> display_bpp;
    int want_bpp, want_selected;
  };
  // The order of choice is the current depth if offered, then the display's depth if offered, then
  // the first offered one. With 15 bits, 16 and 32 offered and a display at 24, the first two fail
  // and 16 is chosen.
  const Case kCases[] = {
      {"an offered depth stays", 16, &all, 32, 16, 1},
      {"15 bits: the display's depth", 15, &all, 32, 32, 3},
      {"15 bits, display unknown: the first offered", 15, &high, std::nullopt, 16, 0},
      {"15 bits, the display's depth not offered: the first offered", 15, &high, 24, 16, 0},
      {"15 bits, the display at 15 bits too", 15, &only32, 15, 32, 0},
      {"8 bits where the X server offers 32 only", 8, &only32, 32, 32, 0},
      {"a depth the table has but the display lacks", 24, &high, std::nullopt, 16, 0},
      {"32 bits is the second of two", 32, &high, 8, 32, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int bpp = c.screen_bpp;
    // No case wants 99, so a call that leaves the selection unwritten fails.
    int selected = 99;
    // An unknown display depth is passed as a null pointer, not as a special number.
    SetSelectedBPP(&bpp, &selected, *c.supported, c.display_bpp ? &*c.display_bpp : nullptr);
    EXPECT_EQ(bpp, c.want_bpp);
    EXPECT_EQ(selected, c.want_selected);
  }
}

TEST(DisplayModes, TrySetSelectedBPP) {
  const std::vector<const pixel_depth_t*> high = {&pixel_depths[1], &pixel_depths[3]};
  struct Case { int bpp, want, want_selected; };
  // A refused depth has two outcomes. 8 bits is in the table but not offered, so the selection
  // becomes -1; 15, 0 and -32 are not in the table at all, and the selection keeps the 7 it
  // started with.
  static constexpr Case kCases[] = {
      {32, 1, 1}, {16, 1, 0}, {8, 0, -1}, {15, 0, 7}, {0, 0, 7}, {-32, 0, 7}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bpp);
    int selected = 7;
    EXPECT_EQ(TrySetSelectedBPP(c.bpp, high, &selected), c.want);
    EXPECT_EQ(selected, c.want_selected);
  }
}

TEST(DisplayModes, ModeLabels) {
  // The second label is the longest for two five-digit numbers, eleven characters, and has to come
  // out whole.
  EXPECT_EQ(ModeLabel({320, 200}), "320x200");
  EXPECT_EQ(ModeLabel({65535, 65535}), "65535x65535");
}

}  // namespace
