// The one save keeps what another program changed in the files since this one loaded them: a
// setting the program left alone takes the file's value of the moment, one changed here takes
// the program's; a file nobody else touched is saved exactly as before.

#include <sys/stat.h>

#include <map>

#include "config_save.h"
#include "config_loaded.h"
#include "config_test_support.h"
#include "config_text.h"
#include "configfile.h"
#include "keyboard_settings.h"
#include "mouse_settings.h"
#include "multiplayer_settings.h"
#include "sound_settings.h"
#include "txt_keys.h"

namespace fs = std::filesystem;

namespace {

// `text` with the value column of each key of `values` replaced (the key's line must be there).
std::string WithValues(const std::string& text, const std::map<std::string, std::string>& values) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    const auto value = values.find(line.substr(0, line.find(' ')));
    if (value != values.end()) line = line.substr(0, 30) + value->second;
    out += line + "\n";
    at = end + 1;
  }
  return out;
}

class MergeWithDiskTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    SetChatMacroDefaults();
    net_player_name = "player";
    golden_main_ = ReadFileBytes(TestDataPath("default.cfg.golden"));
    golden_extra_ = ReadFileBytes(TestDataPath("qlx-brask.cfg.golden"));
  }

  fs::path main() const { return dir_ / "default.cfg"; }
  fs::path extra() const { return dir_ / "qlx-brask.cfg"; }

  void Load(const std::optional<std::string>& main_text, const std::optional<std::string>& extra_text) {
    if (main_text) WriteFileBytes(main(), *main_text);
    if (extra_text) WriteFileBytes(extra(), *extra_text);
    SetCommandLine({"-config", main().string(), "-extraconfig", extra().string()});
    LoadConfigFiles();
  }

  std::string golden_main_, golden_extra_;
};

