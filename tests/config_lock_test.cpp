// The lock of the configuration files, between real processes: it exists only while it is held,
// a reader waits for a save no longer than it was told, a lock left by a killed program is
// taken at once, two programs locking the two files in either order never wait on each other
// for good, and a journal is followed only from a lock file of the user's own or of the folder's
// owner.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "config_journal.h"
#include "config_lock.h"
#include "config_save.h"
#include "config_test_support.h"
#include "config_transaction.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

constexpr uid_t kOtherUser = 65534;

// A second program: runs `body` in a child, which tells the parent (Wait) when it has done its
// first part and waits for the parent's word (Go) before its second.
class SecondProgram {
 public:
  explicit SecondProgram(const std::function<int(SecondProgram&)>& body) {
    if (pipe(to_parent_) != 0 || pipe(to_child_) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) _exit(body(*this));
  }
  ~SecondProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // In the child.
  void Tell() { (void)!write(to_parent_[1], "x", 1); }
  void AwaitGo() {
    char byte;
    (void)!read(to_child_[0], &byte, 1);
  }
  // In the parent.
  bool Wait() {
    char byte;
    return read(to_parent_[0], &byte, 1) == 1;
  }
  void Go() { (void)!write(to_child_[1], "x", 1); }
  int Status() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  int to_parent_[2] = {-1, -1};
  int to_child_[2] = {-1, -1};
  pid_t pid_ = -1;
};

class ConfigLockTest : public ConfigTest {
 protected:
  std::vector<std::string> Files() const { return {(dir_ / "default.cfg").string(), (dir_ / "qlx-brask.cfg").string()}; }
  fs::path main_lock() const { return dir_ / "default.cfg.lock"; }
  fs::path extra_lock() const { return dir_ / "qlx-brask.cfg.lock"; }
};

