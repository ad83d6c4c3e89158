// Saves that are stopped part of the way: killed at each of their system calls in turn and at
// random moments, short of room on a small file system, or running in two instances at once. At
// every point the user keeps a whole text of the file, the old one or the new one, in the file
// itself or in the copy of the old text that an in-place save keeps beside it.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <random>

#include "config_io.h"
#include "config_test_support.h"
#include "support/killed_at_system_call.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534;

// Two texts of a configuration file; the new one needs more blocks than the old one has.
std::string OldText() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "old_setting_" + std::to_string(i) + std::string(20, ' ') + "1\n";
  return text;
}

std::string NewText() {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "new_setting_" + std::to_string(i) + std::string(20, ' ') + "22\n";
  return text;
}

bool IsOldTextCopyOf(const std::string& entry, const std::string& name) {
  const std::string prefix = name + ".old-";
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> CopiesOfOldText(const fs::path& dir, const std::string& name) {
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (IsOldTextCopyOf(entry.path().filename().string(), name)) copies.push_back(entry.path().filename().string());
  }
  return copies;
}

// The ways a file is saved: replaced by a rename, or written in place because it is hard-linked
// or because it belongs to another user and root saves it.
enum class Kind { kPlain, kHardLinked, kOtherOwner };

struct SaveCase {
  const char* name;
  Kind kind;
};

constexpr SaveCase kSaveCases[] = {
    {"a plain file", Kind::kPlain},
    {"a hard-linked file", Kind::kHardLinked},
    {"another user's file saved by root", Kind::kOtherOwner},
};

class InterruptedSaveTest : public ConfigTest {
 protected:
  fs::path target() const { return dir_ / "default.cfg"; }

  // The folder as a save of `kind` finds it: the file holding the old text, and what makes it a
  // file of that kind. False when the kind cannot be made here.
  bool Prepare(Kind kind) {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    WriteFileBytes(target(), OldText());
    if (kind == Kind::kHardLinked) fs::create_hard_link(target(), dir_ / "second-name.cfg");
    if (kind == Kind::kOtherOwner) {
      if (geteuid() != 0) return false;
      if (chown(target().c_str(), kOtherUser, kOtherUser) != 0) return false;
    }
    return true;
  }

  // What the user has after a save that may have been stopped anywhere.
  ::testing::AssertionResult HasAWholeText() {
    const std::string now = ReadFileBytes(target());
    const std::vector<std::string> copies = CopiesOfOldText(dir_, "default.cfg");
    if (now == OldText() || now == NewText()) {
      if (copies.size() <= 1) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << copies.size() << " copies of the old text";
    }
    for (const std::string& copy : copies) {
      if (ReadFileBytes(dir_ / copy) == OldText()) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the file holds " << now.size() << " bytes, neither text, and "
                                         << copies.size() << " copies of the old text beside it";
  }

  // After a save that finished: the new text and nothing beside it.
  void ExpectSavedCleanly(Kind kind) {
    EXPECT_EQ(ReadFileBytes(target()), NewText());
    EXPECT_EQ(CopiesOfOldText(dir_, "default.cfg"), std::vector<std::string>{});
    if (kind == Kind::kHardLinked) {
      EXPECT_EQ(ReadFileBytes(dir_ / "second-name.cfg"), NewText());
    }
    if (kind == Kind::kOtherOwner) {
      struct stat st {};
      ASSERT_EQ(stat(target().c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kOtherUser);
    }
  }
};

// Runs a save in a child killed as it enters its `n`-th system call (see killed_at_system_call.h).
Traced SaveKilledAtSystemCall(int n, const std::string& path, const std::string& text) {
  return RunKilledAtSystemCall(n, [&] { return SaveFile(path, text) == 0 ? 0 : 1; });
}

TEST_F(InterruptedSaveTest, KilledAtEachSystemCallTheUserKeepsAWholeText) {
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.name);
    int killed = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("killed at system call " + std::to_string(n));
      if (!Prepare(c.kind)) GTEST_SKIP() << "changing a file's owner needs root";
      const Traced traced = SaveKilledAtSystemCall(n, target().string(), NewText());
      ASSERT_NE(traced, Traced::kBroken);
      if (traced == Traced::kFinished) {
        ExpectSavedCleanly(c.kind);
        break;
      }
      ++killed;
      ASSERT_TRUE(HasAWholeText());
      ASSERT_LT(n, 1000) << "a save does not make that many calls";
    }
    EXPECT_GT(killed, 5);
  }
}

