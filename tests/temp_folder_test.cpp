// The program's private temporary folder: where it is made when TMPDIR is no good, and that it
// is gone however the program ends. Each case runs in a child process, which is what ends.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "config_test_support.h"
#include "configfile.h"
#include "program_config.h"
#include "execute.h"
#include "temp_folder.h"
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

// TMPDIR as it is written, not only where it leads: another user's link in a sticky folder can
// be pointed elsewhere whenever they like, even while it leads to a folder of the user's own.
TEST_F(TempFolderTest, ATmpdirThroughAnotherUsersLinkFallsBackToTmp) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's link needs root to make";
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const fs::path own = dir_ / "own";  // the user's, open to them alone
  const fs::path sticky = dir_ / "sticky";  // everybody's, as /tmp is
  fs::create_directory(own);
  fs::permissions(own, fs::perms::owner_all);
  fs::create_directory(sticky);
  ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
  const fs::path theirs = sticky / "tmpdir";
  const fs::path mine = sticky / "mine";
  // The other user makes their link as themselves.
  ASSERT_EQ(RunInChild([&] { return symlink(own.c_str(), theirs.c_str()) == 0 ? 0 : 1; }, nullptr, true), 0);
  ASSERT_EQ(fs::symlink_status(theirs).type(), fs::file_type::symlink);
  fs::create_symlink(own, mine);
  // A folder of the other user's, which "../" climbs out of again.
  const fs::path their_folder = dir_ / "theirs";
  fs::create_directories(their_folder / "sub");
  ASSERT_EQ(chown(their_folder.c_str(), 65534, 65534), 0);
  const fs::path climbing = their_folder / "sub" / ".." / ".." / "own";
  struct Case {
    fs::path tmpdir;
    fs::path base;        // where the folder is made
    std::string message;  // on standard error
  };
  const Case kCases[] = {
      {theirs, "/tmp",
       "TMPDIR " + theirs.string() + " is not safe (another user may change where it leads): using /tmp\n"},
      {mine, mine, ""},
      {theirs / "..", "/tmp",
       "TMPDIR " + (theirs / "..").string() + " is not safe (another user may change where it leads): using /tmp\n"},
      {climbing, "/tmp", "TMPDIR " + climbing.string() + " is not safe (another user may change where it leads): using /tmp\n"},
      {dir_ / "sticky" / ".." / "own", dir_ / "sticky" / ".." / "own", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tmpdir);
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    std::string err;
    const int status = RunInChild(
        [] {
          std::fprintf(stderr, "%s\n", fs::path(TempFile("x")).parent_path().c_str());
          std::exit(0);  // which removes the folder
          return 1;
        },
        &err, /*unprivileged=*/false);
    EXPECT_EQ(status, 0) << err;
    const std::size_t last_line = err.rfind('\n', err.size() - 2);
    const std::string messages = last_line == std::string::npos ? "" : err.substr(0, last_line + 1);
    const fs::path folder = err.substr(messages.size(), err.size() - messages.size() - 1);
    EXPECT_EQ(messages, c.message);
    EXPECT_EQ(folder.parent_path(), c.base) << err;
    EXPECT_EQ(FolderEntries(own), std::vector<std::string>{});
  }
}

// A folder that is no longer under its name (moved away, and another put there) is not used by
// that name: the files the program writes next go to a new folder of its own, never into
// what the name now holds.
TEST_F(TempFolderTest, AFolderMovedAwayIsNotUsedUnderItsName) {
  std::string err;
  const int status = RunInChild(
      [] {
        const std::string folder = fs::path(TempFile("x")).parent_path().string();
        if (rename(folder.c_str(), (folder + ".moved").c_str()) != 0 || mkdir(folder.c_str(), 0777) != 0) return 2;
        const std::string planted = folder + "/tessaril.rsp";
        WriteFileBytes(planted, "planted\n");
        chmod(planted.c_str(), 0666);
        auto context = NewExecuteContext();
        AddCmdLineParameter(context.get(), "-findiwads");
        std::fflush(context->stream);
        if (ReadFileBytes(planted) != "planted\n") return 3;
        if (fs::path(context->response_file).parent_path() == folder) return 4;
        if (ReadFileBytes(context->response_file) != "-findiwads\n") return 5;
        // What the program had made in the folder that was moved is gone from it.
        if (!FolderEntries(folder + ".moved").empty()) return 6;
        fs::remove_all(folder);
        fs::remove_all(folder + ".moved");
        std::exit(0);
      },
      &err, /*unprivileged=*/false);
  EXPECT_EQ(status, 0) << err;
}

