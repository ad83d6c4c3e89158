// The configuration store given paths that are not plain files, files it may not write, names
// near the file system's limit and saves cut short: it neither crashes, hangs nor damages files.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "config_io.h"
#include "config_test_support.h"
#include "configfile.h"
#include "program_config.h"
#include "multiplayer.h"
#include "sound.h"
#include "startup.h"

namespace fs = std::filesystem;

namespace {

// Loads and saves brask_defaults through awkward paths and judges the outcome by the volume read,
// a child's exit status, the message on its error stream and what is left in the folder. RunWithin
// bounds the calls that might block, LoadedVolumeFrom uses it for loading, and ExpectedMain
// supplies the text a good save must produce. The settings are globals: a test sets sfxVolume and
// brask_defaults.filename before the child starts, and the child's changes don't come back, so its
// result has to travel as an exit status.
constexpr uid_t kOtherUser = 65534;

// Counts newline characters, so a last line without one is not counted. The tests use it to check
// that a failed save prints exactly one message.
int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Sorted because a directory iterator promises no order. The names include whatever a save leaves
// behind, so comparing the whole list also catches a forgotten temporary file.
std::vector<std::string> FolderEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `body` in a child that is killed after `seconds`: a hang fails the test instead of
// stopping the suite. Answers the child's status as RunInChild does (128 + 14 for the alarm).
int RunWithin(unsigned seconds, const std::function<int()>& body, std::string* err = nullptr,
              bool unprivileged = false) {
  return RunInChild(
      [&] {
        // The alarm is set inside the child, so the test process never receives it. Unless
        // handled, SIGALRM ends the child, and the test sees 142 instead of the status it expects.
        alarm(seconds);
        return body();
      },
      err, unprivileged);
}

constexpr int kAlarmed = 128 + SIGALRM;

class ConfigFaultTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    SetChatMacroDefaults();
    net_player_name = "player";
  }

  // What a save of the current main settings writes, taken from an ordinary file.
  std::string ExpectedMain() {
    // The text reflects the settings at the moment of the call, so a test must change sfxVolume
    // first. The file is removed again to keep it out of later folder listings.
    const fs::path plain = dir_ / "expected.cfg";
    EXPECT_TRUE(M_SaveMainDefaults(plain.c_str()));
    std::string text = ReadFileBytes(plain);
    fs::remove(plain);
    return text;
  }

  // Loads `path` as the main file, in a child that must finish within a few seconds; answers
  // the sound volume it read (or the status that ended the child).
  int LoadedVolumeFrom(const std::string& path) {
    // 3 marks "nothing was read", as the files and the FIFO writer offer 9. The child inherits it
    // and answers with its own copy, so in this process sfxVolume is still 3 after the load.
    sfxVolume = 3;
    brask_defaults.filename = path;
    return RunWithin(5, [] {
      LoadDefaultCollection(&brask_defaults);
      return sfxVolume;
    });
  }
};

// --- Reading -------------------------------------------------------------------------------

TEST_F(ConfigFaultTest, PathsThatAreNotRegularFilesAreNotRead) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "default.cfg");
  struct Case {
    const char* name;
    std::string path;
  };
  const Case kCases[] = {
      {"a directory", dir_.string()},
      {"a directory named like the file", (dir_ / "default.cfg").string()},
      {"an endless device", "/dev/zero"},
      {"a device that is always full", "/dev/full"},
      {"a FIFO nobody writes", (dir_ / "fifo").string()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A load that blocked on the FIFO or read /dev/zero without end would answer 142 here, not 3.
    EXPECT_EQ(LoadedVolumeFrom(c.path), 3);  // the value stays, as for a missing file
  }
}

TEST_F(ConfigFaultTest, AFifoIsNotReadEvenWhenSomeoneWritesIt) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    // This open blocks until someone opens the FIFO for reading, so the writer may wait here for
    // as long as the load leaves the FIFO alone.
    const int fd = open(fifo.c_str(), O_WRONLY);
    const char text[] = "sfx_volume 9\n";
    if (fd >= 0) (void)!write(fd, text, sizeof text - 1);
    _exit(0);
  }
  EXPECT_EQ(LoadedVolumeFrom(fifo.string()), 3);
  // The writer may still wait for a reader; open the FIFO once so that it can end.
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The kill covers a writer that is still blocked or has not yet run, so waitpid can't wait
  // forever.
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  if (fd >= 0) close(fd);
}

