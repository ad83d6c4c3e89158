// The keyboard dialog on the scripted screen: its tables and options as drawn, the "Other keys"
// list in its scroll pane, the conflict groups exercised by binding keys through the real
// prompts, "Always run" carried by the joystick speed button, and the inverted mapping option.

#include "keyboard.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "binding_test_fixture.h"
#include "configfile.h"
#include "joystick.h"
#include "mainmenu.h"

namespace {

// What a key input shows for a key.
std::string Shown(int key) {
  // Zero is the value a cleared binding holds, so it is answered here without asking for a key
  // description.
  if (key == 0) return "(none)";
  char buf[20];
  TXT_GetKeyDescription(key, buf);
  return buf;
}

// Opens the dialogs and works them by what is drawn. OpenKeyboard comes first, then OpenOtherKeys
// where the pane is needed; it records pane_top_, on which PaneRows, DownArrow and ScrollTo
// depend. Bind works in both windows as long as the wanted row is in view.
class KeyboardTest : public BindingTest {
 protected:
  void OpenKeyboard() {
    ConfigKeyboard();
    keyboard_ = TXT_GetActiveWindow();
    RunPass();
  }

  void OpenOtherKeys() {
    const auto button = Find("Other keys...");
    ASSERT_TRUE(button.has_value());
    Click(*button);
    RunPass();
    ASSERT_TRUE(Shows(" - Weapons - "));
    // The pane opens scrolled to its top, so the first heading marks its upper left cell. That
    // cell stays the same while the contents scroll.
    pane_top_ = *Find(" - Weapons - ");
  }