TEST_F(ConfigLockTest, ALockFileIsThereOnlyWhileItIsHeld) {
  for (const lock_kind_t kind : {lock_kind_t::exclusive, lock_kind_t::shared}) {
    ConfigLock lock;
    ASSERT_FALSE(lock.Take(Files(), kind, milliseconds(0)));
    EXPECT_TRUE(fs::exists(main_lock()));
    EXPECT_TRUE(fs::exists(extra_lock()));
    EXPECT_EQ(fs::status(main_lock()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    lock.Release();
    EXPECT_FALSE(fs::exists(main_lock()));
    EXPECT_FALSE(fs::exists(extra_lock()));
  }
  // Two readers: the last one to let go removes it.
  ConfigLock mine;
  ASSERT_FALSE(mine.Take(Files(), lock_kind_t::shared, milliseconds(0)));
  SecondProgram reader([&](SecondProgram&) {
    ConfigLock theirs;
    if (theirs.Take(Files(), lock_kind_t::shared, milliseconds(0))) return 1;
    theirs.Release();
    return 0;
  });
  EXPECT_EQ(reader.Status(), 0);
  EXPECT_TRUE(fs::exists(main_lock()));
  mine.Release();
  EXPECT_FALSE(fs::exists(main_lock()));
}

TEST_F(ConfigLockTest, AReaderWaitsForASaveNoLongerThanItWasTold) {
  SecondProgram saving([&](SecondProgram& self) {
    ConfigLock lock;
    if (lock.Take(Files(), lock_kind_t::exclusive, milliseconds(0))) return 1;
    self.Tell();
    self.AwaitGo();
    return 0;
  });
  ASSERT_TRUE(saving.Wait());
  ConfigLock reader;
  const auto start = std::chrono::steady_clock::now();
  const std::optional<lock_failure_t> busy = reader.Take(Files(), lock_kind_t::shared, milliseconds(300));
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->lock_path, main_lock().string());
  EXPECT_EQ(busy->target, Files()[0]);
  EXPECT_GE(busy->waited, milliseconds(300));
  EXPECT_LT(took, milliseconds(1500));
  EXPECT_EQ(LockFailureText(*busy), "another program kept " + main_lock().string() + " locked for 0 s");
  EXPECT_FALSE(reader.held());

  // A save waits its time, and goes on as soon as the other ends.
  std::thread ending([&] {
    std::this_thread::sleep_for(milliseconds(200));
    saving.Go();
  });
  ConfigLock writer;
  EXPECT_FALSE(writer.Take(Files(), lock_kind_t::exclusive, milliseconds(5000)));
  ending.join();
  EXPECT_EQ(saving.Status(), 0);
  EXPECT_TRUE(writer.held());
}

TEST_F(ConfigLockTest, ALockLeftByAKilledProgramIsTakenAtOnceAndRemoved) {
  SecondProgram killed([&](SecondProgram& self) {
    ConfigLock lock;
    if (lock.Take(Files(), lock_kind_t::exclusive, milliseconds(0))) return 1;
    self.Tell();
    raise(SIGKILL);
    return 0;
  });
  ASSERT_TRUE(killed.Wait());
  EXPECT_EQ(killed.Status(), 128 + SIGKILL);
  ASSERT_TRUE(fs::exists(main_lock()));
  ConfigLock lock;
  EXPECT_FALSE(lock.Take(Files(), lock_kind_t::exclusive, milliseconds(0)));
  lock.Release();
  EXPECT_FALSE(fs::exists(main_lock()));
  EXPECT_FALSE(fs::exists(extra_lock()));
}

TEST_F(ConfigLockTest, TwoProgramsNamingTheFilesInEitherOrderNeverWaitForEachOtherForGood) {
  const std::vector<std::string> forward = Files();
  const std::vector<std::string> backward = {forward[1], forward[0]};
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<SecondProgram>> programs;
    for (const std::vector<std::string>* files : {&forward, &backward}) {
      programs.push_back(std::make_unique<SecondProgram>([files](SecondProgram&) {
        for (int i = 0; i < 5; ++i) {
          ConfigLock lock;
          // Were the locks taken in the order named, each could hold one and wait for the other.
          if (lock.Take(*files, lock_kind_t::exclusive, milliseconds(3000))) return 1;
          usleep(200);
        }
        return 0;
      }));
    }
    for (auto& program : programs) ASSERT_EQ(program->Status(), 0);
  }
  EXPECT_FALSE(fs::exists(main_lock()));
}

TEST_F(ConfigLockTest, ASaveWaitsTenSecondsForAnotherProgramsSaveAndThenSaysWhichLockItKept) {
  const std::vector<std::string> files = Files();
  WriteFileBytes(files[0], "sfx_volume 2\n");
  brask_defaults.filename = files[0];
  extra_defaults.filename = files[1];
  SecondProgram saving([&](SecondProgram& self) {
    ConfigLock lock;
    // Only the extra file's: the save waits on the second of its locks.
    if (lock.Take({files[1]}, lock_kind_t::exclusive, milliseconds(0))) return 1;
    self.Tell();
    self.AwaitGo();
    return 0;
  });
  ASSERT_TRUE(saving.Wait());
  const auto start = std::chrono::steady_clock::now();
  const config_save_t save = SaveConfigFiles();
  EXPECT_GE(std::chrono::steady_clock::now() - start, kSaveLockWait);
  ASSERT_EQ(save.failures.size(), 1u);
  EXPECT_EQ(FailureLine(save.failures[0]), "Failed to save " + files[1] + ": Resource temporarily unavailable "
                                           "(another program kept " + extra_lock().string() + " locked for 10 s)");
  EXPECT_EQ(ReadFileBytes(files[0]), "sfx_volume 2\n");
  EXPECT_FALSE(fs::exists(files[1]));
  // Nothing of this program's is held or left.
  EXPECT_FALSE(fs::exists(main_lock()));
  saving.Go();
  EXPECT_EQ(saving.Status(), 0);
}