TEST_F(ConfigFaultTest, AFileLargerThanTheLimitIsNotRead) {
  const fs::path path = dir_ / "big.cfg";
  // Tests both sides of the limit: a file of exactly kMaxConfigFileSize bytes is read and gives 9,
  // one byte more is refused and leaves 3.
  for (const std::uintmax_t size : {kMaxConfigFileSize, kMaxConfigFileSize + 1}) {
    SCOPED_TRACE(size);
    WriteFileBytes(path, "sfx_volume 9\n");
    fs::resize_file(path, size);  // the rest reads as NUL bytes
    EXPECT_EQ(LoadedVolumeFrom(path.string()), size <= kMaxConfigFileSize ? 9 : 3);
  }
}

TEST_F(ConfigFaultTest, AnUnreadableFileIsNotReadAndStaysAsItWas) {
  const fs::path path = dir_ / "default.cfg";
  WriteFileBytes(path, "sfx_volume 9\n");
  fs::permissions(path, fs::perms::none);
  fs::permissions(dir_, fs::perms::all);  // the other user may enter the folder
  sfxVolume = 3;
  brask_defaults.filename = path.string();
  // LoadedVolumeFrom won't do here, because root reads a file whatever its mode; the child has to
  // run unprivileged for the missing permission to count.
  const int volume = RunWithin(
      5,
      [] {
        LoadDefaultCollection(&brask_defaults);
        return sfxVolume;
      },
      nullptr, /*unprivileged=*/true);
  EXPECT_EQ(volume, 3);
  // Gives the owner read permission back, without which a test not run as root couldn't check the
  // bytes.
  fs::permissions(path, fs::perms::owner_read);
  EXPECT_EQ(ReadFileBytes(path), "sfx_volume 9\n");
}

// --- Saving into what a rename would damage --------------------------------------------------

TEST_F(ConfigFaultTest, AHardLinkedFileIsWrittenInPlaceAndKeepsItsLinksAndMode) {
  const fs::path path = dir_ / "default.cfg";
  const fs::path other = dir_ / "other-name.cfg";
  WriteFileBytes(path, "sfx_volume 2\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_hard_link(path, other);
  sfxVolume = 6;
  // Taken after sfxVolume is set to 6, so that it holds the value the save below must write.
  const std::string expected = ExpectedMain();
  brask_defaults.filename = path.string();
  ASSERT_TRUE(SaveDefaultCollection(&brask_defaults));
  EXPECT_EQ(ReadFileBytes(path), expected);
  // Had the save renamed a new file into place, this second name would still hold the old text and
  // the link count would be 1.
  EXPECT_EQ(ReadFileBytes(other), expected);
  EXPECT_EQ(fs::hard_link_count(path), 2u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ConfigFaultTest, AnotherUsersFileSavedByRootKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
  const fs::path path = dir_ / "default.cfg";
  WriteFileBytes(path, "sfx_volume 2\n");
  ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  sfxVolume = 6;
  const std::string expected = ExpectedMain();
  brask_defaults.filename = path.string();
  ASSERT_TRUE(SaveDefaultCollection(&brask_defaults));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // A file renamed into place would be a new one created by root, so the old owner and group show
  // that the existing file was kept.
  EXPECT_EQ(st.st_uid, kOtherUser);
  EXPECT_EQ(st.st_gid, kOtherUser);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(ConfigFaultTest, ADeviceStaysTheDevice) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  const fs::path node = dir_ / "null";
  ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // what /dev/null is
  // The mode given to mknod is cut by the umask, so it is set again to have exactly 0666 to
  // compare with later.
  ASSERT_EQ(chmod(node.c_str(), 0666), 0);
  brask_defaults.filename = node.string();
  ASSERT_TRUE(SaveDefaultCollection(&brask_defaults));
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link to a device would not pass as the device.
  ASSERT_EQ(lstat(node.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"null"});
}

TEST_F(ConfigFaultTest, AFifoWithAReaderReceivesTheFileAndStaysAFifo) {
  const fs::path fifo = dir_ / "fifo";
  const fs::path received = dir_ / "received";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Computed before the fork, while no reader is waiting and its alarm has not started.
  const std::string expected = ExpectedMain();
  const pid_t reader = fork();
  if (reader == 0) {
    // Ends the reader if no save ever opens the FIFO, so that the waitpid below returns.
    alarm(10);
    const int in = open(fifo.c_str(), O_RDONLY);
    const int out = open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char buffer[4096];
    // read answers 0 once the writing side is closed, which ends the copying after one save.
    ssize_t n;
    while ((n = read(in, buffer, sizeof buffer)) > 0) (void)!write(out, buffer, static_cast<std::size_t>(n));
    _exit(0);
  }
  brask_defaults.filename = fifo.string();
  // The reader opens the FIFO soon after it starts; until then a save finds nobody.
  bool saved = false;
  // The pauses add up to at most 500 times 10 ms, five seconds, which is within the reader's ten.
  // The error text of early attempts is caught in err, since failing is normal until the reader
  // has opened the FIFO.
  for (int attempt = 0; attempt < 500 && !saved; ++attempt) {
    std::string err;
    saved = RunWithin(5, [] { return SaveDefaultCollection(&brask_defaults) ? 0 : 1; }, &err) == 0;
    if (!saved) usleep(10000);
  }
  int status = 0;
  // The received file is complete only when the reader has ended, so this wait must come before
  // the comparison.
  waitpid(reader, &status, 0);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ReadFileBytes(received), expected);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ConfigFaultTest, AFifoNobodyReadsIsAFailedSaveNotAHang) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  brask_defaults.filename = fifo.string();
  std::string err;
  // 1 is a save that reported failure; a save blocked in opening the FIFO would give 142.
  EXPECT_EQ(RunWithin(5, [] { return SaveDefaultCollection(&brask_defaults) ? 0 : 1; }, &err), 1);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_NE(err.find("Failed to save " + fifo.string() + ": "), std::string::npos) << err;
  EXPECT_EQ(CountLines(err), 1) << err;
}

