// The configuration phase of start-up: the environment's defaults, then the files over them.

#include <cstdlib>
#include <optional>

#include "config_test_support.h"
#include "configfile.h"
#include "program_config.h"
#include "startup.h"
#include "multiplayer.h"
#include "sound.h"

namespace fs = std::filesystem;

namespace {

// Sets or removes an environment variable for the rest of the test.
class ScopedEnv {
 public:
  // The old value is copied into a string before the variable changes, because the pointer from
  // getenv may not survive setenv. The name is kept as a bare pointer, so it must outlive the
  // object; string literals do.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // An empty old_ means the variable did not exist, so it is removed again rather than set to an
  // empty string.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class StartupTest : public ConfigTest {};

TEST_F(StartupTest, PlayerNameComesFromUserThenUsernameThenPlayer) {
  struct Case {
    const char* name;
    std::optional<std::string> user, username;
    const char* want;
  };
  const Case kCases[] = {
      {"USER first", "anna", "bert", "anna"},
      {"USERNAME next", std::nullopt, "bert", "bert"},
      {"neither", std::nullopt, std::nullopt, "player"},
      {"an empty USER still counts", "", "bert", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both objects last for one turn of the loop, so each case starts from the real environment
    // again.
    ScopedEnv user("USER", c.user);
    ScopedEnv username("USERNAME", c.username);
    // The default fills only a name that is unset, so the result of the case before has to go
    // first.
    net_player_name.reset();
    SetPlayerNameDefault();
    EXPECT_EQ(net_player_name, std::optional<std::string>(c.want));
  }
  // With a name already present, USER is not used even though it is set.
  ScopedEnv user("USER", "anna");
  net_player_name = "kept";
  SetPlayerNameDefault();
  EXPECT_EQ(net_player_name, std::optional<std::string>("kept"));
}

TEST_F(StartupTest, ChatMacroDefaultsFillOnlyTheUnsetOnes) {
  chat_macros[3] = "mine";
  // An empty string counts as set, so this macro must stay empty and not receive its default.
  chat_macros[5] = "";
  SetChatMacroDefaults();
  EXPECT_EQ(chat_macros[0], std::optional<std::string>("I'm ready to kick butt!"));
  EXPECT_EQ(chat_macros[3], std::optional<std::string>("mine"));
  EXPECT_EQ(chat_macros[5], std::optional<std::string>(""));
  EXPECT_EQ(chat_macros[9], std::optional<std::string>("No"));
}

TEST_F(StartupTest, InitConfigLoadsTheFilesOverTheEnvironmentDefaults) {
  // Pointing HOME at the test's folder keeps the real user's configuration out of reach and
  // decides where .quelix is looked for.
  ScopedEnv home("HOME", dir_.string());
  ScopedEnv user("USER", "anna");
  fs::create_directory(dir_ / ".quelix");
  // Only macro 2 is in the file, so macro 1 must still show its default afterwards. The player
  // name comes from the second file and must replace "anna".
  WriteFileBytes(dir_ / ".quelix" / "default.cfg", "chatmacro2 \"from file\"\nsfx_volume 1\n");
  WriteFileBytes(dir_ / ".quelix" / "qlx-brask.cfg", "player_name \"filed\"\n");
  InitConfig();
  EXPECT_EQ(configdir, dir_.string() + "/.quelix/");
  EXPECT_EQ(chat_macros[2], std::optional<std::string>("from file"));
  EXPECT_EQ(chat_macros[1], std::optional<std::string>("I'm OK."));
  EXPECT_EQ(net_player_name, std::optional<std::string>("filed"));
  EXPECT_EQ(sfxVolume, 1);
}

TEST_F(StartupTest, WithoutAPlayerNameInTheFileTheUserNameStays) {
  ScopedEnv home("HOME", dir_.string());
  ScopedEnv user("USER", "anna");
  InitConfig();
  // Nothing in the test made this folder, so its presence shows that InitConfig creates it.
  EXPECT_TRUE(fs::is_directory(dir_ / ".quelix"));
  EXPECT_EQ(net_player_name, std::optional<std::string>("anna"));
}

TEST_F(StartupTest, WithoutHomeTheFilesAreInTheCurrentFolder) {
  ScopedEnv home("HOME", std::nullopt);
  // Has to run before the load, which puts configdir in front of both file names. An empty
  // configdir leaves them relative, as plain "default.cfg".
  M_SetConfigDir();
  EXPECT_EQ(configdir, "");
  M_LoadDefaults();
  EXPECT_EQ(brask_defaults.filename, std::optional<std::string>("default.cfg"));
  EXPECT_EQ(extra_defaults.filename, std::optional<std::string>("qlx-brask.cfg"));
}

TEST_F(StartupTest, ConfigOptionsNameTheFilesAndSaySo) {
  const std::string main_file = (dir_ / "my main.cfg").string();
  const std::string extra_file = (dir_ / "my extra.cfg").string();
  WriteFileBytes(main_file, "sfx_volume 2\n");
  // The upper-case option shows that case does not matter, and the spaces in both paths must
  // survive. The extra file is never written, yet its name is still taken and reported.
  SetCommandLine({"-CONFIG", main_file, "-extraconfig", extra_file});
  configdir = dir_.string() + "/";
  // The capture covers just the load, so the comparison below sees its messages and nothing else.
  testing::internal::CaptureStdout();
  M_LoadDefaults();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\tdefault file: " + main_file + "\n        extra configuration file: " + extra_file + "\n");
  EXPECT_EQ(sfxVolume, 2);
  EXPECT_EQ(brask_defaults.filename, std::optional<std::string>(main_file));
  EXPECT_EQ(extra_defaults.filename, std::optional<std::string>(extra_file));
}

TEST_F(StartupTest, AConfigOptionWithoutAValueIsIgnoredSilently) {
  // The option is the last argument, so no value follows it; the load then falls back to
  // default.cfg in configdir and prints nothing.
  SetCommandLine({"-config"});
  configdir = dir_.string() + "/";
  testing::internal::CaptureStdout();
  M_LoadDefaults();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(brask_defaults.filename, std::optional<std::string>(dir_.string() + "/default.cfg"));
}

TEST_F(StartupTest, MakeDirectoryReportsFailureForAnExistingFolder) {
  const std::string path = (dir_ / "sub").string();
  EXPECT_EQ(M_MakeDirectory(path.c_str()), 0);
  // These bits are rwxr-xr-x, or 0755. The mask drops special bits, such as a set-group-ID bit
  // inherited from the parent folder.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);
  // A caller therefore can't take -1 alone to mean that the folder is missing.
  EXPECT_EQ(M_MakeDirectory(path.c_str()), -1);
}

}  // namespace
