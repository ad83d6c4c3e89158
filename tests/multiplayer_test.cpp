// The join dialog and the multiplayer configuration dialog on the scripted screen.

#include "multiplayer.h"

#include <vector>

#include "configfile.h"
#include "program_config.h"
#include "execute.h"
#include "game_start_fixture.h"
#include "iwad_select.h"
#include "start_game.h"
#include "startup.h"

namespace fs = std::filesystem;

namespace {

class JoinGameTest : public GameStartTest {
 protected:
  // Hands the parameter function straight to Launch instead of pressing F10, so the lines can be
  // checked with no dialog open.
  std::string JoinLines() { return Launch(AddJoinGameParameters); }
};

TEST_F(JoinGameTest, TheDialogShowsItsOptionsAndOpensOnTheAddress) {
  InstallIWADs({"brask.wad", "tumble.wad"});
  JoinMultiGame();
  RunPass();
  const std::vector<std::string> want = {
      "Join multiplayer game",
      "Game Brask",
      "Server",
      "(\x07) Connect to address:",
      "( ) Auto-join LAN game",
      "Add extra parameters...",
      "ESC=Close W=Add WADs F10=Connect",
  };
  EXPECT_EQ(WindowRows(), want);

  // Enter starts editing the selected widget: the address box.
  Key(KEY_ENTER);
  TypeText("10.0.0.2");
  Key(KEY_ENTER);
  EXPECT_EQ(connect_address, std::optional<std::string>("10.0.0.2"));
  EXPECT_TRUE(ScreenShows("(\x07) Connect to address: 10.0.0.2"));
}

TEST_F(JoinGameTest, TheAddressBoxTakesThirtyCharacters) {
  InstallIWADs({"brask.wad"});
  JoinMultiGame();
  RunPass();
  Key(KEY_ENTER);
  TypeText("host-" + std::string(30, 'a'));
  Key(KEY_ENTER);
  // 35 characters are typed, 5 of "host-" and 30 of "a"; the box keeps the first 30, which leaves
  // 25 of the "a"s.
  EXPECT_EQ(connect_address, "host-" + std::string(25, 'a'));
}

TEST_F(JoinGameTest, FinishingAnAddressChoosesConnectingToIt) {
  InstallIWADs({"brask.wad"});
  JoinMultiGame();
  RunPass();
  // Auto-join is chosen first, so the later return to JOIN_ADDRESS can come only from finishing
  // the address.
  ClickText("Auto-join LAN game");
  EXPECT_EQ(jointype, JOIN_AUTO_LAN);
  EXPECT_TRUE(ScreenShows("(\x07) Auto-join LAN game"));

  // The label is 19 characters long and a space follows it, so x + 20 is the first cell of the
  // box.
  const auto [x, y] = Find("Connect to address:");
  PushClick(x + 20, y, TXT_MOUSE_CODE_LEFT);  // the address box
  RunPass();
  TypeText("server.example:2342");
  Key(KEY_ENTER);
  EXPECT_EQ(jointype, JOIN_ADDRESS);
  EXPECT_EQ(JoinLines(), "-connect server.example:2342\n-iwad brask.wad\n");
}

TEST_F(JoinGameTest, LinesFollowTheChoices) {
  struct Case {
    const char* name;
    std::function<void()> choose;
    std::string want;
  };
  const Case cases[] = {
      {"an address", [] { connect_address = "10.0.0.2"; }, "-connect 10.0.0.2\n-iwad brask.wad\n"},
      {"auto-join keeps the address out",
       [] {
         // Both are set on purpose: the address is there, and jointype alone keeps -connect out of
         // the lines.
         connect_address = "10.0.0.2";
         jointype = JOIN_AUTO_LAN;
       },
       "-autojoin\n-iwad brask.wad\n"},
      {"extra parameters and WADs as in a game start",
       [] {
         connect_address = "10.0.0.2";
         // The slots before index 2, like the WAD slots before index 4, are left empty and must
         // add no lines. This parameter is written as typed, space and percent sign included,
         // while the WAD name with a space gets quotes.
         extra_params[2] = "-nomusic 5%";
         wads[4] = "my maps.wad";
       },
       "-connect 10.0.0.2\n-nomusic 5%\n-iwad brask.wad\n-file\n\"my maps.wad\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset has to come before the case's own choices. Without it the JOIN_AUTO_LAN of the
    // second case would last into the third, which sets no jointype and expects -connect.
    RestoreRunChoices();
    iwadfile = "brask.wad";
    c.choose();
    EXPECT_EQ(JoinLines(), c.want);
  }
}

TEST_F(JoinGameTest, ConnectWithoutAnAddressSaysSoAndStartsNothing) {
  InstallIWADs({"brask2.wad"});
  // Both names point into dir_, so a save made by mistake would land where the check in the loop
  // looks for it.
  brask_defaults.filename = (dir_ / "default.cfg").string();
  extra_defaults.filename = (dir_ / "qlx-brask.cfg").string();
  // The cast gives the list a single element type, as a bare nullptr beside string literals
  // wouldn't deduce. The null case has to run first, because it leaves connect_address untouched
  // and the later passes set it.
  for (const char* address : {static_cast<const char*>(nullptr), "", "   "}) {
    SCOPED_TRACE(address == nullptr ? "never typed" : ("\"" + std::string(address) + "\"").c_str());
    if (address != nullptr) connect_address = address;
    JoinMultiGame();
    RunPass();
    txt_window_t* dialog = TXT_GetActiveWindow();
    // Removing a file that doesn't exist is no error, so this also works on the first pass.
    fs::remove(dir_ / "responses");

    Key(KEY_F10);
    EXPECT_NE(TXT_GetActiveWindow(), dialog);
    EXPECT_TRUE(ScreenShows("Please type the address of the server"));
    EXPECT_FALSE(fs::exists(dir_ / "responses"));
    EXPECT_FALSE(fs::exists(dir_ / "default.cfg"));

    Key(KEY_ENTER);  // the message goes, the dialog stays
    EXPECT_EQ(TXT_GetActiveWindow(), dialog);
    TXT_CloseWindow(dialog);
  }
}

// The second dialog is a new window, so what it shows must come from state kept outside the first
// one.
TEST_F(JoinGameTest, TheChoicesLastForTheRun) {
  InstallIWADs({"brask.wad"});
  JoinMultiGame();
  RunPass();
  Key(KEY_ENTER);
  TypeText("10.0.0.9");
  Key(KEY_ENTER);
  // This click must follow the typing: finishing an address switches the choice back to connecting
  // to it.
  ClickText("Auto-join LAN game");
  Key(KEY_ESCAPE);
  ASSERT_EQ(TXT_GetActiveWindow(), nullptr);

  JoinMultiGame();
  RunPass();
  EXPECT_TRUE(ScreenShows("( ) Connect to address: 10.0.0.9"));
  EXPECT_TRUE(ScreenShows("(\x07) Auto-join LAN game"));
}

using MultiplayerConfigTest = GameStartTest;

TEST_F(MultiplayerConfigTest, ShowsThePlayerNameAndTheTenMacros) {
  SetChatMacroDefaults();
  net_player_name = "player";
  MultiplayerConfig();
  RunPass();
  const std::vector<std::string> want = {
      "Multiplayer Configuration",
      "Player name: player",
      "Chat macros",
      "#1 I'm OK.",
      "#2 I'm not looking too good!",
      "#3 Help!",
      "#4 You suck!",
      "#5 Next time, scumbag...",
      "#6 Come here!",
      "#7 I'll take care of it.",
      "#8 Yes",
      "#9 No",
      "#10 I'm ready to kick butt!",
      "ESC=Close ENTER=Select",
  };
  EXPECT_EQ(WindowRows(), want);
  const auto [x, y] = Find("#10 ");
  for (int i = 0; i < 4; ++i) {
    // The low four bits of a cell's attribute are its foreground colour; the loop covers the three
    // characters of "#10" and the space after them.
    EXPECT_EQ(Attr(x + i, y) & 0x0f, TXT_COLOR_BRIGHT_CYAN) << i;
  }
}

TEST_F(MultiplayerConfigTest, EditsReachTheSettingsWithinTheirLimits) {
  SetChatMacroDefaults();
  net_player_name = "";
  MultiplayerConfig();
  RunPass();

  const auto [name_x, name_y] = Find("Player name:");
  // "Player name:" is 12 characters long, so the click lands three cells past its end, inside the
  // box.
  PushClick(name_x + 15, name_y, TXT_MOUSE_CODE_LEFT);
  RunPass();
  TypeText(std::string(30, 'n'));
  Key(KEY_ENTER);
  // 30 characters are typed into an empty name and 25 are kept.
  EXPECT_EQ(net_player_name, std::string(25, 'n'));

  // #10 edits chatmacro0.
  const auto [macro_x, macro_y] = Find("#10 ");
  PushClick(macro_x + 6, macro_y, TXT_MOUSE_CODE_LEFT);
  RunPass();
  for (int i = 0; i < 30; ++i) Key(KEY_BACKSPACE);
  TypeText("Over here! " + std::string(40, 'm'));
  Key(KEY_ENTER);
  // "Over here! " takes 11 of the 40 characters a macro may have, so 29 of the 40 typed "m"s fit.
  EXPECT_EQ(chat_macros[0], "Over here! " + std::string(29, 'm'));
  // Macro #9 is stored at index 9 and must keep its text, which would show an edit that went to
  // the wrong slot.
  EXPECT_EQ(chat_macros[9], std::optional<std::string>("No"));

  // The file names have to be set before M_SaveDefaults, so that it writes into dir_.
  brask_defaults.filename = (dir_ / "default.cfg").string();
  extra_defaults.filename = (dir_ / "qlx-brask.cfg").string();
  M_SaveDefaults();
  // The two settings go to different files, the macro to default.cfg and the player name to
  // qlx-brask.cfg, and the limits hold in the saved text as well.
  EXPECT_NE(ReadFileBytes(dir_ / "default.cfg")
                .find("chatmacro0                    \"Over here! " + std::string(29, 'm') + "\"\n"),
            std::string::npos);
  EXPECT_NE(ReadFileBytes(dir_ / "qlx-brask.cfg").find("player_name                   \"" + std::string(25, 'n') + "\"\n"),
            std::string::npos);
}

}  // namespace