TEST_F(MergeWithDiskTest, ChangesMadeElsewhereSinceLoadingAreKept) {
  struct Case {
    const char* name;
    bool extra_at_start;                         // the extra file exists when the program loads
    std::optional<std::string> main_elsewhere;   // what another program leaves in the main file
    std::optional<std::string> extra_elsewhere;  // (none: it leaves it as it was)
    bool main_removed_elsewhere;
    std::map<std::string, std::string> main_saved;  // the values the main file then holds
    std::map<std::string, std::string> extra_saved;
  };
  const std::string& golden_main = golden_main_;
  const std::string& golden_extra = golden_extra_;
  const Case kCases[] = {
      {"another setting of the same file", true, WithValues(golden_main, {{"mouse_sensitivity", "9"}}), std::nullopt,
       false, {{"mouse_sensitivity", "9"}, {"sfx_volume", "3"}}, {}},
      {"a setting of the other file", true, std::nullopt, WithValues(golden_extra, {{"player_name", "\"Ann\""}}),
       false, {{"mouse_sensitivity", "6"}, {"sfx_volume", "3"}}, {{"player_name", "\"Ann\""}}},
      {"the same setting: the program's value wins", true, WithValues(golden_main, {{"sfx_volume", "7"}}),
       std::nullopt, false, {{"sfx_volume", "3"}}, {}},
      {"a file written in another form", true, std::string("mouse_sensitivity 9\r\nunknown_key 1\n"), std::nullopt,
       false, {{"mouse_sensitivity", "9"}, {"sfx_volume", "3"}}, {}},
      {"a file made elsewhere", false, std::nullopt, std::string("player_name \"Ann\"\n"), false,
       {{"mouse_sensitivity", "6"}, {"sfx_volume", "3"}}, {{"player_name", "\"Ann\""}}},
      {"a file removed elsewhere: its settings are built in again", true, std::nullopt, std::nullopt, true,
       {{"sfx_volume", "3"}}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RestoreBuiltInConfig();
    SetChatMacroDefaults();
    net_player_name = "player";
    fs::remove(main());
    fs::remove(extra());
    // Loaded with a setting of its own, which the file removed elsewhere loses.
    Load(WithValues(golden_main, {{"mouse_sensitivity", "6"}}),
         c.extra_at_start ? std::optional(golden_extra) : std::nullopt);
    sfxVolume = 3;  // the change made in the program
    if (c.main_elsewhere) WriteFileBytes(main(), *c.main_elsewhere);
    if (c.extra_elsewhere) WriteFileBytes(extra(), *c.extra_elsewhere);
    if (c.main_removed_elsewhere) fs::remove(main());
    const config_save_t save = SaveConfigFiles();
    ASSERT_TRUE(save.saved()) << FailureLine(save.failures[0]);
    EXPECT_EQ(ReadFileBytes(main()), WithValues(golden_main, c.main_saved));
    EXPECT_EQ(ReadFileBytes(extra()), WithValues(golden_extra, c.extra_saved));
    // The program now holds what it saved.
    EXPECT_EQ(ReadFileBytes(main()), FormatCollection(brask_defaults));
  }
}

TEST_F(MergeWithDiskTest, FilesNobodyElseChangedAreSavedAsTheCollectionsStand) {
  // Texts the store would not write as they are: the saved bytes are the collection's own,
  // exactly as a save of the collections alone writes them.
  Load(std::string("sfx_volume 2\r\nkey_fire 74\nunknown 1\n"), std::string("player_name \"A\rB\"\n"));
  sfxVolume = 3;
  key_up = 'w';
  ASSERT_TRUE(SaveConfigFiles().saved());
  const fs::path other = dir_ / "other";
  fs::create_directory(other);
  ASSERT_TRUE(SaveConfigFilesTo((other / "a").string(), (other / "b").string()).saved());
  EXPECT_EQ(ReadFileBytes(main()), ReadFileBytes(other / "a"));
  EXPECT_EQ(ReadFileBytes(extra()), ReadFileBytes(other / "b"));
  EXPECT_EQ(ReadFileBytes(main()).find("key_fire                      74\n") != std::string::npos, true);
}

TEST_F(MergeWithDiskTest, ABindingChangedHereTakesItsKeyFromABindingChangedElsewhere) {
  Load(golden_main_, golden_extra_);
  key_up = 'w';  // bound here, as the keyboard dialog binds it
  // Bound to W elsewhere in the meantime: Fire/Attack, of the same group.
  WriteFileBytes(main(), WithValues(golden_main_, {{"key_fire", "17"}}));
  ASSERT_TRUE(SaveConfigFiles().saved());
  EXPECT_EQ(ReadFileBytes(main()), WithValues(golden_main_, {{"key_up", "17"}, {"key_fire", "0"}}));

  // A binding that nobody changed is left as it is, even on the same key (the file had it so).
  RestoreBuiltInConfig();
  SetChatMacroDefaults();
  net_player_name = "player";
  Load(WithValues(golden_main_, {{"key_fire", "17"}}), golden_extra_);
  key_down = 'w';
  WriteFileBytes(main(), WithValues(golden_main_, {{"key_fire", "17"}, {"mouse_sensitivity", "9"}}));
  ASSERT_TRUE(SaveConfigFiles().saved());
  EXPECT_EQ(ReadFileBytes(main()),
            WithValues(golden_main_, {{"key_fire", "17"}, {"key_down", "17"}, {"mouse_sensitivity", "9"}}));
}

TEST_F(MergeWithDiskTest, AFailedSaveLeavesTheProgramsValuesAndBothFiles) {
  Load(golden_main_, golden_extra_);
  sfxVolume = 3;
  const std::string elsewhere = WithValues(golden_main_, {{"mouse_sensitivity", "9"}});
  WriteFileBytes(main(), elsewhere);
  fs::remove(extra());
  fs::create_directory(extra());  // a folder where the extra file should be
  EXPECT_FALSE(SaveConfigFiles().saved());
  EXPECT_EQ(ReadFileBytes(main()), elsewhere);
  // The program shows what was set in it, not what the save took from the file.
  EXPECT_EQ(mouseSensitivity, 5);
  EXPECT_EQ(sfxVolume, 3);
  // Mended, a save again takes the file's value.
  fs::remove(extra());
  ASSERT_TRUE(SaveConfigFiles().saved());
  EXPECT_EQ(ReadFileBytes(main()), WithValues(golden_main_, {{"mouse_sensitivity", "9"}, {"sfx_volume", "3"}}));
}

TEST_F(MergeWithDiskTest, ASecondSaveComparesWithWhatTheFirstWrote) {
  Load(golden_main_, golden_extra_);
  sfxVolume = 3;
  ASSERT_TRUE(SaveConfigFiles().saved());
  // Changed elsewhere after the first save: the program's own earlier change is no longer
  // one to make again.
  WriteFileBytes(main(), WithValues(golden_main_, {{"sfx_volume", "5"}, {"mouse_sensitivity", "9"}}));
  net_player_name = "Bo";
  ASSERT_TRUE(SaveConfigFiles().saved());
  EXPECT_EQ(ReadFileBytes(main()), WithValues(golden_main_, {{"sfx_volume", "5"}, {"mouse_sensitivity", "9"}}));
  EXPECT_EQ(ReadFileBytes(extra()), WithValues(golden_extra_, {{"player_name", "\"Bo\""}}));
}

TEST_F(MergeWithDiskTest, CollectionsGivenOtherFilesSinceLoadingAreSavedAsTheyStand) {
  Load(golden_main_, golden_extra_);
  sfxVolume = 3;
  const fs::path elsewhere = dir_ / "elsewhere.cfg";
  WriteFileBytes(elsewhere, WithValues(golden_main_, {{"mouse_sensitivity", "9"}}));
  brask_defaults.filename = elsewhere.string();
  ASSERT_TRUE(SaveConfigFiles().saved());
  EXPECT_EQ(ReadFileBytes(elsewhere), WithValues(golden_main_, {{"sfx_volume", "3"}}));
}

}  // namespace
