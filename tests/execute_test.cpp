// The launcher, run for real: child processes, response files and the stand-in engine.

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "config_test_support.h"
#include "execute.h"
#include "m_argv.h"
#include "standin_args.h"

namespace fs = std::filesystem;

namespace {

// Runs the program "as if" started from `folder`, so the launcher looks for the engine there.
class LauncherTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    responses_ = dir_ / "responses.txt";
    setenv("QUELIX_STANDIN_RESPONSES", responses_.c_str(), 1);
    unsetenv("QUELIX_STANDIN_EXIT_STATUS");
    unsetenv("QUELIX_STANDIN_LOG");
  }
  // QUELIX_IWADDIR is set by a single test but cleared here, so it does not leak into the next one
  // even when that test stops early.
  void TearDown() override {
    unsetenv("QUELIX_STANDIN_RESPONSES");
    unsetenv("QUELIX_STANDIN_EXIT_STATUS");
    unsetenv("QUELIX_IWADDIR");
    ConfigTest::TearDown();
  }

  // Sets the command line to `args`, with the program started from the build folder, where the
  // stand-in engine lies.
  void StartedFromBuildDir(std::initializer_list<std::string> args) {
    // The command line is set first and its program name replaced afterwards; the other way round,
    // SetCommandLine could undo the name.
    SetCommandLine(args);
    program_name_ = std::string(QUELIX_BUILD_DIR) + "/quelix-setup";
    myargv[0] = program_name_.data();
  }

  // Places an engine that runs `script` beside a program started from dir_.
  void FakeEngine(const std::string& script) {
    const fs::path engine = dir_ / "quelix";
    WriteFileBytes(engine, "#!/bin/sh\n" + script + "\n");
    fs::permissions(engine, fs::perms::owner_all);
    SetCommandLine({});
    program_name_ = (dir_ / "quelix-setup").string();
    myargv[0] = program_name_.data();
  }

  fs::path responses_;
  // myargv[0] points into this string, so it has to live as long as the command line is used, and
  // the pointer is set again after each assignment.
  std::string program_name_;
};

TEST_F(LauncherTest, PassedThroughArgumentsComeBackFromTheEnginesSplitting) {
  StartedFromBuildDir({"-file", "my wad.wad", "", "tab\there", "say\"hi", "-warp"});
  auto context = NewExecuteContext();
  // Copied now, because the context is moved into ExecuteBrask below and can no longer be asked
  // for its path. The last check uses it to see that the response file was deleted.
  const std::string response_path = context->response_file;
  PassThroughArguments(context.get());
  EXPECT_EQ(ExecuteBrask(std::move(context)), 0);

  const std::string written = ReadFileBytes(responses_);
  // One argument stands on each line, and only those with a space or a tab get quotes. The quote
  // inside say"hi is written as it is.
  EXPECT_EQ(written, "-file\n\"my wad.wad\"\n\n\"tab\there\"\nsay\"hi\n-warp\n");
  // Every non-empty argument survives; the empty one is an empty line, which the engine skips.
  const std::vector<std::string> want = {"-file", "my wad.wad", "tab\there", "say\"hi", "-warp"};
  EXPECT_EQ(SplitResponseFile(written), want);
  EXPECT_FALSE(fs::exists(response_path));
}

TEST_F(LauncherTest, TheEnginesExitStatusIsTheResult) {
  struct Case {
    const char* name;
    const char* script;
    int want;
  };
  // An ordinary status such as 5 comes through unchanged. The last script kills its own shell, so
  // there is no exit status to pass on and the result is -1, the same as for 128.
  const Case kCases[] = {
      {"success", "exit 0", 0},
      {"a status", "exit 5", 5},
      {"128 counts as a failed start", "exit 128", -1},
      {"ended by a signal", "kill -9 $$", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeEngine(c.script);
    EXPECT_EQ(ExecuteBrask(NewExecuteContext()), c.want);
  }
}

TEST_F(LauncherTest, AMissingEngineGivesMinusOneAndNoIwads) {
  // The name contains a slash, so PATH is not searched and an engine installed on the machine
  // cannot be found instead.
  SetCommandLine({});
  program_name_ = (dir_ / "quelix-setup").string();  // no engine beside it
  myargv[0] = program_name_.data();
  EXPECT_EQ(ExecuteCommand(kEngineProgram, "@x"), -1);
  // The failed start must not come out as a result of the search: it reports 0, not the launcher's
  // -1.
  EXPECT_EQ(FindInstalledIWADs(), 0);
}

// What the wait hook saw of the engine it was handed.
struct SeenByTheWait {
  int calls = 0;
  // Both flags start with the value the test does not want, so a hook that is never called fails
  // the checks.
  bool ready_while_running = true;
  bool ready_after_release = false;
  fs::path release;
};
// The hook is a lambda without captures, so it reports through this global. The test resets it
// first, which keeps a repeated run from seeing old counts.
SeenByTheWait seen;

// A timeout (0) and an error (-1) both count as not ready. poll also reports a hang-up without
// being asked, and that counts as ready.
bool Ready(int fd, int timeout_ms) {
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, timeout_ms) > 0;
}

