// The main menu on the scripted screen: its window, the quit dialog and the hidden key sequence.

#include "mainmenu.h"

#include "compatibility.h"
#include "config_test_support.h"
#include "display.h"
#include "joystick.h"
#include "keyboard.h"
#include "mouse.h"
#include "sound.h"
#include "widget_test_fixture.h"

namespace {

class MainMenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    RestoreBuiltInConfig();
    WidgetTest::SetUp();
    cheat_sequence_index = 0;
    MainMenu();
    menu_ = TXT_GetActiveWindow();
    RunPass();
  }
  void TearDown() override {
    WidgetTest::TearDown();
    RestoreBuiltInConfig();
  }

  // Types the keys and runs one pass after each, as the main loop would.
  void Type(std::initializer_list<int> keys) {
    for (int key : keys) {
      PushKey(key);
      RunPass();
    }
  }
  void TypeSequence() {
    Type({KEY_F2, KEY_F2, KEY_F3, KEY_F3, KEY_HOME, KEY_END,
          KEY_HOME, KEY_END, 'z', 'x', KEY_TAB});
  }

  // Whether some row of the screen holds `text`.
  static bool ScreenShows(const std::string& text) { return FindText(text).first >= 0; }
  // The cell where `text` first appears, top to bottom, or (-1, -1).
  static std::pair<int, int> FindText(const std::string& text) {
    for (int y = 0; y < 25; ++y) {
      const std::size_t x = Row(y).find(text);
      if (x != std::string::npos) return {static_cast<int>(x), y};
    }
    return {-1, -1};
  }

  txt_window_t* menu_ = nullptr;
};

TEST_F(MainMenuTest, ShowsItsElevenRowsAndActions) {
  // Top to bottom, one row each, with one blank row between the launch entry and the network
  // entries.
  const struct {
    const char* label;
    int row;  // counted from the first entry
  } kEntries[] = {
      {"Configure Display", 0}, {"Configure Joystick", 1}, {"Configure Keyboard", 2},
      {"Configure Mouse", 3},   {"Configure Sound", 4},    {"Compatibility", 5},
      {"Save parameters and launch BRASK", 6},             {"Start a Network Game", 8},
      {"Join a Network Game", 9},                          {"Multiplayer Configuration", 10},
  };
  const int first_row = FindText(kEntries[0].label).second;
  ASSERT_GE(first_row, 0);
  for (const auto& entry : kEntries) {
    SCOPED_TRACE(entry.label);
    EXPECT_EQ(FindText(entry.label).second, first_row + entry.row);
  }
  EXPECT_TRUE(ScreenShows("Main Menu"));
  EXPECT_TRUE(ScreenShows("ESC=Quit"));
  EXPECT_TRUE(ScreenShows("F1=Warp"));
  EXPECT_TRUE(ScreenShows("ENTER=Select"));
}

TEST_F(MainMenuTest, TheHiddenSequenceAppliesThePresetAndShowsAFace) {
  TypeSequence();
  EXPECT_EQ(key_up, 'w');
  EXPECT_EQ(key_down, 's');
  EXPECT_EQ(key_strafeleft, 'a');
  EXPECT_EQ(key_straferight, 'd');
  EXPECT_EQ(mousebprevweapon, 4);
  EXPECT_EQ(mousebnextweapon, 3);
  EXPECT_EQ(snd_musicdevice, 3);
  EXPECT_EQ(joybspeed, 29);
  EXPECT_EQ(vanilla_savegame_limit, 0);
  EXPECT_EQ(vanilla_keyboard_mapping, 0);
  EXPECT_EQ(vanilla_demo_limit, 0);
  EXPECT_EQ(show_enbrask, 0);
  EXPECT_EQ(dclick_use, 0);
  EXPECT_EQ(novert, 1);
  EXPECT_NE(TXT_GetActiveWindow(), menu_);
  EXPECT_TRUE(ScreenShows("    \x01    "));
  EXPECT_TRUE(ScreenShows("ESC=Close"));
  EXPECT_EQ(TXT_GetActiveWindow()->actions[TXT_HORIZ_RIGHT], nullptr);
}

