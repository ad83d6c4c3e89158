// The level warp in the level warp dialog: the numbering and the skill names follow the chosen
// IWAD, the level selection grid holds the IWAD's levels with the current one selected, and a
// choice reaches the warp button.

#include "level_warp.h"

#include <vector>

#include "game_start_fixture.h"
#include "iwad_select.h"
#include "start_game.h"

namespace {

constexpr int kValueColumn = 12;  // the game options' values start 12 cells after their labels

class LevelWarpTest : public GameStartTest {
 protected:
  // A click on the value beside an option's label.
  static void ClickValueOf(const std::string& label) {
    const auto [x, y] = Find(label);
    ASSERT_GE(x, 0) << label;
    PushClick(x + kValueColumn, y, TXT_MOUSE_CODE_LEFT);
    RunPass();
    WarpToCell(79, 24);
    RunPass();
  }
  // The text shown beside an option's label.
  static std::string ValueOf(const std::string& label) {
    const auto [x, y] = Find(label);
    if (x < 0) return "(no " + label + ")";
    std::string value = Text(x + kValueColumn, y, 80 - x - kValueColumn);
    value = value.substr(0, value.find('\xb3'));  // up to the frame
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
  }
  // Opens the dropdown beside `label` and moves its choice by `steps` (down when positive).
  static void MoveChoice(const std::string& label, int steps) {
    ClickValueOf(label);
    for (int i = 0; i < steps; ++i) Key(KEY_DOWNARROW);
    for (int i = 0; i > steps; --i) Key(KEY_UPARROW);
    Key(KEY_ENTER);
  }
};

TEST_F(LevelWarpTest, NumberingAndSkillNamesFollowTheChosenIWAD) {
  // In the selector: Brask, Brask 2, Brask Saga: Krag, Brask shareware, Tumble Run.
  InstallIWADs({"brask.wad", "brask2.wad", "krag.wad", "brask1.wad", "tumble.wad"});
  WarpMenu();
  RunPass();
  EXPECT_EQ(ValueOf("Game"), "Brask");
  EXPECT_EQ(ValueOf("Level warp"), "E1M1");
  EXPECT_EQ(ValueOf("Skill"), "Hurt me plenty.");

  warpepisode = 3;
  warpmap = 7;
  UpdateWarpButton();
  RunPass();

  struct Step {
    const char* name;
    int move;  // in the IWAD dropdown
    const char* game;
    const char* warp;
    const char* skill_name;
    warptype_t numbering;
  };
  static constexpr Step kSteps[] = {
      {"same numbering keeps the level", 3, "Brask shareware", "E3M7", "Hurt me plenty.", WARP_BRASK1},
      {"map numbering starts at MAP01", -2, "Brask 2", "MAP01", "Hurt me plenty.", WARP_BRASK2},
      {"episodes again start at E1M1", 3, "Tumble Run", "E1M1", "Gobs of goo", WARP_BRASK1},
      {"away from Tumble Run the names return", -4, "Brask", "E1M1", "Hurt me plenty.", WARP_BRASK1},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    MoveChoice("Game", step.move);
    EXPECT_EQ(ValueOf("Game"), step.game);
    EXPECT_EQ(ValueOf("Level warp"), step.warp);
    EXPECT_EQ(ValueOf("Skill"), step.skill_name);
    EXPECT_EQ(warptype, step.numbering);
    EXPECT_EQ(skill, 2);
  }

  // Between two map-numbered IWADs the level stays.
  MoveChoice("Game", 1);
  warpmap = 17;
  UpdateWarpButton();
  MoveChoice("Game", 1);
  EXPECT_EQ(ValueOf("Game"), "Brask Saga: Krag");
  EXPECT_EQ(ValueOf("Level warp"), "MAP17");
}

TEST_F(LevelWarpTest, TheTumbleRunSkillListOffersItsOwnNames) {
  InstallIWADs({"tumble.wad"});
  WarpMenu();
  RunPass();
  MoveChoice("Skill", 2);
  EXPECT_EQ(skill, 4);
  EXPECT_EQ(ValueOf("Skill"), "SUPER SLIMEY!");
  ClickValueOf("Skill");
  EXPECT_TRUE(ScreenShows("Easy does it"));
  EXPECT_FALSE(ScreenShows("NIGHTMARE!"));
}

TEST_F(LevelWarpTest, TheGridHoldsTheLevelsOfTheIWAD) {
  const std::vector<std::string> maps = {
      "MAP01 MAP09 MAP17 MAP25", "MAP02 MAP10 MAP18 MAP26", "MAP03 MAP11 MAP19 MAP27",
      "MAP04 MAP12 MAP20 MAP28", "MAP05 MAP13 MAP21 MAP29", "MAP06 MAP14 MAP22 MAP30",
      "MAP07 MAP15 MAP23 MAP31", "MAP08 MAP16 MAP24 MAP32"};
  struct Case {
    const char* file;
    std::vector<std::string> grid;
  };
  const Case cases[] = {
      {"brask.wad",
       {"E1M1 E2M1 E3M1 E4M1", "E1M2 E2M2 E3M2 E4M2", "E1M3 E2M3 E3M3 E4M3", "E1M4 E2M4 E3M4 E4M4",
        "E1M5 E2M5 E3M5 E4M5", "E1M6 E2M6 E3M6 E4M6", "E1M7 E2M7 E3M7 E4M7", "E1M8 E2M8 E3M8 E4M8",
        "E1M9 E2M9 E3M9 E4M9"}},
      {"brask1.wad", {"E1M1 E1M2 E1M3 E1M4", "E1M5 E1M6 E1M7 E1M8", "E1M9"}},
      {"tumble.wad", {"E1M1 E1M2 E1M3 E1M4", "E1M5"}},
      {"brask2.wad", maps},
      {"krag.wad", maps},
      {"ostrel.wad", maps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    InstallIWADs({c.file});
    WarpMenu();
    RunPass();
    txt_window_t* dialog = TXT_GetActiveWindow();
    const std::string before = ValueOf("Level warp");
    ClickValueOf("Level warp");

    std::vector<std::string> want = {"Select level"};
    want.insert(want.end(), c.grid.begin(), c.grid.end());
    want.push_back("ESC=Close ENTER=Select");
    EXPECT_EQ(WindowRows(), want);

    Key(KEY_ESCAPE);  // closing the grid changes nothing
    EXPECT_EQ(TXT_GetActiveWindow(), dialog);
    EXPECT_EQ(ValueOf("Level warp"), before);
    TXT_CloseWindow(dialog);
  }
}

TEST_F(LevelWarpTest, AChoiceIsStoredShownAndClosesTheGrid) {
  InstallIWADs({"brask2.wad"});
  WarpMenu();
  RunPass();
  txt_window_t* dialog = TXT_GetActiveWindow();

  ClickValueOf("Level warp");
  ClickText(" MAP17 ");
  EXPECT_EQ(warpmap, 17);
  EXPECT_EQ(ValueOf("Level warp"), "MAP17");
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);

  // The grid opens on the current level: one step right is eight maps on.
  ClickValueOf("Level warp");
  Key(KEY_RIGHTARROW);
  Key(KEY_ENTER);
  EXPECT_EQ(warpmap, 25);
  EXPECT_EQ(ValueOf("Level warp"), "MAP25");
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);
}

