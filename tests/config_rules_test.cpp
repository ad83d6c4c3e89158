// quelix-config's rules as a unit, on the tool's library alone (no dialogs, no toolkit): what
// `set` accepts for each setting, read from the settings' facts, the dialog's changes made with
// it, and the words it answers with.

#include "config_rules.h"

#include <string>

#include "config_test_support.h"
#include "key_names.h"

namespace {

class ConfigRulesTest : public ConfigTest {
 protected:
  // A key the table does not know fails the test here and then answers a default result, so that
  // the empty optional is not dereferenced.
  static set_result_t Set(const std::string& key, const std::string& text, bool force = false) {
    const std::optional<setting_ref_t> setting = FindSetting(key);
    EXPECT_TRUE(setting.has_value()) << key;
    return setting ? SetSetting(*setting, text, force) : set_result_t{};
  }
  static bool Stored(const set_result_t& result) { return result.status == set_result_t::status_t::stored; }
  static bool Refused(const set_result_t& result) { return result.status == set_result_t::status_t::refused; }
};

// For each setting with a numeric range, both ends are accepted and the next value on either side
// is refused. For a range of 1 to 5 that means 1 and 5 are stored, 0 and 6 refused. A refused
// value must leave the built-in one in place.
TEST_F(ConfigRulesTest, EveryRangeEndsWhereTheTableSaysAndTheRefusalNamesTheDialog) {
  int ranges = 0;
  for (const setting_ref_t& setting : AllSettings()) {
    const setting_facts_t& facts = *setting.facts;
    const bool ranged = facts.widget == widget_t::spin_control || facts.widget == widget_t::calibration ||
                        facts.widget == widget_t::mouse_input || facts.widget == widget_t::joystick_input ||
                        facts.widget == widget_t::check_box || facts.widget == widget_t::inverted_check_box;
    if (!ranged) continue;
    SCOPED_TRACE(facts.key);
    ++ranges;
    for (const int inside : {facts.min, facts.max}) {
      RestoreBuiltInConfig();
      EXPECT_TRUE(Stored(SetSetting(setting, std::to_string(inside), false)));
      EXPECT_EQ(*static_cast<int*>(facts.location), inside);
    }
    for (const int outside : {facts.min - 1, facts.max + 1}) {
      // Each try starts from the built-in value, so that the comparison with builtin_int after a
      // refusal is not made against what the try before left.
      RestoreBuiltInConfig();
      const set_result_t result = SetSetting(setting, std::to_string(outside), false);
      EXPECT_TRUE(Refused(result));
      EXPECT_EQ(result.message.rfind(std::string(facts.key) + ": ", 0), 0u) << result.message;
      EXPECT_NE(result.message.find(std::string("the ") + facts.dialog + " dialog"), std::string::npos)
          << result.message;
      EXPECT_EQ(*static_cast<int*>(facts.location), facts.builtin_int);
      // Forced, it is stored as given.
      EXPECT_EQ(SetSetting(setting, std::to_string(outside), true).status, set_result_t::status_t::forced);
      EXPECT_EQ(*static_cast<int*>(facts.location), outside);
    }
  }
  // The total, 38, is there so that a setting that loses its widget or its place in the table
  // fails the test instead of being passed over.
  EXPECT_EQ(ranges, 11 + 5 + 5 + 9 + 8);
}

TEST_F(ConfigRulesTest, EveryKeyTheDialogBindsIsSetByTheNameGetShows) {
  for (int code = 0; code < 256; ++code) {
    if (!KeyOffered(code)) continue;
    SCOPED_TRACE(code);
    RestoreBuiltInConfig();
    key_left = code;
    const std::string name = NamedValue(*FindSetting("key_left")->entry);
    // Without this second restore key_left would still hold the code from above, and the check
    // would pass even if Set did nothing.
    RestoreBuiltInConfig();
    EXPECT_TRUE(Stored(Set("key_left", name))) << name;
    EXPECT_EQ(key_left, code) << name;
  }
  // What the prompt cannot bind is refused by name, and stored only when forced.
  EXPECT_NE(Set("key_up", "ESC").message.find("ESC cancels the key prompt"), std::string::npos);
  EXPECT_TRUE(Refused(Set("key_up", "200")));
  EXPECT_EQ(Set("key_up", "200", true).status, set_result_t::status_t::forced);
  EXPECT_EQ(FindSetting("key_up")->entry->untranslated, 200);
}

// Giving an input to one action takes it from the action of the same group that had it, which is
// left with the group's no-input constant. Mouse button 0 given to mouseb_use, for example, leaves
// mousebfire at kNoMouseButton.
TEST_F(ConfigRulesTest, ABindingTakesItsInputFromItsGroupAsTheDialogsDo) {
  EXPECT_TRUE(Stored(Set("key_use", "CTRL")));
  EXPECT_EQ(key_fire, kNoKey);
  EXPECT_TRUE(Stored(Set("mouseb_use", "0")));
  EXPECT_EQ(mousebfire, kNoMouseButton);
  EXPECT_TRUE(Stored(Set("joyb_fire", "3")));
  EXPECT_EQ(joybuse, kNoJoystickButton);
  EXPECT_TRUE(Stored(Set("mouseb_strafe", "none")));
  EXPECT_EQ(mousebstrafe, kNoMouseButton);
  // Forced, nothing else changes.
  RestoreBuiltInConfig();
  EXPECT_EQ(Set("key_fire", "ESC", true).status, set_result_t::status_t::forced);
  EXPECT_EQ(key_menu_activate, KEY_ESCAPE);
}

TEST_F(ConfigRulesTest, TheChoicesOfAListAreTheTablesByNumberOrByName) {
  EXPECT_TRUE(Stored(Set("snd_sfxdevice", "pc speaker")));
  EXPECT_EQ(snd_sfxdevice, SNDDEVICE_PCSPEAKER);
  EXPECT_EQ(snd_musicdevice, SNDDEVICE_GENMIDI);
  EXPECT_TRUE(Stored(Set("snd_musicdevice", "3")));
  EXPECT_EQ(snd_musicdevice, SNDDEVICE_SB);
  // 2 lies between two offered numbers and is still refused, because the choices are a list and
  // not a range.
  const set_result_t refused = Set("snd_sfxdevice", "2");
  EXPECT_NE(refused.message.find("the Sound configuration dialog offers 0 (Disabled), 1 (PC speaker), 3 (Digital)"),
            std::string::npos)
      << refused.message;
  EXPECT_NE(Set("snd_musicdevice", "PC speaker").message.find("not a device number"), std::string::npos);
}

TEST_F(ConfigRulesTest, TextsFloatsAndDepthsAsTheTableOffersThem) {
  EXPECT_TRUE(Stored(Set("player_name", std::string(25, 'a'))));
  EXPECT_NE(Set("player_name", std::string(26, 'a')).message.find("up to 25 printable ASCII characters"),
            std::string::npos);
  EXPECT_TRUE(Stored(Set("chatmacro4", std::string(40, 'b'))));
  EXPECT_TRUE(Refused(Set("chatmacro4", std::string(41, 'b'))));
  EXPECT_TRUE(Stored(Set("video_driver", std::string(300, 'x'))));  // the files alone: any length
  // Even force does not let this through: a setting takes one line of the file, and a line break
  // would split it.
  EXPECT_TRUE(Refused(Set("video_driver", "a\nb", true)));           // never a line break
  EXPECT_TRUE(Stored(Set("mouse_acceleration", "4.9")));
  // 2.25 is within the limits but falls between the steps 2.2 and 2.3.
  EXPECT_NE(Set("mouse_acceleration", "2.25").message.find("1.0 to 5.0 in steps of 0.1"), std::string::npos);
  EXPECT_NE(Set("screen_bpp", "15").message.find("offers 8, 16, 24, 32"), std::string::npos);
  EXPECT_TRUE(Stored(Set("screen_bpp", "24")));
  EXPECT_NE(Set("joystick_x_invert", "2").message.find("calibration sets 0 or 1"), std::string::npos);
}

TEST_F(ConfigRulesTest, TheScreenModeIsSettledAsTheDisplayDialogLeavesIt) {
  // In a window, the nearest offered size; a size not offered is refused with the list.
  fullscreen = 0;
  screen_width = 650;
  screen_height = 490;
  // Only fullscreen is named as changed, so the size is free to move: 650x490 becomes 640x480.
  EXPECT_TRUE(Stored(SettleDisplay({"fullscreen"}, false)));
  EXPECT_EQ(screen_width, 640);
  EXPECT_EQ(screen_height, 480);
  screen_width = 640;
  screen_height = 400;
  // Here the width is among the changed settings, so the size counts as asked for and is refused
  // instead of moved to a near one.
  const set_result_t window = SettleDisplay({"screen_width"}, false);
  EXPECT_NE(window.message.find("640x400 is not offered; in a window the Display Configuration dialog offers "
                                "256x200, 320x240"),
            std::string::npos)
      << window.message;
  // In full screen, the game's rule, in its own words.
  fullscreen = 1;
  // The height is still 400 from above. 720x400 is neither of the two exact sizes and is less than
  // 480 high, so the rule refuses it.
  screen_width = 720;
  const set_result_t full = SettleDisplay({"screen_width"}, false);
  EXPECT_NE(full.message.find("(320x200, 640x400, or at least 640x480)"), std::string::npos) << full.message;
  aspect_ratio_correct = 0;
  EXPECT_NE(SettleDisplay({"screen_width"}, false).message.find("(320x200, 640x400, 320x240, or at least 640x480)"),
            std::string::npos);
  EXPECT_EQ(SettleDisplay({"screen_width"}, true).status, set_result_t::status_t::forced);
  // The mode is still 720x400, but player_name has no part in it, so there is nothing to settle
  // and nothing to refuse.
  EXPECT_TRUE(Stored(SettleDisplay({"player_name"}, false)));
}

TEST(ConfigRules, ADialogForEverySettingAWidgetEdits) {
  for (const setting_ref_t& setting : AllSettings()) {
    SCOPED_TRACE(setting.entry->name);
    // The two must agree both ways: a widget without a dialog fails, and so does a dialog for a
    // setting that no widget edits.
    EXPECT_EQ(DialogOf(*setting.entry) != nullptr, setting.facts->widget != widget_t::none);
    if (DialogOf(*setting.entry) != nullptr) {
      EXPECT_STREQ(DialogOf(*setting.entry), setting.facts->dialog);
    }
  }
}

}  // namespace
