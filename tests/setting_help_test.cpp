// F1 in the dialogs: on every widget that can take the selection, in every dialog, a help window
// that names the widget's setting (or what its button or field does), closing with Escape or
// Enter back to the very same screen and selection; what the help window says of a setting; and
// the places that keep F1 for themselves.

#include "setting_help.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "compatibility.h"
#include "configfile.h"
#include "display.h"
#include "game_start_fixture.h"
#include "joystick.h"
#include "keyboard.h"
#include "level_warp.h"
#include "mainmenu.h"
#include "mouse.h"
#include "multiplayer.h"
#include "setting_text.h"
#include "sound.h"
#include "start_game.h"
#include "support/scripted_backend.h"
#include "support/sdl_dummy_display.h"
#include "support/simulated_joystick.h"
#include "txt_checkbox.h"
#include "txt_inputbox.h"
#include "txt_joybinput.h"
#include "txt_keyinput.h"
#include "txt_mouseinput.h"
#include "txt_scrollpane.h"
#include "txt_spinctrl.h"

namespace {

// Every widget of `widget`'s tree that can take the selection, in the order of its tables.
void CollectSelectable(txt_widget_t* widget, std::vector<txt_widget_t*>& found) {
  if (widget == nullptr) return;
  if (widget->widget_class == &txt_table_class) {
    for (txt_widget_t* cell : TXT_AsRecord<txt_table_t>(widget)->widgets) CollectSelectable(cell, found);
  } else if (widget->widget_class == &txt_scrollpane_class) {
    CollectSelectable(TXT_AsRecord<txt_scrollpane_t>(widget)->child, found);
  } else if (TXT_SelectableWidget(widget)) {
    found.push_back(widget);
  }
}

// Selects `widget` in every table on its way up to its window.
void SelectAlongTheWay(txt_widget_t* widget) {
  for (txt_widget_t* child = widget; child->parent != nullptr; child = child->parent) {
    if (child->parent->widget_class == &txt_table_class) {
      TXT_SelectWidget(TXT_AsRecord<txt_table_t>(child->parent), child);
    }
  }
}

// Scrolls every scroll pane above `widget` (as laid out last) so that its top row shows it, as
// the arrow keys that select it would.
void ScrollIntoView(txt_widget_t* widget) {
  for (txt_widget_t* above = widget->parent; above != nullptr; above = above->parent) {
    if (above->widget_class == &txt_scrollpane_class) {
      TXT_AsRecord<txt_scrollpane_t>(above)->y += widget->y - above->y;
    }
  }
}

// The setting a widget edits in place, when it is one of the table's.
const setting_facts_t* EditedSetting(txt_widget_t* widget) {
  const void* variable = nullptr;
  if (widget->widget_class == &txt_checkbox_class) variable = TXT_AsRecord<txt_checkbox_t>(widget)->variable;
  if (widget->widget_class == &txt_spincontrol_class) variable = TXT_AsRecord<txt_spincontrol_t>(widget)->value.i;
  if (widget->widget_class == &txt_inputbox_class) variable = TXT_AsRecord<txt_inputbox_t>(widget)->value;
  if (widget->widget_class == &txt_key_input_class) variable = TXT_AsRecord<txt_key_input_t>(widget)->variable;
  if (widget->widget_class == &txt_mouse_input_class) variable = TXT_AsRecord<txt_mouse_input_t>(widget)->variable;
  if (widget->widget_class == &txt_joystick_input_class) {
    variable = TXT_AsRecord<txt_joystick_input_t>(widget)->variable;
  }
  return variable != nullptr ? FindFactsOf(variable) : nullptr;
}

class SettingHelpTest : public GameStartTest {
 protected:
  void SetUp() override {
    GameStartTest::SetUp();
    // The display dialog remembers the size last chosen for the whole run.
    selected_screen_width = selected_screen_height = 0;
    InstallHelpKey();
  }
  void TearDown() override {
    RemoveHelpKey();
    GameStartTest::TearDown();
    selected_screen_width = selected_screen_height = 0;
  }

  // Every cell as the back end shows it: characters and colours.
  static std::vector<std::pair<std::string, std::vector<int>>> Screen() {
    std::vector<std::pair<std::string, std::vector<int>>> rows;
    for (int y = 0; y < 25; ++y) {
      std::vector<int> attrs;
      for (int x = 0; x < 80; ++x) attrs.push_back(Attr(x, y));
      rows.emplace_back(Row(y), attrs);
    }
    return rows;
  }