bool IsSaveTemporaryOf(const std::string& entry, const std::string& name) {
  return entry.size() == name.size() + 7 && entry.compare(0, name.size() + 1, name + ".") == 0 &&
         SaveTemporaryName(name, entry.substr(name.size() + 1, 3)) == entry;
}

// A copy of the old text under its own name is whole at every point a save can be killed: it is
// written under a temporary name and renamed when whole. What a copy killed part of the way
// leaves, the next save removes; a whole copy stays for the user.
TEST_F(InterruptedSaveTest, KilledAtEachSystemCallEveryNamedCopyIsWholeAndTheNextSaveCleansUp) {
  for (const SaveCase& c : kSaveCases) {
    if (c.kind == Kind::kPlain) continue;  // renamed into place, without a copy
    SCOPED_TRACE(c.name);
    int left_part_of_the_way = 0;
    for (int n = 1;; ++n) {
      SCOPED_TRACE("killed at system call " + std::to_string(n));
      if (!Prepare(c.kind)) break;  // another user's file needs root
      const Traced traced = SaveKilledAtSystemCall(n, target().string(), NewText());
      ASSERT_NE(traced, Traced::kBroken);
      if (traced == Traced::kFinished) break;
      ASSERT_LT(n, 1000) << "a save does not make that many calls";
      for (const std::string& copy : CopiesOfOldText(dir_, "default.cfg")) {
        ASSERT_EQ(ReadFileBytes(dir_ / copy), OldText()) << copy << " is named as a whole copy";
      }
      for (const auto& entry : fs::directory_iterator(dir_)) {
        left_part_of_the_way += IsSaveTemporaryOf(entry.path().filename().string(), "default.cfg");
      }
      // The next save, to its end.
      ASSERT_EQ(SaveFile(target().string(), NewText()), 0);
      ASSERT_EQ(ReadFileBytes(target()), NewText());
      for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (name == "default.cfg" || name == "second-name.cfg") continue;
        ASSERT_TRUE(IsOldTextCopyOf(name, "default.cfg")) << name << " is left";
        ASSERT_EQ(ReadFileBytes(entry.path()), OldText()) << name;
      }
    }
    if (c.kind == Kind::kHardLinked || geteuid() == 0) {
      EXPECT_GT(left_part_of_the_way, 0) << "no kill came while the copy was written";
    }
  }
}

// Two instances saving a hard-linked file in place at once, round after round, as two
// `quelix-config set` of it do: each in-place write waits for the other's, so the file always
// ends with one whole text, and neither leaves a copy.
TEST_F(InterruptedSaveTest, TwoInPlaceSavesAtOnceNeverInterleave) {
  const std::string texts[2] = {OldText(), NewText()};
  ASSERT_TRUE(Prepare(Kind::kHardLinked));
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::fflush(nullptr);
    pid_t instances[2];
    for (int i = 0; i < 2; ++i) {
      instances[i] = fork();
      if (instances[i] == 0) {
        close(start[1]);
        char byte;
        (void)!read(start[0], &byte, 1);  // both go when the pipe closes
        int failed = 0;
        for (int save = 0; save < 3; ++save) failed += SaveFile(target().string(), texts[(i + save) % 2]) != 0;
        _exit(failed);
      }
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t pid : instances) {
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a failed save";
    }
    const std::string now = ReadFileBytes(target());
    ASSERT_TRUE(now == texts[0] || now == texts[1]) << "the file holds " << now.size() << " bytes, neither text";
    ASSERT_EQ(ReadFileBytes(dir_ / "second-name.cfg"), now);
    ASSERT_EQ(CopiesOfOldText(dir_, "default.cfg"), std::vector<std::string>{});
  }
}

