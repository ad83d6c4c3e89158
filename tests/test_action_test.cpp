// The "Test" action: the current settings reach the engine, the user's files stay as they were.

#include <cstdlib>

#include "config_test_support.h"
#include "configfile.h"
#include "execute.h"
#include "test_action.h"
#include "keyboard.h"
#include "m_argv.h"
#include "widget_test_fixture.h"

namespace fs = std::filesystem;

namespace {

class TestActionTest : public WidgetTest {
 protected:
  // Builds a throwaway folder with both configuration files and points the defaults at them, so
  // that a test can compare saved values with those held in memory.
  void SetUp() override {
    RestoreBuiltInConfig();
    WidgetTest::SetUp();
    char tmpl[] = "/tmp/quelix-test-action-XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why tmpl is a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // A marker argument: the test checks that the program's own command line does not reach the
    // engine's log.
    SetCommandLine({"-not-passed"});
    program_name_ = std::string(QUELIX_BUILD_DIR) + "/quelix-setup";
    // myargv[0] points into program_name_'s buffer, so the string is a member and the pointer must
    // be set again after each assignment to it.
    myargv[0] = program_name_.data();
    setenv("QUELIX_STANDIN_LOG", (dir_ / "log").c_str(), 1);
    brask_defaults.filename = (dir_ / "default.cfg").string();
    extra_defaults.filename = (dir_ / "qlx-brask.cfg").string();
    WriteFileBytes(*brask_defaults.filename, "key_fire 29\n");
    WriteFileBytes(*extra_defaults.filename, "key_pause 69\n");
  }
  void TearDown() override {
    unsetenv("QUELIX_STANDIN_LOG");
    WidgetTest::TearDown();
    fs::remove_all(dir_);
    // Undoes the changed settings and file names, which are globals that would otherwise carry
    // over into the next test.
    RestoreBuiltInConfig();
  }

  // The screen's text without frames or white space: a message as its window wraps it.
  static std::string FlatScreen() {
    std::string flat;
    for (int y = 0; y < TXT_SCREEN_H; ++y) {
      for (const char c : Row(y)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7f) flat.push_back(c);
      }
    }
    return flat;
  }

  fs::path dir_;
  std::string program_name_;
};