  static std::string ScreenText() {
    std::string text;
    for (int y = 0; y < 25; ++y) text += Row(y) + "\n";
    return text;
  }

  // The rows of the top window's frame, joined with spaces (as WindowRows gives them).
  static std::string HelpText() {
    std::string text;
    for (const std::string& row : WindowRows()) text += row + "\n";
    return text;
  }

  // F1 on each selectable widget of the top window, checked as described at the top, and the
  // number of widgets checked.
  static int CheckEveryWidget() {
    txt_window_t* dialog = TXT_GetActiveWindow();
    std::vector<txt_widget_t*> widgets;
    CollectSelectable(&dialog->table.widget, widgets);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      txt_widget_t* widget = widgets[i];
      SelectAlongTheWay(widget);
      RunPass();
      ScrollIntoView(widget);
      RunPass();
      const auto before = Screen();
      const std::string seen = ScreenText();
      EXPECT_EQ(HelpTarget(dialog), widget);

      Key(KEY_F1);
      txt_window_t* help = TXT_GetActiveWindow();
      if (help == dialog || help == nullptr || !help->title) {
        ADD_FAILURE() << "no help window for widget " << i << " of\n" << seen;
        continue;
      }
      const std::string title = *help->title;
      const std::string text = HelpText();
      SCOPED_TRACE(title + "\n" + text);
      EXPECT_FALSE(title.empty());
      // Whole on the screen, between the desktop's title and its bottom bar.
      EXPECT_GE(help->window_y, 1);
      EXPECT_LE(help->window_y + static_cast<int>(help->window_h), 24);
      EXPECT_GE(help->window_x, 0);
      EXPECT_LE(help->window_x + static_cast<int>(help->window_w), 80);
      if (const setting_facts_t* facts = EditedSetting(widget)) {
        // The widget's own setting, by its label, key and value now.
        EXPECT_EQ(title, SettingTitle(*facts));
        EXPECT_NE(text.find(std::string("Key: ") + facts->key + "\n"), std::string::npos);
        EXPECT_NE(text.find("Now: " + ShownValue(*facts, CurrentValue(*facts))), std::string::npos);
      }
      // Whatever the widget is, its help is named as the dialog names it.
      EXPECT_NE(seen.find(title), std::string::npos) << "the dialog does not show " << title;
      // The first row of text under the title is the description, where the focus rests.
      const txt_focus_t focus = txt_test::ScriptedBackend::Focus();
      EXPECT_EQ(focus.x, help->window_x + 2);
      EXPECT_EQ(focus.y, help->window_y + 3);
      EXPECT_NE(Char(focus.x, focus.y), ' ');

      Key(i % 2 == 0 ? KEY_ESCAPE : KEY_ENTER);
      EXPECT_EQ(TXT_GetActiveWindow(), dialog);
      EXPECT_TRUE(Screen() == before) << "not as before:\n" << ScreenText() << "was\n" << seen;
      EXPECT_EQ(HelpTarget(dialog), widget);
    }
    return static_cast<int>(widgets.size());
  }

  static void CloseAll() {
    while (txt_window_t* window = TXT_GetActiveWindow()) TXT_CloseWindow(window);
  }
};

struct DialogCase {
  const char* name;
  std::function<void()> open;
  int widgets;  // the selectable widgets it holds
};

TEST_F(SettingHelpTest, EveryWidgetOfEveryDeviceDialogHasItsHelp) {
  txt_test::SdlDummyDisplay display;
  SimulatedJoysticks joysticks({{"Pad", {0, 0}}});
  fullscreen = 0;  // the window sizes, each a button
  const DialogCase kCases[] = {
      // 10 bindings, "Other keys...", the two check boxes.
      {"keyboard", [] { ConfigKeyboard(); }, 13},
      {"other keys", [] { ConfigKeyboard(); OtherKeysDialog(nullptr, nullptr); }, 53},
      // Four check boxes, three spin controls, three bindings and "More buttons...".
      {"mouse", [] { ConfigMouse(); }, 11},
      {"more mouse buttons", [] { ConfigMouse(); ConfigExtraButtons(nullptr, nullptr); }, 6},
      // The check box, "Current joystick", eight bindings.
      {"joystick", [] { ConfigJoystick(); }, 10},
      {"sound", [] { ConfigSound(); }, 5},
      {"compatibility", [] { CompatibilitySettings(); }, 2},
      // Full screen, four depths, ten window sizes.
      {"display", [] { ConfigDisplay(); }, 15},
      {"advanced display", [] { ConfigDisplay(); Key('a'); }, 2},
      {"multiplayer", [] { MultiplayerConfig(nullptr, nullptr); }, 11},
      {"quit", [] { QuitConfirm(nullptr, nullptr); }, 2},
  };
  for (const DialogCase& c : kCases) {
    SCOPED_TRACE(c.name);
    c.open();
    RunPass();
    EXPECT_EQ(CheckEveryWidget(), c.widgets);
    CloseAll();
  }
}

