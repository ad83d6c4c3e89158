// "Test" from the keyboard and mouse dialogs: a binding just edited reaches the stand-in engine
// in the temporary files, and the user's own files stay as they were.

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "binding_test_fixture.h"
#include "configfile.h"
#include "execute.h"
#include "keyboard.h"
#include "m_argv.h"
#include "mouse.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a temporary directory of its own for the log and both settings files, so no user
// file is opened for writing under these names.
class ControlTestActionTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    // mkdtemp overwrites the X characters in place, so the template must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/quelix-control-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetCommandLine({});
    program_name_ = std::string(QUELIX_BUILD_DIR) + "/quelix-setup";
    myargv[0] = program_name_.data();
    setenv("QUELIX_STANDIN_LOG", (dir_ / "log").c_str(), 1);
    brask_defaults.filename = (dir_ / "default.cfg").string();
    extra_defaults.filename = (dir_ / "qlx-brask.cfg").string();
    WriteFileBytes(*brask_defaults.filename, "key_fire 29\nmouseb_fire 0\n");
    WriteFileBytes(*extra_defaults.filename, "mouseb_use -1\n");
  }
  // The environment outlives a test, so the variable is removed before its directory goes.
  void TearDown() override {
    unsetenv("QUELIX_STANDIN_LOG");
    BindingTest::TearDown();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  // A member because myargv[0] points into its buffer, which must stay put until the test ends.
  std::string program_name_;
};

TEST_F(ControlTestActionTest, TheEditedBindingReachesTheEngineAndTheFilesStay) {
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* label;
    const char* shown;
    std::function<void()> answer;  // the input the prompt takes
    const char* line;              // as the engine reads it
  };
  // The files hold 29 and 0, while the answers give 30 (scan code of A) and 1, so a value from the
  // files cannot pass for the edited one.
  const Case cases[] = {
      {"keyboard", ConfigKeyboard, "Fire/Attack", "CTRL", [] { Press('a'); },
       "key_fire                      30\n"},
      {"mouse", ConfigMouse, "Fire weapon", "LEFT",
       [] { Click({2, 23}, TXT_MOUSE_CODE_RIGHT); }, "mouseb_fire                   1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log of the keyboard case would otherwise still be there for the mouse case to read.
    fs::remove(dir_ / "log");
    c.open();
    RunPass();
    const auto binding = BindingOf(c.label, c.shown);
    ASSERT_TRUE(binding.has_value());
    Click(*binding);
    c.answer();
    RunPass();

    Press('t');
    RunPass();
    const std::string log = ReadFileBytes(dir_ / "log");
    // A search limited to position 0 makes this a prefix test: the main file's argument must come
    // first, while the extra file's may follow anywhere.
    EXPECT_EQ(log.rfind("-testcontrols\n-config " + TempFile("tmp.cfg") + ":\n", 0), 0u) << log;
    EXPECT_NE(log.find("-extraconfig " + TempFile("extratmp.cfg") + ":\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_EQ(ReadFileBytes(*brask_defaults.filename), "key_fire 29\nmouseb_fire 0\n");
    EXPECT_EQ(ReadFileBytes(*extra_defaults.filename), "mouseb_use -1\n");
    // The temporary main file must be gone once the test run is over.
    EXPECT_FALSE(fs::exists(TempFile("tmp.cfg")));
    while (TXT_GetActiveWindow() != nullptr) TXT_CloseWindow(TXT_GetActiveWindow());
  }
}

}  // namespace
