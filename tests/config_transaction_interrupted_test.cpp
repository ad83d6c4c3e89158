// The one save of both files, stopped part of the way: killed at each of its system calls in
// turn and at random moments, with each file saved by a rename or in place. After the next start
// (a load) the two files are both as they were or both as saved, never one of each; the save's
// lock file and journal are gone, and so is every copy of an old text the journal knew of.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ostream>
#include <random>

#include "config_save.h"
#include "config_test_support.h"
#include "config_text.h"
#include "configfile.h"
#include "multiplayer_settings.h"
#include "sound_settings.h"
#include "support/killed_at_system_call.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534;

// How each file is saved: replaced by a rename, or written in place because it has a second
// name, or because it belongs to another user and root saves it; or made, when it is missing.
enum class Way { kRenamed, kHardLinked, kOtherOwner, kMade };

struct SaveCase {
  const char* test_name;
  Way main;
  Way extra;
};

constexpr SaveCase kSaveCases[] = {
    {"BothRenamed", Way::kRenamed, Way::kRenamed},
    {"MainInPlaceExtraRenamed", Way::kHardLinked, Way::kRenamed},
    {"MainRenamedExtraInPlace", Way::kRenamed, Way::kHardLinked},
    {"BothInPlace", Way::kHardLinked, Way::kHardLinked},
    {"AnotherUsersMainSavedByRootExtraMade", Way::kOtherOwner, Way::kMade},
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.test_name; }

class TransactionFixture : public ConfigTest {
 protected:
  fs::path main() const { return dir_ / "default.cfg"; }
  fs::path extra() const { return dir_ / "qlx-brask.cfg"; }

  void SetUp() override {
    ConfigTest::SetUp();
    SetCommandLine({"-config", main().string(), "-extraconfig", extra().string()});
    // The texts before: what a save of these values writes.
    sfxVolume = 2;
    net_player_name = "Ann";
    old_main_ = FormatCollection(brask_defaults);
    old_extra_ = FormatCollection(extra_defaults);
  }

  // The folder as a save of `c` finds it, loaded as the program loads it at start-up, with one
  // setting of each file changed since. False when the case cannot be made here.
  bool Prepare(const SaveCase& c) {
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    WriteFileBytes(main(), old_main_);
    if (c.extra != Way::kMade) WriteFileBytes(extra(), old_extra_);
    for (const auto& [way, path] : {std::pair{c.main, main()}, std::pair{c.extra, extra()}}) {
      if (way == Way::kHardLinked) fs::create_hard_link(path, dir_ / ("second-name-of-" + path.filename().string()));
      if (way == Way::kOtherOwner && (geteuid() != 0 || chown(path.c_str(), kOtherUser, kOtherUser) != 0)) {
        return false;
      }
    }
    LoadConfigFiles();
    sfxVolume = 9;
    net_player_name = "Bo";
    return true;
  }

  static int Save() { return SaveConfigFiles().saved() ? 0 : 1; }