TEST_F(SettingHelpTest, EveryWidgetOfTheGameStartDialogsHasItsHelp) {
  InstallIWADs({"brask.wad", "brask2.wad"});  // a list of games to choose from
  const DialogCase kCases[] = {
      // The game, skill, level, three monster options, "Add extra parameters...".
      {"level warp", [] { WarpMenu(nullptr, nullptr); }, 7},
      // And the game type, the time limit, the master server and the port.
      {"network game", [] { StartMultiGame(nullptr, nullptr); }, 11},
      // The game, the two ways to join, the address, "Add extra parameters...".
      {"join", [] { JoinMultiGame(nullptr, nullptr); }, 5},
      {"select level", [] { WarpMenu(nullptr, nullptr); LevelSelectDialog(nullptr, nullptr); }, 36},
      {"WAD files", [] { WarpMenu(nullptr, nullptr); Key('w'); }, 10},
      {"extra parameters", [] { WarpMenu(nullptr, nullptr); OpenExtraParamsWindow(nullptr, nullptr); }, 10},
  };
  for (const DialogCase& c : kCases) {
    SCOPED_TRACE(c.name);
    c.open();
    RunPass();
    EXPECT_EQ(CheckEveryWidget(), c.widgets);
    CloseAll();
  }
}

class HelpWindowTest : public SettingHelpTest {
 protected:
  // Selects the widget on the lowest row showing `text` (the first one on that row that ends
  // past the text's start: a check box's own label, or the control beside a label), and
  // presses F1.
  static void HelpOn(const std::string& text) {
    txt_window_t* dialog = TXT_GetActiveWindow();
    int x = -1;
    int y = 24;
    for (; y >= 0 && x < 0; --y) {
      const std::size_t at = Row(y).find(text);
      if (at != std::string::npos) x = static_cast<int>(at);
    }
    ++y;
    ASSERT_GE(x, 0) << "not on the screen: " << text;
    std::vector<txt_widget_t*> widgets;
    CollectSelectable(&dialog->table.widget, widgets);
    const auto on_row = std::find_if(widgets.begin(), widgets.end(), [&](txt_widget_t* widget) {
      return widget->y == y && widget->x + static_cast<int>(widget->w) > x;
    });
    ASSERT_NE(on_row, widgets.end()) << "nothing to select on the row of " << text;
    SelectAlongTheWay(*on_row);
    RunPass();
    Key(KEY_F1);
  }
};

TEST_F(HelpWindowTest, ASettingsHelpSaysWhereItIsSavedItsValuesAndTheDialogsActions) {
  brask_defaults.filename = (dir_ / "default.cfg").string();
  mouseSensitivity = 12;
  ConfigMouse();
  RunPass();
  HelpOn("Speed");
  EXPECT_EQ(WindowRows(), (std::vector<std::string>{
                              "Speed",
                              "The speed of the mouse in the game: the higher, the faster.",
                              "File: " + (dir_ / "default.cfg").string(),
                              "Key: mouse_sensitivity",
                              "Built-in: 5",
                              "Values: 1 to 256",
                              "Now: 12",
                              "T=Test Starts the game to try the keyboard, mouse and joystick",
                              "settings as they are now, without saving them. The setup",
                              "program waits until the game ends.",
                              "ESC=Close ENTER=OK",
                          }));
  // The value now is read when F1 is pressed.
  Key(KEY_ENTER);
  mouseSensitivity = 200;
  HelpOn("Speed");
  EXPECT_TRUE(ScreenShows("Now:      200"));
  // A path too long for its line shows its end.
  Key(KEY_ENTER);
  const std::string deep = (dir_ / std::string(80, 'd') / "default.cfg").string();
  brask_defaults.filename = deep;
  HelpOn("Speed");
  EXPECT_TRUE(ScreenShows("File:     ..." + deep.substr(deep.size() - 57) + " "));
}