TEST_F(LauncherTest, TheWaitIsHandedADescriptorThatIsReadyWhenTheEngineHasEnded) {
  seen = {};
  seen.release = dir_ / "release";
  // The script cannot end until the release file exists, and only the hook creates it. So the
  // engine is certain to be still running at the first look, without relying on timing.
  FakeEngine("while [ ! -e '" + seen.release.string() + "' ]; do sleep 0.01; done; exit 7");
  SetEngineRunHooks({nullptr, nullptr, [](int fd) {
                       ++seen.calls;
                       // The first look waits 100 ms for something that should not happen; the
                       // second allows up to 10 s, so a slow machine does not fail the test.
                       seen.ready_while_running = Ready(fd, 100);
                       WriteFileBytes(seen.release, "");
                       seen.ready_after_release = Ready(fd, 10000);
                     }});
  const int status = ExecuteBrask(NewExecuteContext());
  // The hooks outlast the call, so they are taken out before the checks and no later test runs
  // with this one.
  SetEngineRunHooks({});
  EXPECT_EQ(status, 7);  // the engine's status, read after the wait
  EXPECT_EQ(seen.calls, 1);
  EXPECT_FALSE(seen.ready_while_running);
  EXPECT_TRUE(seen.ready_after_release);
}

// The check before a start finds the engine where the start will, and says what the start
// would say: each case is checked, then started for real, and both must agree.
TEST_F(LauncherTest, TheEngineIsCheckedAsItWillBeStarted) {
  // What is placed under the engine's name. A folder and a file without execute permission both
  // give "Permission denied"; a link to itself gives the error for too many links.
  enum class Kind { none, runnable, not_executable, folder, link_loop };
  struct Case {
    const char* name;
    const char* argv0;  // relative to dir_, or a bare name
    std::vector<std::pair<const char*, Kind>> engines;  // folder under dir_ and what its quelix is
    const char* path;   // PATH, its folders relative to dir_; nullptr: unset
    bool can_start;
    const char* reason;
  };
  // A program name with a slash looks only beside the program, so the second case fails although
  // PATH has a runnable engine. A bare name goes through PATH: an engine that cannot run does not
  // stop the search, but its "Permission denied" is kept if nothing better follows. A looping link
  // does stop it.
  const Case cases[] = {
      {"beside the program", "a/quelix-setup", {{"a", Kind::runnable}}, "", true, ""},
      {"none beside the program", "a/quelix-setup", {{"b", Kind::runnable}}, "b", false, "No such file or directory"},
      {"not executable beside the program", "a/quelix-setup", {{"a", Kind::not_executable}}, "", false,
       "Permission denied"},
      {"a folder by the engine's name", "a/quelix-setup", {{"a", Kind::folder}}, "", false, "Permission denied"},
      {"in a folder of PATH", "quelix-setup", {{"b", Kind::runnable}}, "a:b", true, ""},
      {"in no folder of PATH", "quelix-setup", {{"c", Kind::runnable}}, "a:b", false, "No such file or directory"},
      {"a later folder runs what an earlier cannot", "quelix-setup",
       {{"a", Kind::not_executable}, {"b", Kind::runnable}}, "a:b", true, ""},
      {"only one that cannot run", "quelix-setup", {{"b", Kind::not_executable}}, "a:b", false, "Permission denied"},
      {"an empty folder of PATH is the current one", "quelix-setup", {{".", Kind::runnable}}, "a::b", true, ""},
      {"PATH unset", "quelix-setup", {}, nullptr, false, "No such file or directory"},
      {"a link that loops ends the search, as execvp's", "quelix-setup",
       {{"a", Kind::link_loop}, {"b", Kind::runnable}}, "a:b", false, "Too many levels of symbolic links"},
  };
  const char* saved_path = std::getenv("PATH");
  // The text is copied, since changing PATH below may invalidate the pointer from getenv.
  // Afterwards the pointer only tells whether PATH was set at all.
  const std::string old_path = saved_path != nullptr ? saved_path : "";
  const fs::path old_cwd = fs::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With PATH unset the system's own folders are searched, where an installed engine may be.
    if (c.path == nullptr && (fs::exists("/bin/quelix") || fs::exists("/usr/bin/quelix"))) continue;
    // The case's position in the array names its folder, case-0, case-1 and so on, so engines from
    // one case are not found by the next. This needs the loop to go by reference.
    const fs::path root = dir_ / ("case-" + std::to_string(&c - cases));
    fs::create_directories(root);
    for (const auto& [folder, kind] : c.engines) {
      const fs::path engine = root / folder / "quelix";
      fs::create_directories(engine.parent_path());
      if (kind == Kind::folder) {
        fs::create_directory(engine);
      } else if (kind == Kind::link_loop) {
        // A relative target is resolved in the link's own folder, so this link points to itself.
        fs::create_symlink("quelix", engine);
      } else {
        WriteFileBytes(engine, "#!/bin/sh\nexit 0\n");
        fs::permissions(engine, kind == Kind::runnable ? fs::perms::owner_all
                                                       : fs::perms::owner_read | fs::perms::owner_write);
      }
    }
    // An empty folder in PATH means the current one, so the case with "a::b" finds its engine only
    // from here.
    fs::current_path(root);
    SetCommandLine({});
    program_name_ = std::string(c.argv0).find('/') != std::string::npos ? (root / c.argv0).string() : c.argv0;
    myargv[0] = program_name_.data();
    std::string search;
    if (c.path != nullptr) {
      // Puts root before each folder but leaves an empty one empty: "a::b" becomes root/a, then
      // nothing, then root/b, with both colons kept. The loop ends at the part without a colon, so
      // an empty PATH takes one pass and stays empty.
      for (std::string_view rest = c.path;;) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        search += (folder.empty() ? "" : (root / folder).string()) + (colon == std::string_view::npos ? "" : ":");
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
      }
      setenv("PATH", search.c_str(), 1);
    } else {
      unsetenv("PATH");
    }

    EXPECT_EQ(EngineCanStart(), c.can_start);
    const std::string checked = EngineStartFailure();
    const std::string engine = program_name_.find('/') != std::string::npos ? (root / "a/quelix").string() : "quelix";
    // With PATH unset the message names the folders searched by default, /bin:/usr/bin.
    const std::string where = program_name_.find('/') != std::string::npos
                                  ? "(it is taken from the folder the setup program was started from)"
                                  : "(looked for in the folders of PATH: " + (c.path ? search : "/bin:/usr/bin") + ")";
    EXPECT_EQ(checked, c.can_start ? "" : "Could not start the engine " + engine + ": " + c.reason + " " + where);
    // A real start, whose message replaces the one from the check. That one was copied into
    // checked before, so the two can be compared.
    ExecuteCommand(kEngineProgram, "@none");
    EXPECT_EQ(EngineStartFailure(), checked) << "the start found otherwise";
  }
  // The current folder and PATH belong to the whole process, so both are put back for the tests
  // that follow; a PATH that was unset becomes unset again.
  fs::current_path(old_cwd);
  if (saved_path != nullptr) {
    setenv("PATH", old_path.c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}

TEST_F(LauncherTest, FindInstalledIwadsAsksTheEngine) {
  StartedFromBuildDir({"-ignored"});
  // Empty files are enough, since the search here goes by the files' names and not their contents.
  WriteFileBytes(dir_ / "brask2.wad", "");
  WriteFileBytes(dir_ / "krag.wad", "");
  setenv("QUELIX_IWADDIR", dir_.c_str(), 1);
  EXPECT_EQ(FindInstalledIWADs(), 5);
  EXPECT_EQ(ReadFileBytes(responses_), "-findiwads\n");  // the program's own arguments stay out
}

TEST_F(LauncherTest, TheEngineIsFoundBesideTheProgramOrThroughPath) {
  struct Case {
    const char* argv0;
    const char* want;
  };
  // Only the last part of the path is replaced, and the folder stays as written, "./" included. A
  // bare name stays bare, which leaves the search to PATH. None of these paths has to exist.
  static constexpr Case kCases[] = {
      {"./quelix-setup", "./quelix"},
      {"/usr/games/quelix-setup", "/usr/games/quelix"},
      {"quelix-setup", "quelix"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.argv0);
    SetCommandLine({});
    program_name_ = c.argv0;
    myargv[0] = program_name_.data();
    EXPECT_EQ(GetFullExePath("quelix"), c.want);
  }
}

TEST_F(LauncherTest, APlantedLinkUnderTheOldFixedNamesIsLeftAlone) {
  const fs::path victim = dir_ / "victim";
  WriteFileBytes(victim, "precious\n");
  const fs::path planted = "/tmp/tessaril.rsp";
  std::error_code ignored;
  // An existing link is replaced, but an ordinary file of that name is left in place. is_symlink
  // is asked first because exists follows the link and would call one with a missing target
  // absent.
  if (fs::is_symlink(planted) || !fs::exists(planted)) {
    fs::remove(planted, ignored);
    fs::create_symlink(victim, planted);
  }
  StartedFromBuildDir({"-x"});
  auto context = NewExecuteContext();
  PassThroughArguments(context.get());
  ExecuteBrask(std::move(context));
  // Writing to the old fixed name would have gone through the link and changed this file. The next
  // check shows that the arguments still reached the engine by another path.
  EXPECT_EQ(ReadFileBytes(victim), "precious\n");
  EXPECT_EQ(ReadFileBytes(responses_), "-x\n");
  // The private folder is the user's alone.
  struct stat st {};
  ASSERT_EQ(stat(fs::path(TempFile("x")).parent_path().c_str(), &st), 0);
  // st_mode also holds the file type, so the mask keeps just the permission bits: everything for
  // the owner, nothing for group and others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  fs::remove(planted, ignored);
}

}  // namespace
