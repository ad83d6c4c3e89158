// The display dialog on the scripted screen beside SDL's dummy video driver, which offers "any
// mode" at every depth, and its probe of a display. Its decisions over lists of modes are tested
// with the settings (display_modes_test.cpp).

#include "display.h"
#include "display_probe.h"

#include <SDL.h>

#include <climits>
#include <map>
#include <vector>

#include "device_test_fixture.h"
#include "support/sdl_dummy_display.h"

namespace {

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
