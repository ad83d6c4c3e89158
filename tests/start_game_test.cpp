// The game start dialogs: their layout in both variants, the response-file lines written from
// the choices (read back from the stand-in engine), the WAD and extra-parameter windows, and
// choices that last for the run without reaching the configuration files.

#include "start_game.h"

#include <vector>

#include "configfile.h"
#include "program_config.h"
#include "execute.h"
#include "game_start_fixture.h"
#include "iwad_select.h"
#include "level_warp.h"
#include "multiplayer.h"
#include "startup.h"

namespace fs = std::filesystem;

namespace {

// Adds one helper to the shared game-start fixture, so that a test can compare the start options
// as plain text.
class StartGameTest : public GameStartTest {
 protected:
  // Launch hands the lambda a context to fill and gives back the lines written, in order. The
  // tests compare the whole string, so a missing, extra or misplaced line fails. multiplayer is 0
  // or 1 and decides whether the network lines are written.
  std::string StartLines(int multiplayer) {
    return Launch([multiplayer](execute_context_t* context) { AddStartGameParameters(context, multiplayer); });
  }
};

TEST_F(StartGameTest, TheNetworkDialogShowsEveryOptionInOrder) {
  InstallIWADs({"brask.wad", "brask2.wad"});
  StartMultiGame();
  RunPass();
  // All rows are compared at once, so order counts as well as content. With both IWADs present the
  // dialog starts on Brask, whose levels are named by episode and map, hence E1M1. The \x07
  // character is the mark inside a selected box.
  const std::vector<std::string> want = {
      "Start multiplayer game",
      "Game Brask",
      "Skill Hurt me plenty.",
      "Level warp E1M1",
      "Game type Co-operative",
      "Time limit 0 minutes",
      "Monster options",
      "(\x07) Monsters enabled",
      "( ) Fast monsters",
      "( ) Respawning monsters",
      "Advanced",
      "UDP port 2342",
      "(\x07) Register with master server",
      "Add extra parameters...",
      "ESC=Close W=Add WADs F10=Start",
  };
  EXPECT_EQ(WindowRows(), want);
}

TEST_F(StartGameTest, TheLevelWarpDialogLeavesOutTheNetworkOptions) {
  InstallIWADs({"brask2.wad"});
  WarpMenu();
  RunPass();
  // Against the network dialog, four rows are gone: game type, time limit, UDP port and
  // registration. Brask 2 numbers its levels without episodes, so the warp row reads MAP01 where
  // Brask shows E1M1.
  const std::vector<std::string> want = {
      "Level Warp",
      "Game Brask 2",
      "Skill Hurt me plenty.",
      "Level warp MAP01",
      "Monster options",
      "(\x07) Monsters enabled",
      "( ) Fast monsters",
      "( ) Respawning monsters",
      "Advanced",
      "Add extra parameters...",
      "ESC=Close W=Add WADs F10=Start",
  };
  EXPECT_EQ(WindowRows(), want);
}

TEST_F(StartGameTest, LinesFollowTheChoices) {
  struct Case {
    const char* name;
    int multiplayer;
    std::function<void()> choose;
    std::string want;
  };
  const Case cases[] = {
      {"single player, built-in values", 0, [] {}, "-iwad brask2.wad\n-skill 3\n-warp 1\n"},
      {"network, built-in values: no game type, time limit or registration", 1, [] {},
       "-iwad brask2.wad\n-skill 3\n-warp 1\n-server\n-port 2342\n"},
      {"monster options in their order, episode warp", 0,
       [] {
         // skill counts from 0 but is written from 1, so 4 becomes -skill 5. The three monster
         // flags are set together, and the expected text still has them as -nomonsters, -fast,
         // -respawn. An episode warp writes two numbers, here 3 7.
         skill = 4;
         respawn = fast = nomonsters = 1;
         warptype = WARP_BRASK1;
         warpepisode = 3;
         warpmap = 7;
       },
       "-iwad brask2.wad\n-skill 5\n-nomonsters\n-fast\n-respawn\n-warp 3 7\n"},
      {"deathmatch, time limit, private server", 1,
       [] {
         skill = 0;
         warpmap = 17;
         deathmatch = 1;
         timer = 20;
         privateserver = 1;
         udpport = 5029;
       },
       "-iwad brask2.wad\n-skill 1\n-warp 17\n-server\n-port 5029\n-deathmatch\n-timer 20\n-privateserver\n"},
      {"the second deathmatch; a time limit below 1 is none", 1,
       [] {
         // Value 2 writes -altdeath in place of -deathmatch, not in addition to it. A negative
         // timer leaves no -timer line at all.
         deathmatch = 2;
         timer = -5;
       },
       "-iwad brask2.wad\n-skill 3\n-warp 1\n-server\n-port 2342\n-altdeath\n"},
      {"network options stay out of a single-player game", 0,
       [] {
         deathmatch = 1;
         timer = 5;
         privateserver = 1;
       },
       "-iwad brask2.wad\n-skill 3\n-warp 1\n"},
      {"extra parameters first, WADs last, empty lines skipped", 1,
       [] {
         // The percent signs must come out unchanged, which fails if the text is ever used as a
         // format string. Slot 1 here and slot 2 of wads hold an empty string rather than nothing,
         // and both must be skipped. Each WAD gets its own -file line with the name in quotes.
         extra_params[0] = "-nosound -deh 100%.deh";
         extra_params[1] = "";
         extra_params[4] = "%s %n -skill 4";
         wads[0] = "one.wad";
         wads[2] = "";
         wads[9] = "my maps.wad";
       },
       "-nosound -deh 100%.deh\n%s %n -skill 4\n-iwad brask2.wad\n-skill 3\n-warp 1\n-server\n-port 2342\n"
       "-file\n\"one.wad\"\n-file\n\"my maps.wad\"\n"},
      {"no IWAD chosen, no -iwad line", 0, [] { iwadfile = nullptr; }, "-skill 3\n-warp 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The choices are globals, so without this a case would inherit those of the case before.
    // iwadfile is set after the restore and before choose, which lets the last case clear it
    // again.
    RestoreRunChoices();
    iwadfile = "brask2.wad";
    c.choose();
    EXPECT_EQ(StartLines(c.multiplayer), c.want);
  }
}

TEST_F(StartGameTest, QuotedWADsStayWholeAndExtraLinesSplit) {
  iwadfile = "brask.wad";
  extra_params[3] = "-nosound -deh 100%.deh";
  wads[1] = "my maps.wad";
  // Called only for the launch it makes; the arguments of that launch are read next.
  StartLines(0);
  // One argument per line: the extra-parameter line has become three arguments, while the quoted
  // file name keeps its space and stays one.
  EXPECT_EQ(LaunchedArguments(),
            "-nosound\n-deh\n100%.deh\n-iwad\nbrask.wad\n-skill\n3\n-warp\n1\n-file\nmy maps.wad\n");
}

TEST_F(StartGameTest, ChoicesMadeInTheDialogReachTheLines) {
  InstallIWADs({"brask.wad"});
  StartMultiGame();
  RunPass();
  // Kept to tell later whether a second window has opened on top and whether Escape came back to
  // this one.
  txt_window_t* dialog = TXT_GetActiveWindow();

  // Each click flips a box. Monsters and registration start selected, so these clicks lead to
  // -nomonsters and -privateserver; fast monsters starts clear and leads to -fast.
  ClickText("Monsters enabled");
  ClickText("Fast monsters");
  ClickText("Register with master server");
  // The time limit's box is just left of "minutes".
  const auto [minutes_x, minutes_y] = Find("minutes");
  // The click is only queued here; the pass that follows handles it, so the typing has to come
  // after that pass.
  PushClick(minutes_x - 3, minutes_y, TXT_MOUSE_CODE_LEFT);
  RunPass();
  TypeText("15");
  Key(KEY_ENTER);

  // Two WAD files, the second with a space; a box of the window holds at most 60 characters.
  Key('w');
  ASSERT_NE(TXT_GetActiveWindow(), dialog);
  EXPECT_EQ(WindowRows().front(), "Add WADs");
  // The first Enter starts editing the box and the second stores the text.
  Key(KEY_ENTER);
  TypeText("first.wad");
  Key(KEY_ENTER);
  // Two steps down lead from slot 0 to slot 2, leaving slot 1 unset; one more step later reaches
  // slot 3.
  Key(KEY_DOWNARROW);
  Key(KEY_DOWNARROW);
  Key(KEY_ENTER);
  TypeText("my maps.wad");
  Key(KEY_ENTER);
  Key(KEY_DOWNARROW);
  Key(KEY_ENTER);
  TypeText(std::string(65, 'x'));
  Key(KEY_ENTER);
  EXPECT_EQ(wads[3], std::string(60, 'x'));
  Key(KEY_BACKSPACE);  // not editing: nothing happens
  // Cleared so that the overlong name does not add a third -file line to the text expected at the
  // end.
  wads[3].reset();
  Key(KEY_ESCAPE);
  ASSERT_EQ(TXT_GetActiveWindow(), dialog);

  // Extra parameters: a line with several options and a percent sign; boxes of 70.
  ClickText("Add extra parameters...");
  EXPECT_EQ(WindowRows().front(), "Extra command line parameters");
  Key(KEY_ENTER);
  TypeText("-nosound -deh 100%.deh");
  Key(KEY_ENTER);
  Key(KEY_DOWNARROW);
  Key(KEY_ENTER);
  TypeText(std::string(75, 'y'));
  Key(KEY_ENTER);
  EXPECT_EQ(extra_params[1], std::string(70, 'y'));
  extra_params[1].reset();
  Key(KEY_ESCAPE);
  ASSERT_EQ(TXT_GetActiveWindow(), dialog);

  // The options come in their fixed order, whatever order they were chosen in. Brask warps by
  // episode and map, so the line is -warp 1 1, where Brask 2 would give -warp 1.
  EXPECT_EQ(StartLines(1),
            "-nosound -deh 100%.deh\n-iwad brask.wad\n-skill 3\n-nomonsters\n-fast\n-warp 1 1\n-server\n"
            "-port 2342\n-timer 15\n-privateserver\n-file\n\"first.wad\"\n-file\n\"my maps.wad\"\n");
}

TEST_F(StartGameTest, TheTimeLimitAndPortBoxesTakeTwoAndFiveDigits) {
  InstallIWADs({"brask2.wad"});
  StartMultiGame();
  RunPass();
  struct Case {
    const char* label;
    int column;  // of the box, from the label's first cell
    const int* variable;
    int want;
  };
  const Case cases[] = {
      {"Time limit", 12, &timer, 12},
      {"UDP port", 12, &udpport, 12345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto [x, y] = Find(c.label);
    // Stops here if the label was not found, since the click position is worked out from it.
    ASSERT_GE(x, 0);
    PushClick(x + c.column, y, TXT_MOUSE_CODE_LEFT);  // starts editing an empty buffer
    RunPass();
    // Seven digits are typed into both boxes: the first keeps 12 and the second 12345, the surplus
    // being dropped.
    TypeText("1234567");
    Key(KEY_ENTER);
    EXPECT_EQ(*c.variable, c.want);
  }
}

TEST_F(StartGameTest, ChoicesLastForTheRunButAreNotSaved) {
  InstallIWADs({"brask2.wad"});
  StartMultiGame();
  RunPass();
  ClickText("Fast monsters");
  ClickText("Respawning monsters");
  Key('w');
  Key(KEY_ENTER);
  TypeText("kept.wad");
  Key(KEY_ENTER);
  Key(KEY_ESCAPE);
  // The Escape before this one closed only the WAD window.
  Key(KEY_ESCAPE);  // closes the dialog
  ASSERT_EQ(TXT_GetActiveWindow(), nullptr);

  StartMultiGame();
  RunPass();
  EXPECT_TRUE(ScreenShows("(\x07) Fast monsters"));
  EXPECT_TRUE(ScreenShows("(\x07) Respawning monsters"));
  Key('w');
  EXPECT_TRUE(ScreenShows("kept.wad"));

  // The configuration files hold none of it.
  SetChatMacroDefaults();
  // The name and the chat macros are put at fixed values because they are saved too, and the
  // result must match the golden files byte for byte.
  net_player_name = "player";
  brask_defaults.filename = (dir_ / "default.cfg").string();
  extra_defaults.filename = (dir_ / "qlx-brask.cfg").string();
  // Saving happens while the choices are still set, so any of them that reached a file would make
  // it differ from its golden copy.
  M_SaveDefaults();
  EXPECT_EQ(ReadFileBytes(dir_ / "default.cfg"), ReadFileBytes(TestDataPath("default.cfg.golden")));
  EXPECT_EQ(ReadFileBytes(dir_ / "qlx-brask.cfg"), ReadFileBytes(TestDataPath("qlx-brask.cfg.golden")));
}

}  // namespace