TEST_F(MainMenuTest, TheSequenceCanBeTypedAgainAfterTheFaceIsClosed) {
  TypeSequence();
  txt_window_t* first_face = TXT_GetActiveWindow();
  ASSERT_NE(first_face, menu_);
  Type({KEY_ESCAPE});
  ASSERT_EQ(TXT_GetActiveWindow(), menu_);
  key_up = KEY_UPARROW;
  TypeSequence();
  EXPECT_EQ(key_up, 'w');
  EXPECT_NE(TXT_GetActiveWindow(), menu_);
}

TEST_F(MainMenuTest, AWrongKeyResetsTheSequenceAndIsNotAFreshStart) {
  // F2 three times: the third breaks the sequence and does not count as its first key.
  Type({KEY_F2, KEY_F2, KEY_F2});
  Type({KEY_F3, KEY_F3, KEY_HOME, KEY_END, KEY_HOME, KEY_END,
        'z', 'x', KEY_TAB});
  EXPECT_EQ(key_up, KEY_UPARROW);
  EXPECT_EQ(TXT_GetActiveWindow(), menu_);

  // Typed in full after that, it works.
  TypeSequence();
  EXPECT_EQ(key_up, 'w');
}

TEST_F(MainMenuTest, KeysTypedInAnotherDialogDoNotCount) {
  // The first three keys reach the menu; the quit dialog is then opened with a click on its
  // action, which is no key and leaves the sequence where it is.
  Type({KEY_F2, KEY_F2, KEY_F3});
  const auto [quit_x, quit_y] = FindText("ESC=Quit");
  ASSERT_GE(quit_x, 0);
  PushClick(quit_x, quit_y, TXT_MOUSE_CODE_LEFT);
  RunPass();
  txt_window_t* dialog = TXT_GetActiveWindow();
  ASSERT_NE(dialog, menu_);
  ASSERT_TRUE(ScreenShows("Save settings?"));

  // The rest of the sequence, typed in the quit dialog, neither completes nor breaks it.
  Type({KEY_F3, KEY_HOME, KEY_END, KEY_HOME, KEY_END, 'z',
        'x', KEY_TAB});
  EXPECT_EQ(key_up, KEY_UPARROW);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);
  EXPECT_EQ(cheat_sequence_index, 3u);

  // Back in the menu (the dialog's ESC stays with the dialog), the sequence goes on from its
  // fourth key.
  Type({KEY_ESCAPE});
  ASSERT_EQ(TXT_GetActiveWindow(), menu_);
  Type({KEY_F3, KEY_HOME, KEY_END, KEY_HOME, KEY_END, 'z',
        'x', KEY_TAB});
  EXPECT_EQ(key_up, 'w');
  EXPECT_NE(TXT_GetActiveWindow(), menu_);
}

TEST_F(MainMenuTest, EscapeOpensTheQuitDialogAndEscapeThereReturns) {
  Type({KEY_ESCAPE});
  txt_window_t* dialog = TXT_GetActiveWindow();
  ASSERT_NE(dialog, menu_);
  EXPECT_TRUE(ScreenShows("Exiting setup."));
  EXPECT_TRUE(ScreenShows("Save settings?"));
  EXPECT_TRUE(ScreenShows("  Yes  "));
  EXPECT_TRUE(ScreenShows("  No   "));
  EXPECT_TRUE(ScreenShows("ESC=Abort"));
  EXPECT_FALSE(ScreenShows("ESC=Close"));
  // The dialog is at least 24 columns wide inside its frame.
  EXPECT_GE(dialog->window_w, 24u + 2u);
  Type({KEY_ESCAPE});
  EXPECT_EQ(TXT_GetActiveWindow(), menu_);
}

}  // namespace
