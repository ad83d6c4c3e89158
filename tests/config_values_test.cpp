// quelix-config's view of the settings one by one, as a unit: a value as the writer writes it
// (the same function as the whole file's), the built-in values from the settings' table, and
// the keys near a mistyped one.

#include "config_values.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "config_test_support.h"
#include "config_text.h"

namespace {

class ConfigValuesTest : public ConfigTest {};

// The value column of every line of a written file, by key.
std::string ValueOf(const std::string& file, const std::string& key) {
  std::istringstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size() + 1, key + " ") == 0) {
      std::size_t start = key.size();
      while (start < line.size() && line[start] == ' ') ++start;
      return line.substr(start);
    }
  }
  ADD_FAILURE() << "no line " << key;
  return {};
}

TEST_F(ConfigValuesTest, EachValueIsWhatTheWholeFileWritesForIt) {
  // Values that a file split by lines or by keys would get wrong.
  chat_macros[2] = "two\nlines\nchatmacro3 \"x\"";
  chat_macros[3] = "\"quoted\"";
  net_player_name = std::string(300, 'z');
  screenblocks = -2147483647 - 1;
  opl_io_port = -1;
  mouse_acceleration = 1e30f;
  key_speed = KEY_RSHIFT;
  key_up = 'A';  // no scan code: written as the code itself
  for (const setting_ref_t& setting : AllSettings()) {
    SCOPED_TRACE(setting.entry->name);
    EXPECT_EQ(FileText(*setting.entry), ValueOf(FormatCollection(*setting.collection), setting.entry->name));
  }
  EXPECT_EQ(FileText(*FindSetting("chatmacro2")->entry), "\"two lines chatmacro3 \"x\"\"");
  EXPECT_EQ(FileText(*FindSetting("opl_io_port")->entry), "0xffffffff");
  EXPECT_EQ(FileText(*FindSetting("key_speed")->entry), "54");
}

TEST_F(ConfigValuesTest, BuiltInValuesAreTheFilesAFreshProgramWrites) {
  const char* user = std::getenv("USER");
  const std::string kept_user = user ? user : "";
  setenv("USER", "player", 1);
  const std::string golden_main = ReadFileBytes(TestDataPath("default.cfg.golden"));
  const std::string golden_extra = ReadFileBytes(TestDataPath("qlx-brask.cfg.golden"));
  // Whatever the settings hold now, the built-in values are the table's.
  mouseSensitivity = 99;
  chat_macros[0] = "changed";
  for (const setting_ref_t& setting : AllSettings()) {
    SCOPED_TRACE(setting.entry->name);
    const std::string& golden = setting.collection == &brask_defaults ? golden_main : golden_extra;
    EXPECT_EQ(BuiltinText(setting), ValueOf(golden, setting.entry->name));
  }
  EXPECT_EQ(mouseSensitivity, 99);  // the live variables are not touched
  EXPECT_EQ(chat_macros[0], std::optional<std::string>("changed"));
  if (user) setenv("USER", kept_user.c_str(), 1);
}

TEST_F(ConfigValuesTest, ResetPutsTheBuiltInValueAndForgetsTheNumberReadFromTheFile) {
  default_t& entry = *FindSetting("key_menu_decscreen")->entry;
  ParseCollection(extra_defaults, "key_menu_decscreen 74\n");
  EXPECT_EQ(FileText(entry), "74");
  key_menu_decscreen = 'q';
  ResetToBuiltin(*FindSetting("key_menu_decscreen"));
  EXPECT_EQ(key_menu_decscreen, KEY_MINUS);
  EXPECT_EQ(entry.untranslated, 0);
  EXPECT_EQ(FileText(entry), "12");  // the smallest scan code of MINUS, as for a fresh program
}

TEST(ConfigValues, EverySettingWithItsFileAndFacts) {
  const std::vector<setting_ref_t>& all = AllSettings();
  ASSERT_EQ(all.size(), kSettings.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].facts, &kSettings[i]);
    EXPECT_STREQ(all[i].entry->name, kSettings[i].key);
    EXPECT_EQ(all[i].collection, kSettings[i].file == setting_file_t::main ? &brask_defaults : &extra_defaults);
  }
  EXPECT_STREQ(FileLabel(brask_defaults), "main");
  EXPECT_STREQ(FileLabel(extra_defaults), "extra");
  EXPECT_FALSE(FindSetting("key_up ").has_value());
}

TEST(ConfigValues, NearKeysForAMistypedOne) {
  struct Case {
    const char* typed;
    std::vector<std::string> nearest;
  };
  const Case cases[] = {
      {"key_upp", {"key_up", "key_use", "key_spy"}},
      {"mouse_sensitivty", {"mouse_sensitivity"}},
      {"playername", {"player_name"}},
      {"key_menu", {"key_menu_activate", "key_menu_up", "key_menu_down"}},
      {"zzzzzzzzzzzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NearestKeys(c.typed), c.nearest);
  }
  EXPECT_EQ(NearestKeys("key_menu", 1).size(), 1u);
}

}  // namespace
