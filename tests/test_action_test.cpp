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
  void SetUp() override {
    RestoreBuiltInConfig();
    WidgetTest::SetUp();
    char tmpl[] = "/tmp/quelix-test-action-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetCommandLine({"-not-passed"});
    program_name_ = std::string(QUELIX_BUILD_DIR) + "/quelix-setup";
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
    RestoreBuiltInConfig();
  }

  fs::path dir_;
  std::string program_name_;
};

TEST_F(TestActionTest, HandsTheUnsavedSettingsToTheEngineAndCleansUp) {
  txt_window_t* dialog = TXT_NewWindow("Keyboard");
  TXT_SetWindowAction(dialog, TXT_HORIZ_CENTER, TestConfigAction());
  RunPass();
  key_fire = 'a';  // edited, not saved

  PushKey('t');
  RunPass();

  const std::string log = ReadFileBytes(dir_ / "log");
  const std::string main_tmp = TempFile("tmp.cfg");
  const std::string extra_tmp = TempFile("extratmp.cfg");
  EXPECT_EQ(log.rfind("-testcontrols\n-config " + main_tmp + ":\n", 0), 0u) << log;
  EXPECT_NE(log.find("key_fire                      30\n"), std::string::npos) << log;
  EXPECT_NE(log.find("-extraconfig " + extra_tmp + ":\n"), std::string::npos) << log;
  EXPECT_NE(log.find("key_pause                     69\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("-not-passed"), std::string::npos);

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
  EXPECT_NE(ReadFileBytes(dir_ / "log").find("key_fire                      48\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(main_tmp));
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

TEST_F(TestActionTest, AnEngineThatCannotStartStillClosesTheWindow) {
  program_name_ = (dir_ / "quelix-setup").string();  // no engine beside it
  myargv[0] = program_name_.data();
  txt_window_t* dialog = TXT_NewWindow("Mouse");
  TestCallback(nullptr, nullptr);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog);
  EXPECT_FALSE(fs::exists(TempFile("tmp.cfg")));
}

}  // namespace