TEST_F(LevelWarpTest, AnEpisodeChoiceStoresEpisodeAndMap) {
  InstallIWADs({"brask.wad"});
  WarpMenu();
  RunPass();

  ClickValueOf("Level warp");
  ClickText(" E3M7 ");
  EXPECT_EQ(warpepisode, 3);
  EXPECT_EQ(warpmap, 7);
  EXPECT_EQ(ValueOf("Level warp"), "E3M7");

  // One row down is the next map of the same episode.
  ClickValueOf("Level warp");
  Key(KEY_DOWNARROW);
  Key(KEY_ENTER);
  EXPECT_EQ(warpepisode, 3);
  EXPECT_EQ(warpmap, 8);
  EXPECT_EQ(ValueOf("Level warp"), "E3M8");
}

TEST_F(LevelWarpTest, TheWarpStateOutlivesTheDialog) {
  InstallIWADs({"brask.wad"});
  WarpMenu();
  RunPass();
  ClickValueOf("Level warp");
  ClickText(" E2M4 ");
  Key(KEY_ESCAPE);  // closes the dialog
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
  EXPECT_EQ(warpbutton, nullptr);
  EXPECT_EQ(skillbutton, nullptr);

  WarpMenu();
  RunPass();
  EXPECT_EQ(ValueOf("Level warp"), "E2M4");
}

}  // namespace
