// The display dialog: its decisions over lists of modes, and the dialog itself on the scripted
// screen beside SDL's dummy video driver, which offers "any mode" at every depth.

#include "display.h"
#include "display_probe.h"

#include <SDL.h>

#include <climits>
#include <map>
#include <vector>

#include "device_test_fixture.h"
#include "support/sdl_dummy_display.h"

namespace {

using Modes = std::vector<screen_mode_t>;

// Joins the labels in order, each followed by a space, so that one string comparison checks both
// content and order and a failure prints readable sizes.
std::string Describe(std::span<const screen_mode_t> modes) {
  std::string s;
  for (const screen_mode_t& m : modes) s += ModeLabel(m) + " ";
  return s;
}

// The cases mark the borders of the rule: 320x200 and 640x400 pass with or without correction,
// 320x240 only without it, and other sizes need at least 640 columns and 480 lines. So 639x480 and
// 1024x479 each fail by one pixel.
TEST(DisplayModes, GoodFullscreenMode) {
  struct Case { screen_mode_t mode; int aspect; int want; };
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

// The result holds indices into the list, not sizes. The first flag is full screen, the second
// aspect correction: turning correction off adds index 1, 320x240, and leaving full screen lets
// all seven through unfiltered.
TEST(DisplayModes, ShownModesFilterOnlyInFullScreen) {
  const Modes list = {{320, 200}, {320, 240}, {512, 384}, {640, 400}, {640, 480}, {720, 400}, {800, 480}};
  EXPECT_EQ(ShownModes(list, 1, 1), (std::vector<int>{0, 3, 4, 6}));
  EXPECT_EQ(ShownModes(list, 1, 0), (std::vector<int>{0, 1, 3, 4, 6}));
  EXPECT_EQ(ShownModes(list, 0, 1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ShownModes(Modes{}, 1, 1), std::vector<int>{});
}

// The result is an index into the whole list, not a position among the shown ones: with {1, 2}
// shown, the tie case wants 1. It is -1 when nothing is shown.
TEST(DisplayModes, FindBestMode) {
  const Modes scaled(std::begin(screen_modes_scaled), std::end(screen_modes_scaled));
  const Modes unscaled(std::begin(screen_modes_unscaled), std::end(screen_modes_unscaled));
  // Each of these is 20 pixels away from 320x200 in one dimension, so only the order can decide
  // between them.
  const Modes tie = {{300, 200}, {340, 200}, {320, 180}};
  // Against INT_MIN and INT_MAX the differences no longer fit an int. With width INT_MIN and
  // height INT_MAX, the second mode is 1280 farther in width but only 1000 nearer in height, so
  // the first wins; with the two swapped, the second wins.
  const Modes far = {{320, 200}, {1600, 1200}};
  struct Case {
    const char* name;
    const Modes* modes;
    std::vector<int> shown;  // empty: all
    int w, h, want;
  };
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
    // An empty list in the table means that all modes are shown, so the case with none shown needs
    // a marker of its own, {-1}, which is turned into a really empty list here.
    if (shown.empty()) {
      for (std::size_t i = 0; i < c.modes->size(); ++i) shown.push_back(static_cast<int>(i));
    } else if (shown == std::vector<int>{-1}) {
      shown.clear();
    }
    EXPECT_EQ(FindBestMode(*c.modes, shown, c.w, c.h), c.want);
  }
}

// Unlike the search for the best mode, this one accepts no neighbour: 641x480 gives -1, and so
// does a size that is in the list but not among the shown indices.
TEST(DisplayModes, FindExactMode) {
  const std::vector<screen_mode_t> modes = {{320, 200}, {640, 400}, {640, 480}, {800, 600}};
  struct Case {
    const char* name;
    std::vector<int> shown;
    int w, h, want;
  };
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

// The four lists cover each kind, and both an empty and a filled list, because the kind has to
// survive separately from the number of modes: "none", "any" and an empty list all carry no sizes.
TEST(DisplayProbe, AnswersSurviveTheWayFromTheChildAndBadOnesAreRefused) {
  display_answers_t answers;
  answers.modes[0] = {mode_list_kind_t::none, {}};
  answers.modes[1] = {mode_list_kind_t::any, {}};
  answers.modes[2] = {mode_list_kind_t::list, {}};
  answers.modes[3] = {mode_list_kind_t::list, {{1920, 1080}, {1024, 768}, {640, 480}}};
  answers.current_bpp = 24;
  const std::vector<int> numbers = EncodeDisplayAnswers(answers);
  const std::optional<display_answers_t> back = DecodeDisplayAnswers(numbers);
  ASSERT_TRUE(back.has_value());
  for (std::size_t i = 0; i < answers.modes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back->modes[i].kind, answers.modes[i].kind);
    ASSERT_EQ(back->modes[i].modes.size(), answers.modes[i].modes.size());
    for (std::size_t m = 0; m < answers.modes[i].modes.size(); ++m) {
      EXPECT_EQ(back->modes[i].modes[m].w, answers.modes[i].modes[m].w);
      EXPECT_EQ(back->modes[i].modes[m].h, answers.modes[i].modes[m].h);
    }
  }
  EXPECT_EQ(back->current_bpp, 24);
  // An unknown depth must come back as unknown and not as some number.
  answers.current_bpp.reset();
  EXPECT_FALSE(DecodeDisplayAnswers(EncodeDisplayAnswers(answers))->current_bpp.has_value());

  // Each damaged copy starts from the good numbers and changes one thing, so a refusal can only
  // come from that change.
  std::vector<int> cut = numbers;
  cut.pop_back();
  EXPECT_FALSE(DecodeDisplayAnswers(cut).has_value()) << "cut short";
  std::vector<int> longer = numbers;
  longer.push_back(0);
  EXPECT_FALSE(DecodeDisplayAnswers(longer).has_value()) << "trailing numbers";
  std::vector<int> huge = numbers;
  // The first three lists carry no sizes, so their kinds and counts fill indices 0 to 5, and the
  // fourth list's kind and count follow at 6 and 7. At two numbers for each mode, this count would
  // call for 2^31 numbers, more than an int can hold.
  huge[7] = 1 << 30;  // the count of the fourth list
  EXPECT_FALSE(DecodeDisplayAnswers(huge).has_value()) << "a count beyond the data";
  std::vector<int> bad_kind = numbers;
  bad_kind[0] = 9;
  EXPECT_FALSE(DecodeDisplayAnswers(bad_kind).has_value()) << "an unknown kind";
}

// Under the dummy driver there is no display to offer modes of: the probe says none, and
// ends its child.
TEST(DisplayProbe, TheDummyDriverIsNoDisplay) {
  EXPECT_FALSE(ProbeDisplay().has_value());
}

// The cases sit on both sides of each step: 24 modes still fit 3 columns of 8 rows, 25 take a
// fourth column, 40 fill 4 columns of 10 rows, and 41 take a fifth. 200 modes still get 5, so from
// there on the table grows in rows.
TEST(DisplayModes, ModesTableColumns) {
  struct Case { int modes, want; };
  static constexpr Case kCases[] = {{0, 3}, {10, 3}, {24, 3}, {25, 4}, {40, 4}, {41, 5}, {200, 5}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.modes);
    EXPECT_EQ(ModesTableColumns(c.modes), c.want);
  }
}

// The expected rows fit 8 minus half the table's rows, rounded up, with the depth section counting
// as two rows and 1 as the lowest result. For example, 42 modes in 5 columns make 9 rows, 11 with
// the depths, and 8 - 6 = 2.
TEST(DisplayModes, WindowTopRow) {
  struct Case { const char* name; int modes; bool depths; int want; };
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
    EXPECT_EQ(DisplayWindowTopRow(c.modes, ModesTableColumns(c.modes), c.depths), c.want);
  }
}