TEST_F(InterruptedSaveTest, KilledAtRandomMomentsTheUserKeepsAWholeText) {
  std::mt19937 random(20261221);
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.name);
    if (!Prepare(c.kind)) GTEST_SKIP() << "changing a file's owner needs root";
    // How long one whole save takes here, as the range of the moments to kill it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunInChild([&] { return SaveFile(target().string(), NewText()); }, nullptr, false), 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::uniform_int_distribution<long> moment(0, std::max<long>(200, took.count() * 3 / 2));
    for (int trial = 0; trial < 150; ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      ASSERT_TRUE(Prepare(c.kind));
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) _exit(SaveFile(target().string(), NewText()) == 0 ? 0 : 1);
      usleep(static_cast<useconds_t>(moment(random)));
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(HasAWholeText());
    }
  }
}

// In a file system of 64 KiB of its own (a private tmpfs), a hard-linked file whose new text
// needs more blocks than are free. Answers a failure (and says which) as a status.
int SaveOnASmallFileSystem(const fs::path& mount_point, long free_pages) {
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 90;
  if (mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) return 91;
  const fs::path file = mount_point / "default.cfg";
  WriteFileBytes(file, OldText());
  fs::create_hard_link(file, mount_point / "second-name.cfg");
  // Everything else is taken, then `free_pages` pages are given back.
  const int filler = open((mount_point / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
  const std::string page(4096, 'f');
  while (write(filler, page.data(), page.size()) > 0) {
  }
  const off_t size = lseek(filler, 0, SEEK_END);
  if (ftruncate(filler, size - free_pages * 4096) != 0) return 92;
  close(filler);

  const std::string new_text = NewText();
  const int error = SaveFile(file.string(), new_text);
  const std::string now = ReadFileBytes(file);
  const bool fits = static_cast<long>(new_text.size()) <= free_pages * 4096;
  if (fits) {
    if (error != 0) return 10;
    if (now != new_text) return 11;
  } else {
    if (error != ENOSPC) return 20;
    if (now != OldText()) return 21;  // the file was touched
  }
  if (ReadFileBytes(mount_point / "second-name.cfg") != now) return 30;
  if (!CopiesOfOldText(mount_point, "default.cfg").empty()) return 31;
  return 0;
}

TEST_F(InterruptedSaveTest, AFullDiskFailsTheSaveBeforeTheFileIsTouched) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  ASSERT_GT(NewText().size(), 3 * 4096u);
  ASSERT_LE(OldText().size(), 4096u);
  struct Case {
    const char* name;
    long free_pages;
  };
  const Case kCases[] = {
      {"nothing free", 0},
      {"room for a copy of the old text only", 1},
      {"room for the copy and as much as the file gives up", 2},
      {"room for all", 8},
  };
  const fs::path mount_point = dir_ / "small";
  fs::create_directory(mount_point);
  std::string why;
  const auto private_mounts = [] {
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : 90;
  };
  if (RunInChild(private_mounts, &why, false) != 0) {
    // A chroot, say, whose root is no mount point of its own.
    GTEST_SKIP() << "no mount namespace of its own can be made here for the small file system";
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string err;
    EXPECT_EQ(RunInChild([&] { return SaveOnASmallFileSystem(mount_point, c.free_pages); }, &err, false), 0) << err;
  }
}

// Two instances save the same file over and over at once, as two programs quitting together do.
TEST_F(InterruptedSaveTest, TwoInstancesSavingAtOnceBothSucceedWithWholeTexts) {
  const std::string texts[2] = {OldText(), NewText()};
  WriteFileBytes(target(), texts[0]);
  std::fflush(nullptr);
  pid_t instances[2];
  for (int i = 0; i < 2; ++i) {
    instances[i] = fork();
    if (instances[i] == 0) {
      int failed = 0;
      for (int save = 0; save < 300; ++save) {
        const int error = SaveFile(target().string(), texts[i]);
        if (error != 0) {
          ++failed;
          std::fprintf(stderr, "instance %d, save %d: %s\n", i, save, std::strerror(error));
        }
        const std::string now = ReadFileBytes(target());
        if (now != texts[0] && now != texts[1]) {
          ++failed;
          std::fprintf(stderr, "instance %d, save %d: the file holds %zu bytes, neither text\n", i, save, now.size());
        }
      }
      _exit(std::min(failed, 100));
    }
  }
  for (const pid_t pid : instances) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves, or a file that was neither text";
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"default.cfg"});
}

}  // namespace