TEST_F(ConfigLockTest, AFolderWithoutRoomForALockFileLocksTheFileItself) {
  if (geteuid() != 0) GTEST_SKIP() << "a folder the user may not write, with their file in it, needs root";
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  const fs::path folder = dir_ / "config";
  fs::create_directory(folder);
  const fs::path file = folder / "default.cfg";
  WriteFileBytes(file, "sfx_volume 2\n");
  ASSERT_EQ(chown(file.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  std::string err;
  const int status = RunInChild(
      [&] {
        ConfigLock lock;
        if (lock.Take({file.string()}, lock_kind_t::exclusive, milliseconds(0))) return 1;
        if (fs::exists(folder / "default.cfg.lock")) return 2;
        if (!lock.HeldConfigFile(file.string())) return 3;
        // Another program cannot have it meanwhile.
        SecondProgram other([&](SecondProgram&) {
          ConfigLock theirs;
          return theirs.Take({file.string()}, lock_kind_t::shared, milliseconds(200)) ? 0 : 1;
        });
        if (other.Status() != 0) return 4;
        // The save of the file does not wait for the lock this program holds itself.
        PreparedSave save(file.string(), "sfx_volume 6\n", lock.HeldConfigFile(file.string()));
        const auto start = std::chrono::steady_clock::now();
        if (save.result().error != 0 || save.Commit().error != 0) return 5;
        if (std::chrono::steady_clock::now() - start > milliseconds(1000)) return 6;
        return 0;
      },
      &err, /*unprivileged=*/true);
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(ReadFileBytes(file), "sfx_volume 6\n");
}

TEST_F(ConfigLockTest, AJournalIsFollowedAndWrittenOnlyInALockFileOfTheUsersOwn) {
  journal_file_t made;
  made.path = Files()[0];
  const std::string journal = FormatJournal({made});
  struct Case {
    const char* name;
    std::optional<uid_t> planted_by;  // who owns the lock file with a journal (none: the user)
    std::optional<uid_t> folder_owner;
    const char* written_into;  // where the user's own journal goes then (nullptr: nowhere)
  };
  const Case kCases[] = {
      {"the user's own", std::nullopt, std::nullopt, "default.cfg.lock"},
      {"another user's, in the user's folder", 4242, std::nullopt, "qlx-brask.cfg.lock"},
      // Root gives the lock files it makes in another user's folder to that user.
      {"the folder's owner's, for root", kOtherUser, kOtherUser, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if ((c.planted_by || c.folder_owner) && geteuid() != 0) continue;  // other users' files need root
    if (c.folder_owner) {
      ASSERT_EQ(chown(dir_.c_str(), *c.folder_owner, *c.folder_owner), 0);
    }
    WriteFileBytes(main_lock(), journal);
    ASSERT_EQ(chmod(main_lock().c_str(), 0600), 0);
    if (c.planted_by) {
      ASSERT_EQ(chown(main_lock().c_str(), *c.planted_by, *c.planted_by), 0);
    }
    ConfigLock lock;
    ASSERT_FALSE(lock.Take(Files(), lock_kind_t::exclusive, milliseconds(0)));
    const auto journals = lock.Journals();
    ASSERT_EQ(journals.size(), c.planted_by ? 0u : 1u);
    if (!c.planted_by) {
      EXPECT_EQ(journals[0].second, journal);
      EXPECT_TRUE(lock.ClearJournal(journals[0].first));
    }
    const std::optional<std::size_t> written = lock.WriteJournal(journal);
    ASSERT_EQ(written.has_value(), c.written_into != nullptr);
    if (written) {
      EXPECT_EQ(fs::file_size(dir_ / c.written_into), journal.size());
      EXPECT_TRUE(lock.ClearJournal(*written));
    }
    lock.Release();
    // A lock file that still holds a journal is not removed with the lock.
    EXPECT_EQ(fs::exists(main_lock()), c.planted_by.has_value());
    EXPECT_FALSE(fs::exists(extra_lock()));
    fs::remove(main_lock());
    ASSERT_EQ(chown(dir_.c_str(), geteuid(), getegid()), 0);
  }
}

}  // namespace
