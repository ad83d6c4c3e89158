// The settings as a unit, without the store, the toolkit or SDL: the table of facts, the
// variables it describes, and the rules of the settings that the dialogs and quelix-config share
// (conflict groups, sound modes, the nearest window size, the full-screen rule, key names).

#include "settings_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "display_modes.h"
#include "key_names.h"

namespace {

// Every integer setting back at its built-in value after each test.
class SettingsTest : public ::testing::Test {
 protected:
  // Copies the values in table order, so that kept_[i] belongs to kSettings[i]; Restore relies on
  // that pairing.
  void SetUp() override {
    for (const setting_facts_t& facts : kSettings) kept_.push_back(CurrentValue(facts));
  }
  void TearDown() override { Restore(); }

  // Every setting back to what it held before the test.
  void Restore() {
    // kept_ is only read here, so a test may call this before each of its cases as well as leaving
    // it to TearDown.
    for (std::size_t i = 0; i < kept_.size(); ++i) StoreValue(kSettings[i], kept_[i]);
  }

 private:
  // Values of every type, integers, floats and strings alike, one for each entry of kSettings.
  std::vector<setting_value_t> kept_;
};

TEST(SettingsTable, EachKeyOnceAndEachVariableOnceInTheirFiles) {
  std::set<std::string> keys;
  std::set<const void*> variables;
  for (const setting_facts_t& facts : kSettings) {
    EXPECT_TRUE(keys.insert(facts.key).second) << facts.key;
    // Two settings on one variable would overwrite each other, and FindFactsOf could not tell
    // which one an address means.
    EXPECT_TRUE(variables.insert(facts.location).second) << facts.key;
    // Compares addresses: the lookups must return the table's own entry, not an equal copy. Other
    // tests tell settings apart by address too.
    EXPECT_EQ(FindFacts(facts.key), &facts);
    EXPECT_EQ(FindFactsOf(facts.location), &facts);
  }
  EXPECT_EQ(SettingsOf(setting_file_t::main).size(), 43u);
  EXPECT_EQ(SettingsOf(setting_file_t::extra).size(), 89u);
  // The sizes alone would not notice a setting listed under the wrong file, so each entry's file
  // is checked as well.
  for (const setting_facts_t& facts : SettingsOf(setting_file_t::main)) EXPECT_EQ(facts.file, setting_file_t::main);
  for (const setting_facts_t& facts : SettingsOf(setting_file_t::extra)) EXPECT_EQ(facts.file, setting_file_t::extra);
  // Together with the last key of the extra file, this pins the order in which SettingsOf returns
  // the settings, which the counts do not cover.
  EXPECT_EQ(std::string(SettingsOf(setting_file_t::main).front().key), "mouse_sensitivity");
  EXPECT_EQ(std::string(SettingsOf(setting_file_t::extra).back().key), "key_multi_msgplayer4");
  EXPECT_EQ(FindFacts("no_such_key"), nullptr);
  // A local variable's address cannot be in the table, so looking it up must give null.
  int elsewhere = 0;
  EXPECT_EQ(FindFactsOf(&elsewhere), nullptr);
}

// Reads the variables as the program initialised them. This holds in any test order only while
// each test that writes settings puts them back, as SettingsTest does.
TEST(SettingsTable, TheVariablesStartAtTheTablesBuiltInValues) {
  for (const setting_facts_t& facts : kSettings) {
    SCOPED_TRACE(facts.key);
    const setting_value_t now = CurrentValue(facts);
    switch (facts.type) {
      case DEFAULT_FLOAT:
        EXPECT_EQ(std::get<float>(now), facts.builtin_float);
        break;
      case DEFAULT_STRING:
        // The chat macros and the player name stay unset until the start-up defaults; the
        // video driver starts as its (empty) built-in text.
        if (std::string(facts.key) == "video_driver") {
          // An optional holding "" is not the same as an empty optional: the first is a set but
          // blank text, the second is unset.
          EXPECT_EQ(std::get<std::optional<std::string>>(now), std::optional<std::string>(""));
        } else {
          EXPECT_EQ(std::get<std::optional<std::string>>(now), std::nullopt);
        }
        break;
      // Plain integers and key codes are both stored as int, so one case serves them.
      default:
        EXPECT_EQ(std::get<int>(now), facts.builtin_int);
        break;
    }
  }
  // A few values as the engine's files have them, so that the table itself is checked too.
  EXPECT_EQ(FindFacts("mouse_sensitivity")->builtin_int, 5);
  EXPECT_EQ(FindFacts("key_right")->builtin_int, KEY_RIGHTARROW);
  EXPECT_EQ(FindFacts("opl_io_port")->builtin_int, 0x388);
  EXPECT_EQ(FindFacts("mouse_acceleration")->builtin_float, 2.0f);
  EXPECT_EQ(std::string(FindFacts("chatmacro0")->builtin_text), "I'm ready to kick butt!");
}

TEST(SettingsTable, WhatADialogOffersIsStatedWholeForEveryKindOfWidget) {
  for (const setting_facts_t& facts : kSettings) {
    SCOPED_TRACE(facts.key);
    ASSERT_NE(facts.description, nullptr);
    EXPECT_NE(std::string(facts.description), "");
    // Settings without a widget stop at the label, as the range and choice checks below do not
    // apply to them.
    if (facts.widget == widget_t::none) {
      // No dialog shows it; its label is the name its help and the manual give it.
      EXPECT_EQ(facts.dialog, nullptr);
      ASSERT_NE(facts.label, nullptr);
      EXPECT_GT(std::string(facts.label).size(), 1u);
      continue;
    }
    ASSERT_NE(facts.dialog, nullptr);
    ASSERT_NE(facts.label, nullptr);
    EXPECT_GT(std::string(facts.label).size(), 1u);
    switch (facts.widget) {
      case widget_t::check_box:
      case widget_t::inverted_check_box:
        EXPECT_EQ(facts.type, DEFAULT_INT);
        EXPECT_EQ(facts.min, 0);
        EXPECT_EQ(facts.max, 1);
        break;
      case widget_t::spin_control:
      // Calibration shares the spin control's rule: a real range with the built-in value inside
      // it.
      case widget_t::calibration:
        EXPECT_LT(facts.min, facts.max);
        EXPECT_GE(facts.builtin_int, facts.min);
        EXPECT_LE(facts.builtin_int, facts.max);
        break;
      case widget_t::float_spin_control: {
        EXPECT_EQ(facts.type, DEFAULT_FLOAT);
        EXPECT_GT(facts.float_step, 0.0f);
        EXPECT_LT(facts.float_min, facts.float_max);
        // The range must be a whole number of steps, or stepping up from the minimum would miss
        // the maximum. From 1.0 to 5.0 by 0.1 is 40 steps and passes; a span of 0.25 by 0.1 is 2.5
        // steps, which rounds to 3 and fails by 0.5. The tolerance covers float rounding, since
        // 0.1 has no exact float.
        const float steps = (facts.float_max - facts.float_min) / facts.float_step;
        EXPECT_NEAR(steps, static_cast<float>(static_cast<int>(steps + 0.5f)), 1e-3f);
        break;
      }
      case widget_t::input_box:
        EXPECT_EQ(facts.type, DEFAULT_STRING);
        EXPECT_GT(facts.max, 0);
        // A null built-in text has no length to check, and building a std::string from null is
        // undefined. Any other must fit the number of characters the box takes.
        if (facts.builtin_text != nullptr) {
          EXPECT_LE(std::string(facts.builtin_text).size(), static_cast<std::size_t>(facts.max));
        }
        break;
      case widget_t::key_input:
        EXPECT_EQ(facts.type, DEFAULT_KEY);
        EXPECT_EQ(std::string(facts.dialog), kKeyboardDialog);
        // Escape is allowed as a built-in value whatever KeyOffered says of it.
        EXPECT_TRUE(KeyOffered(facts.builtin_int) || facts.builtin_int == KEY_ESCAPE) << facts.builtin_int;
        break;
      case widget_t::mouse_input:
      case widget_t::joystick_input:
        EXPECT_EQ(facts.min, -1);
        EXPECT_GT(facts.max, 0);
        // Only the lower end is checked here, and -1, one below button 0, is an accepted built-in
        // value.
        EXPECT_GE(facts.builtin_int, facts.min);
        break;
      case widget_t::dropdown: {
        ASSERT_NE(facts.choices, nullptr);
        // An assertion that stops the test, as the loop below reads through choices.
        ASSERT_GT(facts.choices->count, 0);
        bool builtin_offered = false;
        for (int i = 0; i < facts.choices->count; ++i) {
          builtin_offered = builtin_offered || facts.choices->values[i] == facts.builtin_int;
        }
        // If the built-in value were missing from the list, a user could not pick it again after
        // choosing something else.
        EXPECT_TRUE(builtin_offered);
        break;
      }
      case widget_t::mode_buttons:
      case widget_t::depth_buttons:
      case widget_t::none:
        break;
    }
  }
}

TEST(SettingsTable, ConflictGroupsAreTheDialogsGroupsOfBindings) {
  std::map<conflict_group_t, int> members;
  for (const setting_facts_t& facts : kSettings) {
    SCOPED_TRACE(facts.key);
    // operator[] starts a new group at 0, so a group without settings would count as 0 in the
    // checks below.
    ++members[facts.group];
    switch (facts.group) {
      case conflict_group_t::mouse_buttons:
        EXPECT_EQ(facts.widget, widget_t::mouse_input);
        break;
      case conflict_group_t::joystick_buttons:
        EXPECT_EQ(facts.widget, widget_t::joystick_input);
        break;
      case conflict_group_t::none:
        break;
      // The remaining groups, game controls, menu navigation, shortcuts and map, consist of keys
      // only.
      default:
        EXPECT_EQ(facts.widget, widget_t::key_input);
        break;
    }
    // The reverse of the switch above: each mouse or joystick binding must be in its group. Keys
    // get no such check, because three of them are in no group.
    if (facts.widget == widget_t::mouse_input) {
      EXPECT_EQ(facts.group, conflict_group_t::mouse_buttons);
    }
    if (facts.widget == widget_t::joystick_input) {
      EXPECT_EQ(facts.group, conflict_group_t::joystick_buttons);
    }
  }
  // The four key groups add up to 21 + 7 + 20 + 12 = 60; with the three ungrouped keys below that
  // makes 63 key bindings.
  EXPECT_EQ(members[conflict_group_t::game_controls], 21);
  EXPECT_EQ(members[conflict_group_t::menu_navigation], 7);
  EXPECT_EQ(members[conflict_group_t::shortcut_keys], 20);
  EXPECT_EQ(members[conflict_group_t::map], 12);
  EXPECT_EQ(members[conflict_group_t::mouse_buttons], 9);
  EXPECT_EQ(members[conflict_group_t::joystick_buttons], 8);
  // Bound in no group: confirming, cancelling and ending a demo recording.
  for (const char* key : {"key_menu_confirm", "key_menu_abort", "key_demo_quit"}) {
    EXPECT_EQ(FindFacts(key)->group, conflict_group_t::none) << key;
  }
}

TEST_F(SettingsTest, ABindingTakesItsInputFromItsOwnGroupOnly) {
  struct Case {
    const char* name;
    int* changed;
    int value;
    std::vector<int*> cleared;  // to their none value
    std::vector<int*> kept;
  };
  // The cases rely on the bindings the variables start with: each value is one that another
  // binding already holds, which is what makes a conflict.
  const Case cases[] = {
      {"a game control", &key_use, KEY_RCTRL, {&key_fire}, {}},
      {"a key of another group stays", &key_map_toggle, KEY_F10, {}, {&key_menu_quit}},
      {"the whole group, in table order", &key_map_north, 'c', {&key_map_clearmark}, {&key_menu_help}},
      {"a key of no group clears nothing", &key_menu_confirm, 'n', {}, {&key_menu_abort}},
      {"nothing clears a key of no group", &key_menu_back, 'q', {}, {&key_demo_quit}},
      {"mouse buttons", &mousebuse, 0, {&mousebfire}, {}},
      {"joystick buttons", &joybfire, 3, {&joybuse}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the values kept by SetUp, so a binding changed or cleared by an
    // earlier case cannot hide or cause a conflict here.
    Restore();
    *c.changed = c.value;
    std::vector<int> kept_before;
    for (int* kept : c.kept) kept_before.push_back(*kept);
    // Called with the new value already in the variable: it is given only the address and has to
    // find both the setting and its input from that.
    ClearConflicts(c.changed);
    EXPECT_EQ(*c.changed, c.value);
    // What "cleared" means depends on the kind of binding, so the expected value is looked up for
    // each setting.
    for (int* cleared : c.cleared) EXPECT_EQ(*cleared, NoneValue(FactsOf(cleared)));
    for (std::size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(*c.kept[i], kept_before[i]);
  }
  EXPECT_EQ(NoneValue(FactsOf(&key_up)), kNoKey);
  EXPECT_EQ(NoneValue(FactsOf(&mousebfire)), kNoMouseButton);
  EXPECT_EQ(NoneValue(FactsOf(&joybfire)), kNoJoystickButton);
}

TEST_F(SettingsTest, EveryBindingOfAGroupIsTakenFromEveryOther) {
  for (const setting_facts_t& bound : kSettings) {
    if (bound.group == conflict_group_t::none) continue;
    SCOPED_TRACE(bound.key);
    Restore();
    // Every binding holds the same input; binding it again clears exactly its group's others.
    for (const setting_facts_t& facts : kSettings) {
      // Key bindings of no group get the value too, to show that they are left alone. 42 is just a
      // marker; using one number for keys and buttons alike exposes a clear that crosses from one
      // kind to the other.
      if (facts.group != conflict_group_t::none || facts.widget == widget_t::key_input) StoreValue(facts, 42);
    }
    ClearConflicts(bound.location);
    for (const setting_facts_t& facts : kSettings) {
      // The same selection as the storing loop, written the other way round; the settings skipped
      // here never received 42.
      if (facts.group == conflict_group_t::none && facts.widget != widget_t::key_input) continue;
      // The binding itself is excluded by address. For one of the 12 map keys, the other 11 must
      // be cleared while it and each binding outside the group stay at 42.
      const bool cleared = &facts != &bound && facts.group == bound.group;
      EXPECT_EQ(std::get<int>(CurrentValue(facts)), cleared ? NoneValue(facts) : 42) << facts.key;
    }
  }
}

TEST_F(SettingsTest, AChoiceInEitherSoundListRewritesBothDevices) {
  struct Case {
    int sfx_before, music_before;
    // Points at the device variable whose list was used; the mode belongs to that list.
    const int* list;
    int mode;
    int sfx_after, music_after;
  };
  // The list not touched changes as well. Choosing the PC speaker for effects turns GUS music into
  // none in the first case, and choosing digital effects turns ADLIB music into SB in the third.
  // The fourth shows that PC speaker effects survive when music is disabled.
  const Case cases[] = {
      {SNDDEVICE_SB, SNDDEVICE_GUS, &snd_sfxdevice, SFXMODE_PCSPEAKER, SNDDEVICE_PCSPEAKER, SNDDEVICE_NONE},
      {SNDDEVICE_AWE32, SNDDEVICE_GENMIDI, &snd_musicdevice, MUSMODE_OPL, SNDDEVICE_SB, SNDDEVICE_SB},
      {SNDDEVICE_NONE, SNDDEVICE_ADLIB, &snd_sfxdevice, SFXMODE_DIGITAL, SNDDEVICE_SB, SNDDEVICE_SB},
      {SNDDEVICE_PCSPEAKER, SNDDEVICE_SB, &snd_musicdevice, MUSMODE_DISABLED, SNDDEVICE_PCSPEAKER, SNDDEVICE_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    snd_sfxdevice = c.sfx_before;
    snd_musicdevice = c.music_before;
    ChooseSoundMode(c.list, c.mode);
    EXPECT_EQ(snd_sfxdevice, c.sfx_after);
    EXPECT_EQ(snd_musicdevice, c.music_after);
  }
  // The lists are the choices the table gives the dialog, in mode order.
  for (int mode = 0; mode < NUM_SFXMODES; ++mode) {
    EXPECT_EQ(sfx_device_choices.values[mode], SfxDeviceForMode(mode, -1));
    // Going from mode to device and back must end at the same mode, which also means that no two
    // modes can share a device in the list.
    EXPECT_EQ(SfxModeForDevice(sfx_device_choices.values[mode]), mode);
  }
  for (int mode = 0; mode < NUM_MUSMODES; ++mode) {
    EXPECT_EQ(music_device_choices.values[mode], MusicDeviceForMode(mode, -1));
    EXPECT_EQ(MusicModeForDevice(music_device_choices.values[mode]), mode);
  }
}

TEST(SettingsBuiltins, ThePlayerNameIsTheUsersAndTheMacrosTheTablesTexts) {
  const char* user = std::getenv("USER");
  // Copied into a string at once, because the pointer getenv returns may become invalid when the
  // environment is changed below.
  const std::optional<std::string> kept_user = user ? std::optional<std::string>(user) : std::nullopt;
  setenv("USER", "anna", 1);
  EXPECT_EQ(BuiltinValue(FactsOf(&net_player_name)), setting_value_t(std::optional<std::string>("anna")));
  unsetenv("USER");
  setenv("USERNAME", "bert", 1);
  // USERNAME is consulted once USER is gone; with neither set, the name falls back to "player".
  EXPECT_EQ(BuiltinValue(FactsOf(&net_player_name)), setting_value_t(std::optional<std::string>("bert")));
  unsetenv("USERNAME");
  EXPECT_EQ(BuiltinValue(FactsOf(&net_player_name)), setting_value_t(std::optional<std::string>("player")));
  if (kept_user) setenv("USER", kept_user->c_str(), 1);
  EXPECT_EQ(BuiltinValue(FactsOf(&chat_macros[9])), setting_value_t(std::optional<std::string>("No")));
  EXPECT_EQ(BuiltinValue(FactsOf(&key_up)), setting_value_t(KEY_UPARROW));
  EXPECT_EQ(BuiltinValue(FactsOf(&mouse_acceleration)), setting_value_t(2.0f));
}

TEST(FullscreenRule, TheWordsSayWhatTheRuleDecides) {
  for (const int aspect : {0, 1}) {
    SCOPED_TRACE(aspect);
    const std::string words = FullscreenRuleText(aspect);
    EXPECT_EQ(words, aspect ? "320x200, 640x400, or at least 640x480" : "320x200, 640x400, 320x240, or at least 640x480");
    // The modes the words name one by one, before "or at least".
    std::set<std::string> named_modes;
    // Takes each piece that ends in a comma and a space. The last piece, "or at least 640x480",
    // has none after it and is left out, so with aspect 1 the set is 320x200 and 640x400.
    for (std::size_t start = 0, end; (end = words.find(", ", start)) != std::string::npos; start = end + 2) {
      named_modes.insert(words.substr(start, end - start));
    }
    // Every mode below the large ones that the rule allows is named, and none other.
    for (int w = 0; w <= 640; w += 40) {
      // Steps of 40 land on each named size, 320x200, 320x240 and 640x400, along with many sizes
      // that must be refused. The grid has 17 x 13 = 221 points.
      for (int h = 0; h <= 480; h += 40) {
        const screen_mode_t mode = {w, h};
        // Leaves out just one point of the grid, 640x480, which is checked on its own below.
        if (w >= 640 && h >= 480) continue;
        const bool named = named_modes.count(ModeLabel(mode)) != 0;
        EXPECT_EQ(GoodFullscreenMode(mode, aspect) == 1, named) << ModeLabel(mode);
      }
    }
    EXPECT_EQ(GoodFullscreenMode({640, 480}, aspect), 1);
    // One pixel short in width is enough to fail, even though the height reaches the limit.
    EXPECT_EQ(GoodFullscreenMode({639, 480}, aspect), 0);
  }
}

TEST_F(SettingsTest, TheNearestShownModeBecomesTheConfiguredSize) {
  const std::vector<screen_mode_t> modes = {{320, 200}, {640, 400}, {800, 600}};
  // A size that none of the modes has, so the values read afterwards must have been written by
  // SelectNearestMode.
  screen_width = 1;
  screen_height = 1;
  // 640x400 is 60 and 100 away from 700x500, while 800x600 is 100 away both ways, so the first is
  // nearer.
  EXPECT_EQ(SelectNearestMode(modes, std::vector<int>{0, 1, 2}, {700, 500}), 1);
  EXPECT_EQ(screen_width, 640);
  EXPECT_EQ(screen_height, 400);
  // With 640x400 not shown, 800x600 wins. The result 2 is its index in modes, not its position 1
  // in the list of shown ones.
  EXPECT_EQ(SelectNearestMode(modes, std::vector<int>{0, 2}, {700, 500}), 2);
  EXPECT_EQ(screen_width, 800);
  EXPECT_EQ(SelectNearestMode(modes, std::vector<int>{}, {320, 200}), -1);
  EXPECT_EQ(screen_width, 800);  // nothing shown: the size stays
  aspect_ratio_correct = 1;
  // Compares addresses, so WindowSizes must hand out the table itself, chosen by the current
  // aspect setting at the time of the call.
  EXPECT_EQ(WindowSizes().data(), screen_modes_scaled);
  aspect_ratio_correct = 0;
  EXPECT_EQ(WindowSizes().data(), screen_modes_unscaled);
}

}  // namespace