  // The files as the next start of either program finds them, after its load.
  ::testing::AssertionResult NextStartFindsBothOrNeither(const SaveCase& c) {
    std::string err;
    if (RunInChild([] { return LoadConfigFiles().stopped_save.empty() ? 0 : 1; }, &err, false) != 0) {
      return ::testing::AssertionFailure() << "the load could not undo the save: " << err;
    }
    const std::string now_main = ReadFileBytes(main());
    const bool extra_exists = fs::exists(extra());
    const std::string now_extra = extra_exists ? ReadFileBytes(extra()) : std::string();
    const bool neither = now_main == old_main_ && (c.extra == Way::kMade ? !extra_exists : now_extra == old_extra_);
    const bool both = now_main == new_main_ && extra_exists && now_extra == new_extra_;
    if (!neither && !both) {
      return ::testing::AssertionFailure() << "the main file holds " << (now_main == old_main_   ? "its old text"
                                                                         : now_main == new_main_ ? "its new text"
                                                                                                 : "neither text")
                                           << ", the extra file "
                                           << (!extra_exists             ? "is missing"
                                               : now_extra == old_extra_ ? "its old text"
                                               : now_extra == new_extra_ ? "its new text"
                                                                         : "neither text");
    }
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".lock")) return ::testing::AssertionFailure() << name << " is left";
      if (name.starts_with("second-name-of-") && ReadFileBytes(entry.path()) != ReadFileBytes(dir_ / name.substr(15))) {
        return ::testing::AssertionFailure() << name << " is not the same file as its first name";
      }
      // A copy of an old text that no journal knew of (made before the journal, or by an undo
      // that was stopped in turn) is a whole text the file held, and the user's.
      const std::size_t copy = name.find(".old-");
      if (copy != std::string::npos) {
        const bool of_main = name.substr(0, copy) == "default.cfg";
        const std::string held = ReadFileBytes(entry.path());
        if (held != (of_main ? old_main_ : old_extra_) && held != (of_main ? new_main_ : new_extra_)) {
          return ::testing::AssertionFailure() << name << " is not a whole text of the file";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The texts after a save that ends: found by making one.
  bool LearnNewTexts(const SaveCase& c) {
    if (!Prepare(c)) return false;
    EXPECT_EQ(RunInChild(Save, nullptr, false), 0);
    new_main_ = ReadFileBytes(main());
    new_extra_ = ReadFileBytes(extra());
    EXPECT_NE(new_main_, old_main_);
    EXPECT_NE(new_extra_, old_extra_);
    return true;
  }

  // Whether the files, before any start undid anything, are one old and one new.
  bool HalfWritten() const {
    const std::string now_main = ReadFileBytes(main());
    const std::string now_extra = fs::exists(extra()) ? ReadFileBytes(extra()) : std::string();
    return (now_main == new_main_) != (now_extra == new_extra_);
  }

  std::string old_main_, old_extra_, new_main_, new_extra_;
};

class InterruptedTransactionTest : public TransactionFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(InterruptedTransactionTest, KilledAtEachSystemCallTheNextStartFindsBothFilesOrNeither) {
  const SaveCase& c = GetParam();
  if (!LearnNewTexts(c)) GTEST_SKIP() << "changing a file's owner needs root";
  int half_written = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed at system call " + std::to_string(n));
    ASSERT_TRUE(Prepare(c));
    const Traced traced = RunKilledAtSystemCall(n, Save);
    ASSERT_NE(traced, Traced::kBroken);
    if (traced == Traced::kFinished) {
      ASSERT_TRUE(NextStartFindsBothOrNeither(c));
      EXPECT_EQ(ReadFileBytes(main()), new_main_);
      break;
    }
    half_written += HalfWritten();
    ASSERT_TRUE(NextStartFindsBothOrNeither(c));
    ASSERT_LT(n, 2000) << "a save does not make that many calls";
  }
  // The kills came between the two files, where only the journal can help.
  EXPECT_GT(half_written, 0);
}

// A start that undoes a stopped save may be stopped too: the one after it finishes the work.
using InterruptedUndoTest = TransactionFixture;

TEST_F(InterruptedUndoTest, AnUndoKilledAtEachSystemCallIsFinishedByTheStartAfterIt) {
  const SaveCase& c = kSaveCases[1];  // one file in place, one renamed
  ASSERT_TRUE(LearnNewTexts(c));
  // A save stopped with both files written, just before its journal is done with: the last
  // kill point at which the files are both new before any undoing.
  int stopped_at = 0;
  for (int n = 1; stopped_at == 0; ++n) {
    ASSERT_TRUE(Prepare(c));
    const Traced traced = RunKilledAtSystemCall(n, Save);
    ASSERT_EQ(traced, Traced::kKilled) << "no kill point leaves both files written under a journal";
    bool has_journal = false;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      has_journal |= entry.path().filename() == "default.cfg.lock" && fs::file_size(entry.path()) > 0;
    }
    if (has_journal && ReadFileBytes(main()) == new_main_ && ReadFileBytes(extra()) == new_extra_) stopped_at = n;
  }
  int undo_killed = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("the undo killed at system call " + std::to_string(n));
    ASSERT_TRUE(Prepare(c));
    ASSERT_EQ(RunKilledAtSystemCall(stopped_at, Save), Traced::kKilled);
    const Traced traced = RunKilledAtSystemCall(n, [] { return LoadConfigFiles().stopped_save.empty() ? 0 : 1; });
    ASSERT_NE(traced, Traced::kBroken);
    ASSERT_TRUE(NextStartFindsBothOrNeither(c));
    // The stopped save is undone, not finished.
    EXPECT_EQ(ReadFileBytes(main()), old_main_);
    EXPECT_EQ(ReadFileBytes(extra()), old_extra_);
    if (traced == Traced::kFinished) break;
    ++undo_killed;
    ASSERT_LT(n, 2000);
  }
  EXPECT_GT(undo_killed, 5);
}

TEST_P(InterruptedTransactionTest, KilledAtRandomMomentsTheNextStartFindsBothFilesOrNeither) {
  const SaveCase& c = GetParam();
  std::mt19937 random(20270105);
  if (!LearnNewTexts(c)) GTEST_SKIP() << "changing a file's owner needs root";
  ASSERT_TRUE(Prepare(c));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunInChild(Save, nullptr, false), 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::uniform_int_distribution<long> moment(0, std::max<long>(300, took.count() * 3 / 2));
  for (int trial = 0; trial < 120; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    ASSERT_TRUE(Prepare(c));
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(Save());
    usleep(static_cast<useconds_t>(moment(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(NextStartFindsBothOrNeither(c));
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, InterruptedTransactionTest, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.test_name; });

}  // namespace
