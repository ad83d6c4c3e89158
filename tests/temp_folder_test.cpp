// The program's private temporary folder: where it is made when TMPDIR is no good, and that it
// is gone however the program ends. Each case runs in a child process, which is what ends.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "config_test_support.h"
#include "execute.h"
#include "txt_keys.h"
#include "txt_sdl.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FolderEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

// Fills the private folder as a run of the program does: the response file being written, the
// two files of "Test" and a save of one of them in progress.
void FillTheFolder() {
  auto context = NewExecuteContext();
  AddCmdLineParameter(context.get(), "-findiwads");
  std::fflush(context->stream);
  for (const char* name : {"tmp.cfg", "extratmp.cfg", "tmp.cfg.a1Bxyz"}) {
    std::FILE* f = std::fopen(TempFile(name).c_str(), "w");
    if (f != nullptr) std::fclose(f);
  }
  // Still open when the program ends.
  static std::unique_ptr<execute_context_t> still_open;
  still_open = std::move(context);
}

class TempFolderTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    base_ = dir_ / "tmp";
    fs::create_directory(base_);
    setenv("TMPDIR", base_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    ConfigTest::TearDown();
  }
  fs::path base_;
};

TEST_F(TempFolderTest, NothingIsLeftHoweverTheProgramEnds) {
  struct Case {
    const char* name;
    int signal;  // 0: the program exits
  };
  const Case kCases[] = {{"exit", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string err;
    const int status = RunInChild(
        [&] {
          FillTheFolder();
          if (FolderEntries(base_).size() != 1) return 3;
          if (c.signal == 0) std::exit(0);
          raise(c.signal);
          return 4;  // still running: the signal was ignored
        },
        &err, /*unprivileged=*/false);
    EXPECT_EQ(status, c.signal == 0 ? 0 : 128 + c.signal) << err;
    EXPECT_EQ(FolderEntries(base_), std::vector<std::string>{});
    fs::remove_all(base_);
    fs::create_directory(base_);
  }
}

TEST_F(TempFolderTest, WhileTheWindowIsOpenSigtermAsksToQuitAndTheFolderStays) {
  std::string err;
  const int status = RunInChild(
      [&] {
        if (!TXT_Init()) return 2;
        FillTheFolder();
        raise(SIGTERM);
        // The window's close request reaches the program as Escape.
        int key = -1;
        for (int i = 0; i < 100 && key < 0; ++i) {
          key = TXT_GetChar();
          if (key < 0) TXT_Sleep(10);
        }
        if (key != KEY_ESCAPE) return 3;
        if (FolderEntries(base_).size() != 1) return 4;
        // With the window closed, as while a game runs, the signal ends the program.
        TXT_Shutdown();
        raise(SIGTERM);
        return 5;
      },
      &err, /*unprivileged=*/false);
  EXPECT_EQ(status, 128 + SIGTERM) << err;
  EXPECT_EQ(FolderEntries(base_), std::vector<std::string>{});
}

// A handler that restores something of its own, puts back what was there before it and raises
// the signal again, as a terminal's does.
fs::path restored_marker;
void RestoreAndRaiseAgain(int sig) {
  std::FILE* f = std::fopen(restored_marker.c_str(), "w");
  if (f != nullptr) std::fclose(f);
  signal(sig, SIG_DFL);
  raise(sig);
}

TEST_F(TempFolderTest, AHandlerThatWasThereFirstRunsAndTheProgramStillEnds) {
  restored_marker = dir_ / "restored";
  const int status = RunInChild(
      [&] {
        signal(SIGTERM, RestoreAndRaiseAgain);
        FillTheFolder();
        raise(SIGTERM);
        return 2;
      },
      nullptr, /*unprivileged=*/false);
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_TRUE(fs::exists(restored_marker));
  EXPECT_EQ(FolderEntries(base_), std::vector<std::string>{});
}

TEST_F(TempFolderTest, AnIgnoredSignalStaysIgnored) {
  const int status = RunInChild(
      [&] {
        signal(SIGHUP, SIG_IGN);  // as under nohup
        FillTheFolder();
        raise(SIGHUP);
        return FolderEntries(base_).size() == 1 ? 0 : 1;
      },
      nullptr, /*unprivileged=*/false);
  EXPECT_EQ(status, 0);
}

TEST_F(TempFolderTest, AResponseFileThatCannotBeMadeEndsTheProgramAndLeavesNothing) {
  std::string err;
  const int status = RunInChild(
      [] {
        // No file can be opened any more, until the program's own exit handlers have run.
        static rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        std::atexit([] { setrlimit(RLIMIT_NOFILE, &files); });
        const rlimit no_files{0, files.rlim_max};
        setrlimit(RLIMIT_NOFILE, &no_files);
        NewExecuteContext();
        return 0;
      },
      &err, /*unprivileged=*/false);
  EXPECT_EQ(status, 255);
  EXPECT_EQ(err, "Error opening response file\n");
  EXPECT_EQ(FolderEntries(base_), std::vector<std::string>{});
}

// The folder belongs to the process that made it: a process forked afterwards (each case of
// these tests is one) makes its own where TMPDIR now says, and leaves the parent's alone; a
// folder removed behind the program's back is made again.
TEST_F(TempFolderTest, AProcessForkedAfterTheFolderWasMadeMakesItsOwn) {
  const fs::path first_base = dir_ / "first";
  fs::create_directory(first_base);
  std::string err;
  // The parent is a child of the test too, so that the test's own process keeps what it had.
  const int status = RunInChild(
      [&] {
        setenv("TMPDIR", first_base.c_str(), 1);
        const fs::path parents = fs::path(TempFile("x")).parent_path();
        if (parents.parent_path() != first_base) return 2;
        setenv("TMPDIR", base_.c_str(), 1);
        std::string child_err;
        const int child = RunInChild(
            [&] {
              FillTheFolder();
              const fs::path own = fs::path(TempFile("x")).parent_path();
              if (own.parent_path() != base_ || FolderEntries(base_).size() != 1) return 3;
              std::exit(0);
            },
            &child_err, /*unprivileged=*/false);
        if (child != 0) return child;
        if (!FolderEntries(base_).empty() || !fs::is_directory(parents)) return 4;
        fs::remove_all(parents);
        const fs::path again = fs::path(TempFile("x")).parent_path();
        if (!fs::is_directory(again) || again.parent_path() != base_) return 5;
        std::exit(0);
      },
      &err, /*unprivileged=*/false);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(FolderEntries(base_), std::vector<std::string>{});
}

TEST_F(TempFolderTest, ATmpdirThatCannotBeUsedFallsBackToTmp) {
  WriteFileBytes(dir_ / "a-file", "");
  fs::create_directory(dir_ / "read-only");
  fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(dir_, fs::perms::all);  // the unprivileged user may look in
  struct Case {
    const char* name;
    std::string tmpdir;
    bool unprivileged;
  };
  const Case kCases[] = {
      {"missing", (dir_ / "missing").string(), false},
      {"a regular file", (dir_ / "a-file").string(), false},
      {"a folder the user may not write", (dir_ / "read-only").string(), true},
      {"empty", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.unprivileged && geteuid() != 0 && access(c.tmpdir.c_str(), W_OK) == 0) continue;
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    std::string err;
    const int status = RunInChild(
        [] {
          const fs::path folder = fs::path(TempFile("x")).parent_path();
          std::fprintf(stderr, "%s", folder.c_str());
          struct stat st {};
          if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 0777) != 0700) return 2;
          std::exit(0);
        },
        &err, c.unprivileged);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(fs::path(err).parent_path(), "/tmp") << err;
    EXPECT_EQ(fs::path(err).filename().string().rfind("quelix-setup-", 0), 0u) << err;
    EXPECT_FALSE(fs::exists(err)) << err;
  }
}

}  // namespace