TEST_F(ConfigFaultTest, ADirectoryIsAFailedSaveAndStays) {
  const fs::path folder = dir_ / "default.cfg";
  fs::create_directory(folder);
  // The file inside shows that the folder was neither emptied nor replaced.
  WriteFileBytes(folder / "inside", "kept\n");
  brask_defaults.filename = folder.string();
  std::string err;
  EXPECT_EQ(RunWithin(5, [] { return SaveDefaultCollection(&brask_defaults) ? 0 : 1; }, &err), 1);
  EXPECT_EQ(ReadFileBytes(folder / "inside"), "kept\n");
  EXPECT_NE(err.find("Failed to save " + folder.string() + ": Is a directory"), std::string::npos) << err;
  EXPECT_EQ(CountLines(err), 1) << err;
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"default.cfg"});
}

// --- Files the user may not write ------------------------------------------------------------

TEST_F(ConfigFaultTest, AFileTheUserMayNotWriteIsNotReplaced) {
  // As root the save runs as another user who owns the folder and the file, so that the
  // permissions apply to it.
  const bool as_root = geteuid() == 0;
  // Neither mode lets the owner write. A rename needs write permission on the folder only, so it
  // could replace such a file all the same; the save must refuse instead.
  for (const fs::perms mode : {fs::perms::none, fs::perms::owner_read | fs::perms::group_read}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const fs::path path = dir_ / "default.cfg";
    // The pass before leaves a read-only file, which a user other than root could not write again,
    // so each pass starts with a new one.
    fs::remove(path);
    WriteFileBytes(path, "sfx_volume 2\nmy own line\n");
    fs::permissions(path, mode);
    if (as_root) {
      ASSERT_EQ(chown(dir_.c_str(), kOtherUser, kOtherUser), 0);
      ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
    }
    brask_defaults.filename = path.string();
    std::string err;
    EXPECT_EQ(RunWithin(5, [] { return SaveDefaultCollection(&brask_defaults) ? 0 : 1; }, &err, as_root), 1);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode);
    // With mode none the owner couldn't read the file back for the check; the mode itself was
    // compared just before.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadFileBytes(path), "sfx_volume 2\nmy own line\n");
    EXPECT_NE(err.find("Failed to save " + path.string() + ": Permission denied"), std::string::npos) << err;
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"default.cfg"});
  }
}

// --- Names and leftovers ---------------------------------------------------------------------