TEST_F(HelpWindowTest, EachKindOfValueIsToldAsItsWidgetShowsIt) {
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* row;    // the row of the widget
    const char* title;
    std::vector<const char*> shows;  // rows of the help window
  };
  const Case kCases[] = {
      {"a key binding", [] { key_fire = 'k'; ConfigKeyboard(); }, "Fire/Attack", "Fire/Attack",
       {"Key: key_fire", "Built-in: CTRL", "Values: any key but ESC, or (none)", "Now: K"}},
      {"a binding with no key", [] { key_up = 0; ConfigKeyboard(); }, "Move Forward", "Move Forward",
       {"Built-in: UP", "Now: (none)"}},
      {"a mouse button", [] { mousebfire = 5; ConfigMouse(); }, "Fire weapon", "Fire weapon",
       {"Key: mouseb_fire", "Built-in: LEFT", "Values: LEFT, RIGHT, MID, BUTTON #4 to BUTTON #15, or (none)",
        "Now: BUTTON #6"}},
      {"an inverted check box", [] { novert = 1; ConfigMouse(); }, "Allow vertical", "Allow vertical mouse movement",
       {"Key: novert", "Built-in: ticked (0)", "Values: ticked (0) or not ticked (1)", "Now: not ticked (1)"}},
      {"a float spin control", [] { mouse_acceleration = 3.5f; ConfigMouse(); }, "Acceleration  ",
       "Acceleration", {"Built-in: 2.0", "Values: 1.0 to 5.0 in steps of 0.1", "Now: 3.5"}},
      {"a device list", [] { snd_sfxdevice = 1; ConfigSound(); }, "Sound effects ", "Sound effects",
       {"Key: snd_sfxdevice", "Built-in: Digital (3)", "Values: Disabled (0), PC speaker (1) or Digital (3)",
        "Now: PC speaker (1)"}},
      {"a device no choice stores", [] { snd_musicdevice = 9; ConfigSound(); }, "Music playback",
       "Music playback", {"Built-in: Native MIDI (8)", "Now: OPL (Adlib/SB) (9)"}},
      {"a text", [] { chat_macros[3] = "Over here"; MultiplayerConfig(nullptr, nullptr); }, "#3 ", "#3",
       {"Key: chatmacro3", "Built-in: \"Help!\"", "Values: up to 40 printable ASCII characters",
        "Now: \"Over here\""}},
      {"a check box of the compatibility dialog", [] { vanilla_demo_limit = 0; CompatibilitySettings(); },
       "Vanilla demo limit", "Vanilla demo limit", {"File: qlx-brask.cfg", "Key: vanilla_demo_limit",
        "Built-in: ticked (1)", "Now: not ticked (0)"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    c.open();
    RunPass();
    HelpOn(c.row);
    const std::vector<std::string> rows = WindowRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), c.title);
    for (const char* row : c.shows) {
      EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << "no row " << row << " in\n" << HelpText();
    }
    CloseAll();
  }
}

TEST_F(HelpWindowTest, AButtonsHelpSaysWhatItDoes) {
  ConfigKeyboard();
  RunPass();
  HelpOn("Other keys...");
  const std::vector<std::string> rows = WindowRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Other keys...");
  EXPECT_EQ(rows[1], "Opens \"Other keys\": the keys for weapons, menu navigation, shortcuts,");
  // No file, no key: the button holds no setting.
  EXPECT_EQ(HelpText().find("Key:"), std::string::npos);
  EXPECT_NE(HelpText().find("T=Test"), std::string::npos);
}

TEST_F(HelpWindowTest, TheDialogsKeysAreLeftOutWhenTheyWouldNotFitOnTheScreen) {
  struct Case {
    int paragraphs;
    bool keys_listed;
  };
  // The paragraphs take a row each and a blank one between two, the facts six with the blank row
  // above them, the frame six, and the keys four (a blank row and three of "T=Test"): with four
  // paragraphs 23 rows, all the screen has between its bars.
  for (const Case& c : {Case{1, true}, Case{4, true}, Case{5, false}}) {
    SCOPED_TRACE(c.paragraphs);
    ConfigKeyboard();
    RunPass();
    help_text_t help = SettingHelp(FactsOf(&key_fire));
    help.paragraphs.assign(static_cast<std::size_t>(c.paragraphs), "A line of text.");
    OpenHelpWindow(help);
    RunPass();
    const txt_window_t* window = TXT_GetActiveWindow();
    EXPECT_GE(window->window_y, 1);
    EXPECT_LE(window->window_y + static_cast<int>(window->window_h), 24);
    EXPECT_EQ(HelpText().find("T=Test") != std::string::npos, c.keys_listed) << HelpText();
    EXPECT_NE(HelpText().find("Now: CTRL"), std::string::npos);
    CloseAll();
  }
}