TEST_F(TestActionTest, HandsTheUnsavedSettingsToTheEngineAndCleansUp) {
  txt_window_t* dialog = TXT_NewWindow("Keyboard");
  TXT_SetWindowAction(dialog, TXT_HORIZ_CENTER, TestConfigAction());
  RunPass();
  // The file on disk still says 29 while 'a' is written as 30, so a 30 in the log can only come
  // from the value in memory.
  key_fire = 'a';  // edited, not saved

  PushKey('t');
  RunPass();

  const std::string log = ReadFileBytes(dir_ / "log");
  const std::string main_tmp = TempFile("tmp.cfg");
  const std::string extra_tmp = TempFile("extratmp.cfg");
  // rfind with position 0 matches only at the very start, so these must be the log's first lines.
  EXPECT_EQ(log.rfind("-testcontrols\n-config " + main_tmp + ":\n", 0), 0u) << log;
  EXPECT_NE(log.find("key_fire                      30\n"), std::string::npos) << log;
  EXPECT_NE(log.find("-extraconfig " + extra_tmp + ":\n"), std::string::npos) << log;
  EXPECT_NE(log.find("key_pause                     69\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("-not-passed"), std::string::npos);

  // The user's own files keep their old values, and the temporary copies are gone once the action
  // returns.
  EXPECT_EQ(ReadFileBytes(*brask_defaults.filename), "key_fire 29\n");
  EXPECT_EQ(ReadFileBytes(*extra_defaults.filename), "key_pause 69\n");
  EXPECT_FALSE(fs::exists(main_tmp));
  EXPECT_FALSE(fs::exists(extra_tmp));
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);  // the "Starting Brask" window is gone again
  EXPECT_EQ(brask_defaults.filename, std::optional<std::string>((dir_ / "default.cfg").string()));

  // A second run uses the same names and removes them again.
  key_fire = 'b';
  PushKey('t');
  RunPass();
  // 'b' is written as 48, which tells this run's log from the first one's 30.
  EXPECT_NE(ReadFileBytes(dir_ / "log").find("key_fire                      48\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(main_tmp));
}

std::string Flat(const std::string& text) {
  std::string flat;
  for (const char c : text) {
    if (c != ' ') flat.push_back(c);
  }
  return flat;
}

TEST_F(TestActionTest, AnEngineThatCannotStartIsNamedInAWindowOverTheDialogAtEachPress) {
  struct Case {
    const char* name;
    const char* engine;  // the file beside the program: none, or its first line
    fs::perms mode;
    const char* reason;
    bool looked_for_first;  // the reason was found before the engine was run: no "Starting Brask"
  };
  const Case cases[] = {
      {"no engine", nullptr, fs::perms::none, "No such file or directory", true},
      {"an engine that is not executable", "#!/bin/sh", fs::perms::owner_read | fs::perms::owner_write,
       "Permission denied", true},
      // Found and executable when looked for, and it cannot be started all the same: as an
      // engine that went between the two.
      {"an engine whose interpreter is missing", "#!/nonexistent/interpreter", fs::perms::owner_all,
       "No such file or directory", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    fs::create_directory(folder);
    if (c.engine != nullptr) {
      WriteFileBytes(folder / "quelix", std::string(c.engine) + "\n");
      fs::permissions(folder / "quelix", c.mode);
    }
    program_name_ = (folder / "quelix-setup").string();
    myargv[0] = program_name_.data();
    txt_window_t* dialog = TXT_NewWindow("Mouse");
    TXT_SetWindowAction(dialog, TXT_HORIZ_CENTER, TestConfigAction());
    RunPass();
    for (int press = 1; press <= 2; ++press) {
      SCOPED_TRACE(press);
      const int refreshes = txt_test::ScriptedBackend::Refreshes();
      PushKey('t');
      RunPass();
      // The pass's own frame, and before it the starting window's when the engine was run.
      EXPECT_EQ(txt_test::ScriptedBackend::Refreshes() - refreshes, c.looked_for_first ? 1 : 2);
      ASSERT_NE(TXT_GetActiveWindow(), dialog);
      const std::string shown = FlatScreen();
      EXPECT_NE(shown.find("Theenginecannotbestarted"), std::string::npos) << shown;
      EXPECT_NE(shown.find(Flat("Could not start the engine " + (folder / "quelix").string() + ": " + c.reason +
                                " (it is taken from the folder the setup program was started from)")),
                std::string::npos)
          << shown;
      EXPECT_NE(shown.find(Flat("Nothing was tested. Put the engine, a program named quelix, in " +
                                folder.string() + "/ beside the setup program")),
                std::string::npos)
          << shown;
      EXPECT_EQ(shown.find("StartingBrask"), std::string::npos) << "the starting window stayed";
      EXPECT_FALSE(fs::exists(TempFile("tmp.cfg")));
      EXPECT_EQ(ReadFileBytes(*brask_defaults.filename), "key_fire 29\n");
      PushKey(KEY_ENTER);  // "OK"
      RunPass();
      EXPECT_EQ(TXT_GetActiveWindow(), dialog);
    }
    TXT_CloseWindow(dialog);
  }
}

// The files handed to the engine are new files of the program's own, whatever their names held
// before: links of the user's own under those names lead nowhere.
TEST_F(TestActionTest, TheTemporaryFilesAreNewFilesNotWhatTheirNamesLeadTo) {
  const fs::path victim = dir_ / "notes";
  WriteFileBytes(victim, "my notes\n");
  fs::create_symlink(victim, TempFile("tmp.cfg"));
  fs::create_symlink(victim, TempFile("extratmp.cfg"));
  txt_window_t* dialog = TXT_NewWindow("Keyboard");
  key_fire = 'a';
  TestCallback(nullptr, nullptr);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);
  EXPECT_EQ(ReadFileBytes(victim), "my notes\n");
  const std::string log = ReadFileBytes(dir_ / "log");
  EXPECT_NE(log.find("key_fire                      30\n"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(fs::symlink_status(TempFile("tmp.cfg"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(TempFile("extratmp.cfg"))));
}

}  // namespace