TEST_F(ConfigFaultTest, ANameNearTheLimitLoadsAndSaves) {
  // 250 characters fit the usual limit of 255 for a name, but the seven that a temporary name adds
  // to "default.cfg" would make 257.
  const fs::path path = dir_ / std::string(250, 'n');
  WriteFileBytes(path, "sfx_volume 2\n");
  brask_defaults.filename = path.string();
  LoadDefaultCollection(&brask_defaults);
  EXPECT_EQ(sfxVolume, 2);
  sfxVolume = 6;
  const std::string expected = ExpectedMain();
  ASSERT_TRUE(SaveDefaultCollection(&brask_defaults));
  EXPECT_EQ(ReadFileBytes(path), expected);
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{path.filename().string()});
}

TEST_F(ConfigFaultTest, ASuccessfulSaveRemovesTheStaleTemporaryFilesOfItsOwnFile) {
  const std::string own_a = SaveTemporaryName("default.cfg", "a1B");
  const std::string own_b = SaveTemporaryName("default.cfg", "ZZ9");
  const std::string kept_folder = SaveTemporaryName("default.cfg", "dir");
  const std::string kept_link = SaveTemporaryName("default.cfg", "lnk");
  const std::string of_other_file = SaveTemporaryName("other.cfg", "a1B");
  ASSERT_EQ(own_a.substr(0, 12), "default.cfg.");
  // The 11 characters of "default.cfg", a dot and six more: the three passed in and three that
  // SaveTemporaryName adds.
  ASSERT_EQ(own_a.size(), 18u);
  // Names of the same form that no save made: the user's own files.
  const std::string unchecked = "default.cfg.a1Bxyz";
  // The name has the right length and starts like own_a, but ends in other characters than
  // SaveTemporaryName gives for "a1B". That difference is what keeps a user's file from being
  // removed.
  ASSERT_NE(unchecked, own_a);
  const fs::path path = dir_ / "default.cfg";
  WriteFileBytes(path, "sfx_volume 2\n");
  for (const std::string& name : {own_a, own_b, of_other_file, unchecked, std::string("default.cfg.backup")}) {
    WriteFileBytes(dir_ / name, "sfx_volume 1\n");
  }
  // The folder and the symbolic link below carry names a save could have made, yet must stay: the
  // name alone is not enough for removal.
  fs::create_directory(dir_ / kept_folder);
  fs::create_symlink("default.cfg", dir_ / kept_link);
  brask_defaults.filename = path.string();
  ASSERT_TRUE(SaveDefaultCollection(&brask_defaults));
  // Everything made above except own_a and own_b, the only two regular files with a valid
  // temporary name for default.cfg.
  std::vector<std::string> want = {"default.cfg",  "default.cfg.backup", unchecked,
                                   of_other_file, kept_folder,          kept_link};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(FolderEntries(dir_), want);
}

TEST_F(ConfigFaultTest, StaleTemporaryFilesOfANameNearTheLimitAreRemovedToo) {
  const std::string name(250, 'n');
  const std::string stale = SaveTemporaryName(name, "q7Q");
  // 250 and seven would be 257, so the temporary name holds a shortened form of the file's name.
  // The cleanup has to recognize that form too.
  ASSERT_EQ(stale.size(), 255u);
  WriteFileBytes(dir_ / stale, "");
  brask_defaults.filename = (dir_ / name).string();
  ASSERT_TRUE(SaveDefaultCollection(&brask_defaults));
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{name});
}

TEST_F(ConfigFaultTest, AFailedSaveRemovesItsOwnTemporaryFileAndLeavesTheStaleOnes) {
  const fs::path path = dir_ / "default.cfg";
  const std::string stale = SaveTemporaryName("default.cfg", "a1B");
  WriteFileBytes(path, "sfx_volume 2\n");
  WriteFileBytes(dir_ / stale, "");
  brask_defaults.filename = path.string();
  const int status = RunWithin(5, [] {
    // Lets the child write no file beyond 100 bytes, so the save fails part of the way; the test
    // process keeps its own limit. Passing the limit raises SIGXFSZ, which by default ends a
    // process, so the status 1 expected below also shows that the save lived to report the error.
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    return SaveDefaultCollection(&brask_defaults) ? 0 : 1;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFileBytes(path), "sfx_volume 2\n");
  // The stale file stays because only a save that succeeds clears such files, and no second
  // temporary name is left from the failed one.
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"default.cfg", stale}));
}

}  // namespace