TEST_F(HelpWindowTest, TheDisplaysSizesAreOneSettingOfTwoKeysAmongTheSizesOffered) {
  txt_test::SdlDummyDisplay display;
  fullscreen = 0;
  screen_width = 640;
  screen_height = 480;
  ConfigDisplay();
  RunPass();
  HelpOn("800x600");
  const std::vector<std::string> rows = WindowRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "Window size");
  const std::string text = HelpText();
  EXPECT_NE(text.find("Keys: screen_width, screen_height\nBuilt-in: 320x200\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Values: 256x200, 320x240, 512x400, 640x480, 800x600, 960x720,\n"
                      "1024x800, 1280x960, 1280x1000 or 1600x1200\nNow: 640x480\n"),
            std::string::npos)
      << text;
  Key(KEY_ESCAPE);
  // Without aspect correction the dialog offers other sizes, and the help says so.
  Key('a');
  HelpOn("Fix aspect ratio");
  EXPECT_TRUE(ScreenShows("Key:      aspect_ratio_correct"));
  Key(KEY_ESCAPE);
  Key(' ');
  Key(KEY_ESCAPE);
  HelpOn("640x400");
  EXPECT_NE(HelpText().find("Values: 320x200, 640x400, 960x600, 1280x800 or 1600x1000\n"), std::string::npos)
      << HelpText();
}

TEST_F(HelpWindowTest, TheJoysticksButtonSaysWhichJoystickItShowsAndWhatItStarts) {
  struct Case {
    const char* name;
    int index;
    const char* now;
  };
  const Case kCases[] = {{"none chosen", -1, "Now: None set"}, {"the pad", 0, "Now: Pad"}};
  SimulatedJoysticks joysticks({{"Pad", {0, 0}}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    joystick_index = c.index;
    ConfigJoystick();
    RunPass();
    HelpOn("Current joystick");
    const std::string text = HelpText();
    EXPECT_EQ(WindowRows().front(), "Current joystick");
    EXPECT_NE(text.find("Key: joystick_index\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(c.now) + "\n"), std::string::npos) << text;
    // The setting's description, then what the button starts.
    EXPECT_LT(text.find("The joystick the game uses"), text.find("Starts the joystick calibration"));
    CloseAll();
  }
}

TEST_F(HelpWindowTest, TheMainMenuAndAKeyPromptKeepF1AndAWindowWithNothingSelectedIgnoresIt) {
  // The main menu: F1 is "Warp".
  MainMenu();
  RunPass();
  Key(KEY_F1);
  ASSERT_NE(TXT_GetActiveWindow(), nullptr);
  EXPECT_EQ(*TXT_GetActiveWindow()->title, "Level Warp");
  CloseAll();

  // A key binding's prompt binds F1.
  ConfigKeyboard();
  RunPass();
  HelpOn("Fire/Attack");
  Key(KEY_ESCAPE);
  txt_window_t* dialog = TXT_GetActiveWindow();
  Key(KEY_ENTER);
  ASSERT_NE(TXT_GetActiveWindow(), dialog);
  Key(KEY_F1);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);
  EXPECT_EQ(key_fire, KEY_F1);
  CloseAll();

  // A mouse button's prompt and a message window have nothing selected: F1 opens nothing.
  ConfigMouse();
  RunPass();
  HelpOn("Fire weapon");
  Key(KEY_ESCAPE);
  Key(KEY_ENTER);
  txt_window_t* prompt = TXT_GetActiveWindow();
  Key(KEY_F1);
  EXPECT_EQ(TXT_GetActiveWindow(), prompt);
  EXPECT_EQ(mousebfire, 0);
  CloseAll();
  txt_window_t* message = TXT_NewWindow("A message");
  TXT_AddWidget(message, TXT_NewLabel("Nothing to select"));
  Key(KEY_F1);
  EXPECT_EQ(TXT_GetActiveWindow(), message);
}

TEST_F(HelpWindowTest, AnInputBoxBeingTypedInTakesF1) {
  MultiplayerConfig(nullptr, nullptr);
  RunPass();
  txt_window_t* dialog = TXT_GetActiveWindow();
  HelpOn("#1 ");
  Key(KEY_ESCAPE);
  Key(KEY_ENTER);  // typing starts
  Key(KEY_F1);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);
}

TEST_F(SettingHelpTest, WithoutTheHelpKeyF1DoesNothingInADialog) {
  RemoveHelpKey();
  ConfigMouse();
  RunPass();
  txt_window_t* dialog = TXT_GetActiveWindow();
  const auto before = Screen();
  Key(KEY_F1);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);
  EXPECT_TRUE(Screen() == before);
}

}  // namespace