// A file already under the response file's name (another name of a file of the user's, say) is
// never written: the response file is a new file.
TEST_F(TempFolderTest, TheResponseFileIsANewFileWhateverItsNameHeld) {
  const fs::path victim = dir_ / "notes";
  std::string err;
  const int status = RunInChild(
      [&] {
        WriteFileBytes(victim, "my notes\n");
        fs::create_hard_link(victim, TempFile("tessaril.rsp"));
        auto context = NewExecuteContext();
        AddCmdLineParameter(context.get(), "-findiwads");
        std::fflush(context->stream);
        if (ReadFileBytes(victim) != "my notes\n") return 2;
        if (ReadFileBytes(context->response_file) != "-findiwads\n") return 3;
        struct stat st {};
        if (stat(context->response_file.c_str(), &st) != 0 || st.st_nlink != 1 || (st.st_mode & 0777) != 0600) return 4;
        std::exit(0);
      },
      &err, /*unprivileged=*/false);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(ReadFileBytes(victim), "my notes\n");
}

// --- Endings that used to leave the folder behind -------------------------------------------

TEST_F(TempFolderTest, SigquitAndTheCrashSignalsLeaveNothingEither) {
  const int kSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
  for (const int sig : kSignals) {
    SCOPED_TRACE(strsignal(sig));
    std::string err;
    const int status = RunInChild(
        [&] {
          const rlimit no_core{0, 0};
          setrlimit(RLIMIT_CORE, &no_core);
          FillTheFolder();
          if (FolderEntries(base_).size() != 1) return 3;
          raise(sig);
          return 4;
        },
        &err, /*unprivileged=*/false);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own handlers report some of these and end the program their way.
    EXPECT_NE(status, 0) << err;
    EXPECT_NE(status, 3) << err;
    EXPECT_NE(status, 4) << err;
#else
    EXPECT_EQ(status, 128 + sig) << err;
#endif
    EXPECT_EQ(FolderEntries(base_), std::vector<std::string>{});
  }
}