// "None", "any" and an empty list all end as an empty list, so the caller sees no difference
// between them here. A real list arrives largest first and has to leave in the opposite order.
TEST(DisplayModes, FullscreenListFromTheVideoSystemRunsSmallestFirst) {
  struct Case { const char* name; mode_list_t answer; Modes want; };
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

// A video system that answers per depth from a table; depths not in it have no modes.
ModeListQuery Answers(std::map<int, mode_list_t> answers) {
  // The table is captured by value, so the query stays usable after the caller's map is gone.
  return [answers](int bpp) {
    auto it = answers.find(bpp);
    return it != answers.end() ? it->second : mode_list_t{};
  };
}

std::string Descriptions(const std::vector<const pixel_depth_t*>& depths) {
  std::string s;
  for (const pixel_depth_t* d : depths) s += std::string(d->description) + " ";
  return s;
}

// A depth counts by the kind of its answer and not by the length of its list, which is why the
// empty list at 16 bits is still offered. The result is never empty: without a usable answer it is
// the 8-bit entry.
TEST(DisplayModes, SupportedDepths) {
  const mode_list_t any{mode_list_kind_t::any, {}};
  const mode_list_t one{mode_list_kind_t::list, {{1024, 768}}};
  const mode_list_t empty{mode_list_kind_t::list, {}};
  struct Case { const char* name; std::map<int, mode_list_t> answers; const char* want; };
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

// An offered depth is kept; otherwise the display's depth is taken if it is offered, and failing
// that the first one offered. The selection is a position in the offered list, not in the table:
// 32 bits is 3 among all four depths but 1 in the list of two.
TEST(DisplayModes, ChoosingTheDepth) {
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
    // The starting value is no valid position, so a selection that was never written shows up. The
    // depth goes in and out through its pointer, and a null pointer says that the display's depth
    // is unknown.
    int selected = 99;
    SetSelectedBPP(&bpp, &selected, *c.supported, c.display_bpp ? &*c.display_bpp : nullptr);
    EXPECT_EQ(bpp, c.want_bpp);
    EXPECT_EQ(selected, c.want_selected);
  }
}

// There are two ways to fail. For 8 bits, which the table knows but this list lacks, the selection
// becomes -1; for 15, 0 and -32, which are not in the table, it keeps the 7 it had before the
// call.
TEST(DisplayModes, TrySetSelectedBPP) {
  const std::vector<const pixel_depth_t*> high = {&pixel_depths[1], &pixel_depths[3]};
  struct Case { int bpp, want, want_selected; };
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
  EXPECT_EQ(ModeLabel({320, 200}), "320x200");
  EXPECT_EQ(ModeLabel({65535, 65535}), "65535x65535");
}

// The remembered size lives in globals that outlast the dialog, so it is cleared before and after
// each test. At zero the dialog goes by screen_width and screen_height, which is how a test picks
// its starting size.
class DisplayDialogTest : public DeviceDialogTest {
 protected:
  void SetUp() override {
    DeviceDialogTest::SetUp();
    selected_screen_width = 0;
    selected_screen_height = 0;
  }
  void TearDown() override {
    DeviceDialogTest::TearDown();
    selected_screen_width = 0;
    selected_screen_height = 0;
  }

  // The dialog reads the display's modes and depth from SDL.
  txt_test::SdlDummyDisplay display_;

  // The window is noted while it is on top, so that tests can check that Escape leads back to it.
  // The pass after that draws the dialog, without which the screen helpers would find nothing.
  void Open() {
    ConfigDisplay();
    dialog_ = TXT_GetActiveWindow();
    RunPass();
  }

  // Whether the check box or radio button labelled `label` shows its mark.
  static bool Marked(const std::string& label) {
    // The search hits the closing bracket, and the mark stands one cell to its left, as character
    // 7, the bullet of the text-mode set. A label that is not on the screen counts as unmarked.
    const auto cell = Find(") " + label);
    return cell && Char(cell->first - 1, cell->second) == 0x07;
  }

  // The mode buttons drawn, in screen order.
  static std::vector<std::string> ModeButtons() {
    std::vector<std::string> labels;
    for (int y = 0; y < 25; ++y) {
      const std::string row = Row(y);
      // Several buttons can share a row, so the search goes on behind each hit.
      for (std::string::size_type x = row.find(") "); x != std::string::npos; x = row.find(") ", x + 1)) {
        std::string label;
        for (std::string::size_type i = x + 2; i < row.size() && row[i] != ' '; ++i) label += row[i];
        // Check boxes and depth buttons have the same bracket, so only words that start with a
        // digit and contain an x are kept: "640x480" stays, "8-bit" and "Full" drop out. Finding
        // the x first also proves that the label has a first character.
        if (label.find('x') != std::string::npos && isdigit(static_cast<unsigned char>(label[0]))) {
          labels.push_back(label);
        }
      }
    }
    return labels;
  }

  txt_window_t* dialog_ = nullptr;
};

// 650x490 is no offered size. 640x480 is 10 off in both directions and so the nearest, and merely
// opening the dialog stores it as the screen size.
TEST_F(DisplayDialogTest, WindowedOffersTheCorrectedSizesAndSelectsTheNearest) {
  fullscreen = 0;
  screen_width = 650;
  screen_height = 490;
  Open();
  EXPECT_TRUE(ScreenShows("Display Configuration"));
  EXPECT_TRUE(ScreenShows(" Window size "));
  EXPECT_EQ(ModeButtons(), (std::vector<std::string>{"256x200", "320x240", "512x400", "640x480", "800x600",
                                                     "960x720", "1024x800", "1280x960", "1280x1000",
                                                     "1600x1200"}));
  EXPECT_TRUE(Marked("640x480"));
  EXPECT_EQ(screen_width, 640);
  EXPECT_EQ(screen_height, 480);
  EXPECT_TRUE(ScreenShows("A=Advanced"));
  EXPECT_FALSE(ScreenShows("T=Test"));
}

TEST_F(DisplayDialogTest, FixAspectRatioChangesTheSizesAtOnceAndBack) {
  fullscreen = 0;
  screen_width = 650;
  screen_height = 490;
  Open();
  Press('a');
  ASSERT_TRUE(ScreenShows("Advanced display options"));
  EXPECT_TRUE(Marked("Fix aspect ratio"));
  EXPECT_TRUE(Marked("Show ENBRASK screen on exit"));

  // The click takes effect while the advanced window is still open: the nearest uncorrected size
  // to 650x490 is 640x400, and it is stored before any window closes.
  ClickText("Fix aspect ratio");
  EXPECT_EQ(aspect_ratio_correct, 0);
  EXPECT_EQ(screen_width, 640);
  EXPECT_EQ(screen_height, 400);
  ClickText("Show ENBRASK screen on exit");
  EXPECT_EQ(show_enbrask, 0);
  Press(KEY_ESCAPE);
  ASSERT_EQ(TXT_GetActiveWindow(), dialog_);
  // The dialog underneath must have rebuilt its buttons for the other list, not just changed the
  // stored size.
  EXPECT_EQ(ModeButtons(), (std::vector<std::string>{"320x200", "640x400", "960x600", "1280x800", "1600x1000"}));
  EXPECT_TRUE(Marked("640x400"));

  // Back on: the earlier choice returns, since the remembered size did not change.
  Press('a');
  EXPECT_FALSE(Marked("Fix aspect ratio"));
  EXPECT_FALSE(Marked("Show ENBRASK screen on exit"));
  ClickText("Fix aspect ratio");
  EXPECT_EQ(screen_width, 640);
  EXPECT_EQ(screen_height, 480);
  Press(KEY_ESCAPE);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
  EXPECT_TRUE(Marked("640x480"));
}

// 256x200 has no counterpart in the uncorrected list, so the nearest size is its first entry, 64
// columns wider and equally high.
TEST_F(DisplayDialogTest, TheSmallestCorrectedSizeMovesToTheFirstUncorrectedOne) {
  fullscreen = 0;
  screen_width = 256;
  screen_height = 200;
  Open();
  Press('a');
  ClickText("Fix aspect ratio");
  Press(KEY_ESCAPE);
  EXPECT_TRUE(Marked("320x200"));
  EXPECT_EQ(screen_width, 320);
  EXPECT_EQ(screen_height, 200);
}

// Without a mode to select, the stored size must be left alone, even though the dialog shows no
// button for it.
TEST_F(DisplayDialogTest, AnyModeInFullScreenOffersNoModeAndKeepsTheSize) {
  // The dummy driver answers "any mode": there is no list to offer.
  screen_width = 1024;
  screen_height = 768;
  Open();
  EXPECT_TRUE(Marked("Full screen"));
  EXPECT_TRUE(ScreenShows(" Screen mode "));
  EXPECT_EQ(ModeButtons(), std::vector<std::string>{});
  EXPECT_EQ(screen_width, 1024);
  EXPECT_EQ(screen_height, 768);

  ClickText("Full screen");
  EXPECT_EQ(fullscreen, 0);
  EXPECT_TRUE(ScreenShows(" Window size "));
  // Leaving full screen brings the window sizes back, and 1024x800, 32 lines from the stored
  // 1024x768, is the nearest.
  EXPECT_TRUE(Marked("1024x800"));
  EXPECT_EQ(screen_height, 800);

  ClickText("Full screen");
  EXPECT_EQ(fullscreen, 1);
  EXPECT_TRUE(ScreenShows(" Screen mode "));
  EXPECT_EQ(ModeButtons(), std::vector<std::string>{});
  // Back in full screen there is again nothing to select, so the size chosen for the window stays,
  // and the height does not return to 768.
  EXPECT_EQ(screen_width, 1024);
  EXPECT_EQ(screen_height, 800);
}

TEST_F(DisplayDialogTest, TheDepthSectionListsEveryDepthAndChoosingOneStoresIt) {
  Open();
  EXPECT_TRUE(ScreenShows(" Color depth "));
  for (const char* depth : {"8-bit", "16-bit", "24-bit", "32-bit"}) {
    SCOPED_TRACE(depth);
    // The bracket in the search text ties the match to a button and not to the same words
    // elsewhere.
    EXPECT_TRUE(ScreenShows(") " + std::string(depth)));
  }
  EXPECT_TRUE(Marked("8-bit"));
  ClickText("24-bit");
  EXPECT_EQ(screen_bpp, 24);
  EXPECT_TRUE(Marked("24-bit"));
  EXPECT_FALSE(Marked("8-bit"));

  // In a window the depth leaves the sizes as they are.
  ClickText("Full screen");
  // The built-in 320x200 is 40 lines from 320x240 but 64 columns from 256x200.
  EXPECT_TRUE(Marked("320x240"));
  ClickText("32-bit");
  EXPECT_EQ(screen_bpp, 32);
  EXPECT_TRUE(Marked("320x240"));
  EXPECT_EQ(screen_width, 320);
  EXPECT_EQ(screen_height, 240);
}

// 15 bits is not in the table of depths, so the dialog has to fall back on the display's own
// depth, and that depends on the SDL library in use.
TEST_F(DisplayDialogTest, AnUnknownDepthBecomesTheDisplaysDepth) {
  screen_bpp = 15;
  Open();
  // The version is asked of the library loaded at run time, not taken from the headers, since
  // sdl12-compat can stand in for SDL 1.2 without a rebuild. It reports patch levels from 50 up.
  const SDL_version* library = SDL_Linked_Version();
  if (library->patch >= 50) {
    // sdl12-compat's dummy display has the desktop's 32-bit format, whatever the window's.
    EXPECT_EQ(screen_bpp, 32);
    EXPECT_TRUE(Marked("32-bit"));
    return;
  }
  // The 8-bit window SDL's video has open is the display's format under the dummy driver.
  EXPECT_EQ(screen_bpp, 8);
  EXPECT_TRUE(Marked("8-bit"));
}

TEST_F(DisplayDialogTest, TheWindowStandsBelowTheTitleByItsRows) {
  Open();
  // No full-screen list: four rows, and two of the depth section, so the top row is 5.
  EXPECT_EQ(dialog_->window_y, 5);
  // Half the window's width from its left edge must land on column 40, the middle of the 80
  // columns.
  EXPECT_EQ(dialog_->window_x + static_cast<int>(dialog_->window_w) / 2, 40);
}

TEST_F(DisplayDialogTest, APickedSizeIsRememberedAcrossOpenings) {
  fullscreen = 0;
  Open();
  EXPECT_TRUE(Marked("320x240"));  // nearest to 320x200
  // A click stores the size twice, as the current size and as the remembered choice; the second is
  // what the next opening goes by.
  ClickText("1280x960");
  EXPECT_EQ(screen_width, 1280);
  EXPECT_EQ(screen_height, 960);
  EXPECT_EQ(selected_screen_width, 1280);
  EXPECT_EQ(selected_screen_height, 960);
  Press(KEY_ESCAPE);
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);

  // Changed elsewhere meanwhile: the dialog goes by the remembered choice.
  screen_width = 320;
  screen_height = 200;
  Open();
  EXPECT_TRUE(Marked("1280x960"));
  EXPECT_EQ(screen_width, 1280);
  // Through the uncorrected sizes and back, the choice comes back.
  Press('a');
  // The nearest uncorrected size to the remembered 1280x960 is 1280x800, 160 lines away, and the
  // second click searches the corrected list, where 1280x960 itself is an exact match.
  ClickText("Fix aspect ratio");
  EXPECT_EQ(screen_width, 1280);
  EXPECT_EQ(screen_height, 800);
  ClickText("Fix aspect ratio");
  EXPECT_EQ(screen_height, 960);
}

}  // namespace