  // The rows of the "Other keys" pane now in view, each as its label column without trailing
  // spaces.
  std::vector<std::string> PaneRows() const {
    std::vector<std::string> rows;
    // The pane shows 12 rows, and its label column is 25 cells wide. A blank row becomes an empty
    // string, since npos plus 1 is 0 and everything is erased.
    for (int y = pane_top_.second; y < pane_top_.second + 12; ++y) {
      std::string text = Text(pane_top_.first, y, 25);
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    return rows;
  }

  // The cell of the pane's scroll bar arrow pointing down.
  std::pair<int, int> DownArrow() const {
    // The bar stands at the pane's right edge, on a column that is not known here, so the pane's
    // last row, 11 below the first, is searched up to the screen's edge at column 80.
    for (int x = pane_top_.first; x < 80; ++x) {
      if (Char(x, pane_top_.second + 11) == 25) return {x, pane_top_.second + 11};
    }
    ADD_FAILURE() << "no scroll bar";
    return {0, 0};
  }

  // Turns the wheel over the pane until `label` is in view.
  void ScrollTo(const std::string& label) {
    // The wheel turns only downwards, so the label must be in view or further down. The limit of
    // 30 turns makes a label that never appears fail below instead of looping for ever.
    for (int i = 0; i < 30 && !Shows(label); ++i) {
      Click(pane_top_, TXT_MOUSE_CODE_WHEEL_DOWN);
      RunPass();
    }
    ASSERT_TRUE(Shows(label)) << label;
  }

  // Binds the key input right of `label` to a key, as a user does: a click on the binding (with
  // Shift held if asked), then the key.
  void Bind(const std::string& label, const int* variable, int key, bool shift = false) {
    // The binding is found by its label and by the text for the variable's present value, so the
    // variable passed must be the one that row shows.
    const auto binding = BindingOf(label, Shown(*variable));
    ASSERT_TRUE(binding.has_value()) << label;
    if (shift) PressShift();
    Click(*binding);
    // Shift is let go before the key is pressed, so it applies to the click that opens the prompt
    // and not to the new key.
    if (shift) ReleaseShift();
    ASSERT_TRUE(Shows("Press the new key...")) << label;
    Press(key);
    RunPass();
    // The prompt must be gone, which shows that the key was accepted; the changed variable is left
    // for the caller to check.
    ASSERT_FALSE(Shows("Press the new key...")) << label;
  }

  // The keyboard dialog's own window, to close it or to tell it from one opened over it.
  txt_window_t* keyboard_ = nullptr;
  std::pair<int, int> pane_top_{0, 0};
};

TEST_F(KeyboardTest, ShowsTheMovementAndActionTablesAndTheOptions) {
  OpenKeyboard();
  EXPECT_TRUE(Shows(" Keyboard configuration "));
  const auto origin = Find("Move Forward");
  ASSERT_TRUE(origin.has_value());
  const auto [x, y] = *origin;
  static const char* const kLines[] = {
      "Move Forward   UP       Strafe Left   ,       ",
      "Move Backward  DOWN     Strafe Right  .       ",
      "Turn Left      LEFT     Speed On      SHIFT   ",
      "Turn Right     RIGHT    Strafe On     ALT     ",
      nullptr,  // separator "Action"
      "Fire/Attack    CTRL     Use           SPACE   ",
      "Other keys...",
      nullptr,  // separator "Misc."
      "( ) Always run",
      "( ) Use native keyboard mapping",
  };
  // The index is also the row offset from "Move Forward". The null entries hold the places of the
  // separators at offsets 4 and 7, which are checked by their titles after the loop.
  for (int i = 0; i < static_cast<int>(std::size(kLines)); ++i) {
    if (kLines[i] == nullptr) continue;
    SCOPED_TRACE(kLines[i]);
    EXPECT_EQ(Text(x, y + i, static_cast<int>(std::strlen(kLines[i]))), kLines[i]);
  }
  EXPECT_NE(Row(y - 1).find(" Movement "), std::string::npos);
  EXPECT_NE(Row(y + 4).find(" Action "), std::string::npos);
  EXPECT_NE(Row(y + 7).find(" Misc. "), std::string::npos);
  // The window's actions share one row, 11 below the first table row.
  EXPECT_NE(Row(y + 11).find("ESC=Close"), std::string::npos);
  EXPECT_NE(Row(y + 11).find("T=Test"), std::string::npos);
  EXPECT_NE(Row(y + 11).find("ENTER=Select"), std::string::npos);
}

TEST_F(KeyboardTest, OtherKeysListsEverySectionAndBindingInOrder) {
  OpenKeyboard();
  OpenOtherKeys();
  EXPECT_TRUE(Shows(" Other keys "));
  EXPECT_TRUE(Shows("ESC=Close"));
  EXPECT_FALSE(Shows("T=Test"));

  // One click on the bar's down arrow moves the view one row: the top rows, one per click,
  // then the last view, give the whole list.
  std::vector<std::string> all;
  std::vector<std::string> view = PaneRows();
  for (int clicks = 0; clicks < 80; ++clicks) {
    all.push_back(view.front());
    Click(DownArrow());
    RunPass();
    const std::vector<std::string> next = PaneRows();
    // A click that changes nothing means the end is reached. The list has 62 rows and the pane
    // shows 12, so 50 clicks move it and the 51st does not, well within the limit of 80.
    if (next == view) break;
    view = next;
  }
  // The first row of the last view was already added in the loop, so the view is appended from its
  // second row: 51 rows from the loop and 11 from here make 62.
  all.insert(all.end(), view.begin() + 1, view.end());

  const std::vector<std::string> expected = {
      " - Weapons -", "Weapon 1", "Weapon 2", "Weapon 3", "Weapon 4", "Weapon 5", "Weapon 6",
      "Weapon 7", "Weapon 8", "Previous weapon", "Next weapon", "",
      " - Menu navigation -", "Activate menu", "Move cursor up", "Move cursor down",
      "Move slider left", "Move slider right", "Go to previous menu", "Activate menu item",
      "Confirm action", "Cancel action", "",
      " - Shortcut keys -", "Pause game", "Help screen", "Save game", "Load game",
      "Sound volume", "Toggle detail", "Quick save", "End game", "Toggle messages",
      "Quick load", "Quit game", "Toggle gamma", "Multiplayer spy", "Increase screen size",
      "Decrease screen size", "Display last message", "Finish recording demo", "",
      " - Multiplayer -", "Send message", "- to green", "- to indigo", "- to brown",
      "- to red", "",
      " - Map -", "Toggle map", "Zoom in", "Zoom out", "Maximum zoom out", "Follow mode",
      "Pan north", "Pan south", "Pan east", "Pan west", "Toggle grid", "Mark location",
      "Clear all marks",
  };
  EXPECT_EQ(all, expected);
  // The last row shows its binding in the second column.
  const auto last = Find("Clear all marks");
  ASSERT_TRUE(last.has_value());
  // The binding column starts 25 cells right of the labels, the width PaneRows cuts off.
  EXPECT_EQ(Text(last->first + 25, last->second, 8), "C       ");
}

TEST_F(KeyboardTest, OtherKeysScrollsWithKeysTheWheelAndTheBar) {
  OpenKeyboard();
  OpenOtherKeys();
  ASSERT_FALSE(Shows("Clear all marks"));
  // The limit ends the loop if the keys do not scroll; the check after it then fails.
  for (int i = 0; i < 80 && !Shows("Clear all marks"); ++i) Press(KEY_PGDN);
  EXPECT_TRUE(Shows("Clear all marks"));
  for (int i = 0; i < 80 && !Shows(" - Weapons - "); ++i) Press(KEY_UPARROW);
  EXPECT_TRUE(Shows(" - Weapons - "));

  // The view at the very top, the reference for the wheel: one turn down must change it and one
  // turn up must bring it back exactly.
  const std::vector<std::string> top = PaneRows();
  Click(pane_top_, TXT_MOUSE_CODE_WHEEL_DOWN);
  RunPass();
  EXPECT_NE(PaneRows(), top);
  Click(pane_top_, TXT_MOUSE_CODE_WHEEL_UP);
  RunPass();
  EXPECT_EQ(PaneRows(), top);
  Click(DownArrow());
  RunPass();
  // One click moves the view by one row, so the heading is gone and the row after it comes first.
  EXPECT_EQ(PaneRows().front(), "Weapon 1");
}

TEST_F(KeyboardTest, BindingAKeyClearsItOnlyWithinItsGroup) {
  enum Where { kMain, kOther };
  struct Case {
    const char* name;
    Where where;
    const char* label;
    int* variable;
    int key;
    bool shift;
    // All the settings expected to differ afterwards, by name, with their new values. A setting
    // that changes without being listed fails the case as much as a listed one that does not.
    std::map<std::string, int> changes;
  };
  // Binding fire to the up arrow, for example, takes the key from key_up in the same group, which
  // becomes 0. With Shift held key_up keeps it, and the map toggle can take F10 without touching
  // the quit key, which is in another group.
  const Case cases[] = {
      {"fire takes move forward's key", kMain, "Fire/Attack", &key_fire, KEY_UPARROW, false,
       {{"key_fire", KEY_UPARROW}, {"key_up", 0}}},
      {"with shift held both keep it", kMain, "Fire/Attack", &key_fire, KEY_UPARROW, true,
       {{"key_fire", KEY_UPARROW}}},
      {"the map toggle may share quit's key", kOther, "Toggle map", &key_map_toggle, KEY_F10,
       false, {{"key_map_toggle", KEY_F10}}},
      {"zoom in takes pan north's key", kOther, "Zoom in", &key_map_zoomin, KEY_UPARROW, false,
       {{"key_map_zoomin", KEY_UPARROW}, {"key_map_north", 0}}},
      {"send message takes the red player's key", kOther, "Send message", &key_multi_msg, 'r',
       false, {{"key_multi_msg", 'r'}, {"key_multi_msgplayer4", 0}}},
      {"the red player takes send message's key", kOther, "- to red", &key_multi_msgplayer[3],
       't', false, {{"key_multi_msgplayer4", 't'}, {"key_multi_msg", 0}}},
      {"confirm clears nothing", kOther, "Confirm action", &key_menu_confirm, 'n', false,
       {{"key_menu_confirm", 'n'}}},
      {"confirm clears nothing of any group", kOther, "Confirm action", &key_menu_confirm,
       KEY_UPARROW, false, {{"key_menu_confirm", KEY_UPARROW}}},
      {"nothing clears confirm", kOther, "Finish recording demo", &key_demo_quit, 'y',
       false, {{"key_demo_quit", 'y'}}},
      {"pause belongs to the game controls", kOther, "Pause game", &key_pause, '1', false,
       {{"key_pause", '1'}, {"key_weapon1", 0}}},
      {"a shortcut may share a weapon key", kOther, "Help screen", &key_menu_help, '1',
       false, {{"key_menu_help", '1'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the bindings of the case before, and has to come before the window is opened and the
    // settings are recorded.
    RestoreBuiltInConfig();
    OpenKeyboard();
    if (c.where == kOther) {
      OpenOtherKeys();
      ScrollTo(c.label);
    }
    // Recorded right before the binding, so that opening and scrolling the windows cannot count as
    // changes.
    const auto before = IntSettings();
    Bind(c.label, c.variable, c.key, c.shift);
    EXPECT_EQ(Changes(before), c.changes);
    while (TXT_GetActiveWindow() != nullptr) TXT_CloseWindow(TXT_GetActiveWindow());
  }
}

// With every key binding on the same key, binding one of them to that key again clears exactly
// the other members of its group, whichever section of the dialogs shows it.
TEST_F(KeyboardTest, EachGroupHoldsExactlyItsBindings) {
  const std::vector<std::string> controls = {
      "key_left", "key_right", "key_up", "key_down", "key_strafeleft", "key_straferight",
      "key_fire", "key_use", "key_strafe", "key_speed", "key_pause", "key_weapon1",
      "key_weapon2", "key_weapon3", "key_weapon4", "key_weapon5", "key_weapon6", "key_weapon7",
      "key_weapon8", "key_prevweapon", "key_nextweapon"};
  const std::vector<std::string> menu_nav = {
      "key_menu_activate", "key_menu_up", "key_menu_down", "key_menu_left", "key_menu_right",
      "key_menu_back", "key_menu_forward"};
  const std::vector<std::string> shortcuts = {
      "key_menu_help", "key_menu_save", "key_menu_load", "key_menu_volume", "key_menu_detail",
      "key_menu_qsave", "key_menu_endgame", "key_menu_messages", "key_spy", "key_menu_qload",
      "key_menu_quit", "key_menu_gamma", "key_menu_incscreen", "key_menu_decscreen",
      "key_message_refresh", "key_multi_msg", "key_multi_msgplayer1", "key_multi_msgplayer2",
      "key_multi_msgplayer3", "key_multi_msgplayer4"};
  const std::vector<std::string> map_keys = {
      "key_map_north", "key_map_south", "key_map_east", "key_map_west", "key_map_zoomin",
      "key_map_zoomout", "key_map_toggle", "key_map_maxzoom", "key_map_follow", "key_map_grid",
      "key_map_mark", "key_map_clearmark"};
  // For keys that belong to no group: the expected set of cleared settings is then empty.
  const std::vector<std::string> no_group;
  // Guards the lists above against a lost or doubled name: 21 + 7 + 20 + 12 = 60.
  ASSERT_EQ(controls.size() + menu_nav.size() + shortcuts.size() + map_keys.size(), 60u);

  enum Where { kMain, kOther };
  struct Case {
    const char* label;
    Where where;
    const char* name;
    const std::vector<std::string>* group;
  };
  const Case cases[] = {
      {"Fire/Attack", kMain, "key_fire", &controls},
      {"Turn Right", kMain, "key_right", &controls},
      {"Weapon 3", kOther, "key_weapon3", &controls},
      {"Pause game", kOther, "key_pause", &controls},
      {"Activate menu", kOther, "key_menu_activate", &menu_nav},
      {"Help screen", kOther, "key_menu_help", &shortcuts},
      {"- to brown", kOther, "key_multi_msgplayer3", &shortcuts},
      {"Toggle map", kOther, "key_map_toggle", &map_keys},
      {"Confirm action", kOther, "key_menu_confirm", &no_group},
      {"Cancel action", kOther, "key_menu_abort", &no_group},
      {"Finish recording demo", kOther, "key_demo_quit", &no_group},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RestoreBuiltInConfig();
    int* variable = nullptr;
    // The settings are spread over two collections, and both are needed to reach every key
    // binding.
    for (const default_collection_t* collection : {&brask_defaults, &extra_defaults}) {
      for (int i = 0; i < collection->numdefaults; ++i) {
        const default_t& d = collection->defaults[i];
        // Other kinds of setting keep their values; only the key bindings are overwritten with the
        // shared key.
        if (d.type != DEFAULT_KEY) continue;
        *static_cast<int*>(d.location) = 'k';
        if (d.name == std::string(c.name)) variable = static_cast<int*>(d.location);
      }
    }
    // Bind reads through this pointer, so a name found in neither collection must stop the test
    // here.
    ASSERT_NE(variable, nullptr);
    OpenKeyboard();
    if (c.where == kOther) {
      OpenOtherKeys();
      ScrollTo(c.label);
    }
    // Every binding already holds 'k' at this point, so the one bound again shows no change and
    // whatever differs afterwards was cleared by the binding.
    const auto before = IntSettings();
    Bind(c.label, variable, 'k');
    std::map<std::string, int> cleared;
    for (const std::string& name : *c.group) {
      // The bound setting is itself a member of its group but must not be cleared, so it is left
      // out.
      if (name != c.name) cleared[name] = 0;
    }
    EXPECT_EQ(Changes(before), cleared);
    EXPECT_EQ(*variable, 'k');
    while (TXT_GetActiveWindow() != nullptr) TXT_CloseWindow(TXT_GetActiveWindow());
  }
}

TEST_F(KeyboardTest, AClearedBindingShowsNone) {
  OpenKeyboard();
  Bind("Fire/Attack", &key_fire, KEY_UPARROW);
  const auto forward = BindingOf("Move Forward", "(none)");
  ASSERT_TRUE(forward.has_value());
  // The text is padded to the 8 cells of the column, so nothing of the old key name "UP" or its
  // neighbours remains.
  EXPECT_EQ(Text(forward->first, forward->second, 8), "(none)  ");
  EXPECT_TRUE(BindingOf("Fire/Attack", "UP").has_value());

  OpenOtherKeys();
  // Scrolling to the red player's row also leaves "Send message", four rows above it, in view, so
  // both can be read without moving the pane.
  ScrollTo("- to red");
  Bind("Send message", &key_multi_msg, 'r');
  EXPECT_TRUE(BindingOf("- to red", "(none)").has_value());
}

TEST_F(KeyboardTest, AlwaysRunIsCarriedByTheSpeedButton) {
  struct Case {
    int joybspeed;
    bool ticked;
    int after_toggle;
  };
  // From 20 up the box is ticked, and 19 is the last value that leaves it empty. Unticking stores
  // 0 and ticking stores 29, whatever the value was before.
  static constexpr Case kCases[] = {
      {29, true, 0}, {20, true, 0}, {1000, true, 0}, {19, false, 29}, {0, false, 29},
      {-1, false, 29}, {3, false, 29},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.joybspeed);
    joybspeed = c.joybspeed;
    OpenKeyboard();
    const auto box = Find(" Always run");
    ASSERT_TRUE(box.has_value());
    // The match starts at the blank after the closing bracket, so two cells to the left is the
    // place between the brackets, holding character 7 when ticked.
    EXPECT_EQ(Char(box->first - 2, box->second), c.ticked ? 7 : ' ');
    Click(*box);
    RunPass();
    EXPECT_EQ(joybspeed, c.after_toggle);
    EXPECT_EQ(Char(box->first - 2, box->second), c.ticked ? ' ' : 7);
    Click(*box);
    // A second click does not bring back the starting value: 1000 goes to 0 and then to 29, and 3
    // goes to 29 and then to 0.
    EXPECT_EQ(joybspeed, c.ticked ? 29 : 0);
    TXT_CloseWindow(keyboard_);
  }
}

TEST_F(KeyboardTest, TheMainMenuPresetOpensTheDialogWithAlwaysRunTicked) {
  // Starts with "Always run" off, so the 29 checked below must come from the preset.
  joybspeed = 2;
  MainMenu();
  RunPass();
  // The keys are pressed one at a time in the main menu; the whole sequence in this order sets off
  // the preset.
  for (int key : {
           KEY_F2, KEY_F2, KEY_F3, KEY_F3, KEY_HOME, KEY_END, KEY_HOME, KEY_END, int{'z'},
           int{'x'}, KEY_TAB}) {
    Press(key);
  }
  ASSERT_EQ(joybspeed, 29);
  TXT_CloseWindow(TXT_GetActiveWindow());  // the preset's notice
  RunPass();
  const auto entry = Find("Configure Keyboard");
  ASSERT_TRUE(entry.has_value());
  Click(*entry);
  RunPass();
  ASSERT_TRUE(Shows(" Keyboard configuration "));
  const auto box = Find(" Always run");
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(Char(box->first - 2, box->second), 7);
  // The preset also chose the native mapping.
  const auto native = Find(" Use native keyboard mapping");
  ASSERT_TRUE(native.has_value());
  EXPECT_EQ(Char(native->first - 2, native->second), 7);
}

// The box shows the opposite of the variable: at 1 it is empty and a click makes it 0; at 0 it is
// ticked and a click makes it 1.
TEST_F(KeyboardTest, NativeMappingIsTickedWhenTheSettingIsOff) {
  for (int start : {1, 0}) {
    SCOPED_TRACE(start);
    vanilla_keyboard_mapping = start;
    OpenKeyboard();
    const auto box = Find(" Use native keyboard mapping");
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(Char(box->first - 2, box->second), start == 0 ? 7 : ' ');
    Click(*box);
    EXPECT_EQ(vanilla_keyboard_mapping, start == 0 ? 1 : 0);
    TXT_CloseWindow(keyboard_);
  }
}

TEST_F(KeyboardTest, EachPressOfOtherKeysOpensANewWindow) {
  OpenKeyboard();
  OpenOtherKeys();
  txt_window_t* first = TXT_GetActiveWindow();
  TXT_CloseWindow(first);
  RunPass();
  OpenOtherKeys();
  // The second window is compared with the dialog and not with the first one, whose address may be
  // used again once it is closed.
  EXPECT_NE(TXT_GetActiveWindow(), keyboard_);
  // Escape closes just the upper window, so the dialog below must become the active one again.
  Press(KEY_ESCAPE);
  EXPECT_EQ(TXT_GetActiveWindow(), keyboard_);
}

}  // namespace