// A folder that SIGKILL left behind goes at the next start-up; the folder of an instance that
// still runs, another user's, and anything else of that name stay.
TEST_F(TempFolderTest, TheNextStartUpRemovesTheFoldersNoRunningInstanceHolds) {
  const int killed = RunInChild(
      [] {
        FillTheFolder();
        raise(SIGKILL);
        return 2;
      },
      nullptr, /*unprivileged=*/false);
  ASSERT_EQ(killed, 128 + SIGKILL);
  const std::vector<std::string> left = FolderEntries(base_);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_FALSE(FolderEntries(base_ / left[0]).empty());

  // An instance that runs while the next one starts.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  std::fflush(nullptr);
  const pid_t running = fork();
  if (running == 0) {
    close(ready[0]);
    close(done[1]);
    const std::string folder = fs::path(TempFile("x")).parent_path().filename().string();
    (void)!write(ready[1], folder.c_str(), folder.size());
    close(ready[1]);
    char byte;
    (void)!read(done[0], &byte, 1);
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  char name[64] = {};
  ASSERT_GT(read(ready[0], name, sizeof name - 1), 0);
  close(ready[0]);
  const std::string running_folder = name;

  fs::create_directory(base_ / "quelix-setup-Other1");
  ASSERT_EQ(chown((base_ / "quelix-setup-Other1").c_str(), 65534, 65534), geteuid() == 0 ? 0 : -1);
  WriteFileBytes(base_ / "quelix-setup-aFile1", "mine");

  RemoveStaleTempFolders();
  std::vector<std::string> expected = {running_folder, "quelix-setup-aFile1"};
  if (geteuid() == 0) expected.push_back("quelix-setup-Other1");
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> now = FolderEntries(base_);
  std::sort(now.begin(), now.end());
  if (geteuid() != 0) now.erase(std::remove(now.begin(), now.end(), "quelix-setup-Other1"), now.end());
  EXPECT_EQ(now, expected);

  close(done[1]);
  waitpid(running, nullptr, 0);
  EXPECT_EQ(FolderEntries(base_ / running_folder), std::vector<std::string>{}) << "its own exit empties it";
}

// --- Another user who swaps the folder between two uses --------------------------------------

constexpr const char* kSwapUser = "quelix-swap-test";

// The user id of a second user on this machine, made when missing (which needs root).
std::optional<uid_t> SecondUser() {
  if (const passwd* user = getpwnam(kSwapUser)) return user->pw_uid;
  if (geteuid() != 0) return std::nullopt;
  const std::string command = std::string("useradd --system --no-create-home --home-dir /nonexistent ") +
                              "--shell /usr/sbin/nologin " + kSwapUser + " >/dev/null 2>&1";
  (void)!std::system(command.c_str());
  if (const passwd* user = getpwnam(kSwapUser)) return user->pw_uid;
  return std::nullopt;
}

// The other user renames the victim's folder away and puts a folder of their own in its place,
// with links under the names the program writes next: the response file to a file of the
// victim's, and "Test"'s configuration file to the victim's .profile.
TEST_F(TempFolderTest, AnotherUserCannotSwapTheFolderBetweenTwoUses) {
  if (geteuid() != 0) GTEST_SKIP() << "becoming a second user needs root";
  const std::optional<uid_t> other = SecondUser();
  if (!other) GTEST_SKIP() << "no second user (" << kSwapUser << ") could be made";
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const fs::path shared = dir_ / "shared";  // writable by all, without the sticky bit
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all);
  const fs::path profile = dir_ / ".profile";
  const fs::path victims_file = dir_ / "notes";
  WriteFileBytes(profile, "export PATH\n");
  WriteFileBytes(victims_file, "my notes\n");
  setenv("TMPDIR", shared.c_str(), 1);

  int first_use[2], second_use[2];
  ASSERT_EQ(pipe(first_use), 0);
  ASSERT_EQ(pipe(second_use), 0);
  char err_template[] = "/tmp/quelix-test-stderr-XXXXXX";
  const int err_fd = mkstemp(err_template);
  ASSERT_GE(err_fd, 0);
  std::fflush(nullptr);
  const pid_t victim = fork();
  if (victim == 0) {
    close(first_use[0]);
    close(second_use[1]);
    dup2(err_fd, STDERR_FILENO);
    // The level warp's first use, and then "Test"'s.
    const std::string folder = fs::path(TempFile("x")).parent_path().string();
    (void)!write(first_use[1], folder.c_str(), folder.size());
    close(first_use[1]);
    char byte;
    (void)!read(second_use[0], &byte, 1);
    auto context = NewExecuteContext();
    AddCmdLineParameter(context.get(), "-findiwads");
    std::fflush(context->stream);
    M_SaveMainDefaults(TempFile("tmp.cfg").c_str());
    std::fflush(nullptr);
    _exit(0);
  }
  close(first_use[1]);
  close(second_use[0]);
  char buffer[4096] = {};
  ASSERT_GT(read(first_use[0], buffer, sizeof buffer - 1), 0);
  const std::string folder = buffer;

  const pid_t attacker = fork();
  if (attacker == 0) {
    close(second_use[1]);
    if (setgid(*other) != 0 || setuid(*other) != 0) _exit(90);
    if (rename(folder.c_str(), (folder + ".moved").c_str()) != 0) _exit(1);
    if (mkdir(folder.c_str(), 0777) != 0) _exit(2);
    if (symlink(victims_file.c_str(), (folder + "/tessaril.rsp").c_str()) != 0) _exit(3);
    if (symlink(profile.c_str(), (folder + "/tmp.cfg").c_str()) != 0) _exit(4);
    _exit(0);
  }
  int attack = 0;
  waitpid(attacker, &attack, 0);
  ASSERT_TRUE(WIFEXITED(attack));
  ASSERT_NE(WEXITSTATUS(attack), 90) << "could not become " << kSwapUser;
  close(second_use[1]);
  int status = 0;
  waitpid(victim, &status, 0);
  close(err_fd);
  const std::string err = ReadFileBytes(err_template);
  unlink(err_template);

  EXPECT_EQ(ReadFileBytes(profile), "export PATH\n");
  EXPECT_EQ(ReadFileBytes(victims_file), "my notes\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
  // The program did not use the shared folder at all, and said so once.
  EXPECT_EQ(fs::path(folder).parent_path(), "/tmp");
  EXPECT_EQ(err, "TMPDIR " + shared.string() + " is not safe (another user may rename what is in it): using /tmp\n");
  EXPECT_NE(WEXITSTATUS(attack), 0) << "the other user could swap the folder";
}

}  // namespace
