// Saves where the file, its links and its folder belong to different users: which symbolic
// links a save follows, which group a saved file keeps, a folder the user may not write, and
// the messages that name what is not writable. Root makes the files of the other users; the
// saves run as root or as the unprivileged user, for real.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "config_io.h"
#include "config_test_support.h"
#include "configfile.h"
#include "program_config.h"
#include "sound.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534;  // the unprivileged user, who can run a save
constexpr uid_t kThirdUser = 4242;   // owns links only; needs no account

// Sorted because a directory iterator promises no order. The tests compare the whole list, so a
// temporary file left by a save shows up in it.
std::vector<std::string> FolderEntries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// lstat reports a symbolic link itself and not what it leads to. The inode number it gives tells a
// file replaced by a rename from one written in place.
struct stat StatusOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Gives the number as both owner and group. lchown acts on a link itself, but chmod would follow
// it and change the target, so the mode is left alone for a link. The owner comes first because a
// change of owner can clear the set-ID bits of a mode.
void Own(const fs::path& path, uid_t uid, mode_t mode) {
  ASSERT_EQ(lchown(path.c_str(), uid, uid), 0) << path;
  if (!fs::is_symlink(path)) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  }
}

// The target is stored as text and need not exist, which is how the dangling links are made.
void Link(const std::string& target, const fs::path& link, uid_t owner) {
  fs::create_symlink(target, link);
  ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
}

// Runs `body` as the unprivileged user, with the supplementary groups given; what it writes to
// standard error lands in `err`. Answers its exit status.
int RunAsOtherUser(const std::function<int()>& body, std::string* err = nullptr,
                   const std::vector<gid_t>& groups = {}) {
  return RunInChild(body, err, true, groups);
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class SaveOwnersTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "files of other users need root to make";
    // mkdtemp makes the folder for its owner alone, here root. Opened to 0755, it lets the
    // unprivileged child reach the files inside.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
};

// --- Symbolic links ----------------------------------------------------------------------------

// Another user's folder (their home's configuration folder), root's secret, a folder of the other
// user's files, a folder of root's, and a sticky folder that everybody may write, as /tmp is.
class SaveLinksTest : public SaveOwnersTest {
 protected:
  // Lays everything out anew for each case, since a link that was followed has changed the file it
  // leads to. The modes are set with chmod, so the umask does not take bits from 01777.
  void Prepare() {
    for (const char* name : {"home", "theirs", "roots", "sticky"}) {
      fs::remove_all(dir_ / name);
      fs::create_directory(dir_ / name);
    }
    Own(home(), kOtherUser, 0755);
    Own(dir_ / "theirs", kOtherUser, 0755);
    Own(dir_ / "roots", 0, 0755);
    Own(dir_ / "sticky", 0, 01777);
    WriteFileBytes(secret(), "root only\n");
    Own(secret(), 0, 0600);
    WriteFileBytes(dir_ / "theirs/mine.cfg", "theirs\n");
    Own(dir_ / "theirs/mine.cfg", kOtherUser, 0644);
  }
  fs::path home() const { return dir_ / "home"; }
  fs::path secret() const { return dir_ / "secret"; }
};

enum class Saver { kRoot, kOtherUser };

struct LinkCase {
  const char* name;
  const char* link;    // the link, in dir_
  const char* target;  // its text, dir_ put before a relative one
  uid_t link_owner;
  Saver saver;
  const char* saved;   // the path saved, in dir_
  const char* written; // the file that then holds the text, in dir_; null when the save is refused
};

// Each case lays one link, saves through it and looks at where the text ended up. When root saves
// into a user's folder, that user's link is followed to a file of theirs, or to a new file in a
// folder of theirs, but not to root's. Root's own link is followed even to root's secret. When the
// user saves, a third user's link is refused in the sticky folder and followed in the user's own.
TEST_F(SaveLinksTest, RootOrAUserInAnotherUsersFolderFollowsOnlyLinksOfTheFoldersOwnerToTheirFiles) {
  const LinkCase kCases[] = {
      {"the folder owner's link to root's file", "home/default.cfg", "secret", kOtherUser, Saver::kRoot,
       "home/default.cfg", nullptr},
      {"the folder owner's link to their own file", "home/default.cfg", "theirs/mine.cfg", kOtherUser, Saver::kRoot,
       "home/default.cfg", "theirs/mine.cfg"},
      {"the folder owner's dangling link into root's folder", "home/default.cfg", "roots/new.cfg", kOtherUser,
       Saver::kRoot, "home/default.cfg", nullptr},
      {"the folder owner's dangling link into their own folder", "home/default.cfg", "theirs/new.cfg", kOtherUser,
       Saver::kRoot, "home/default.cfg", "theirs/new.cfg"},
      {"root's own link", "home/default.cfg", "secret", 0, Saver::kRoot, "home/default.cfg", "secret"},
      {"a third user's link in the folder", "home/default.cfg", "theirs/mine.cfg", kThirdUser, Saver::kRoot,
       "home/default.cfg", nullptr},
      {"a folder on the way, the owner's link to root's folder", "home/sub", "roots", kOtherUser, Saver::kRoot,
       "home/sub/default.cfg", nullptr},
      {"a third user's link in a sticky folder, for a user", "sticky/default.cfg", "theirs/mine.cfg", kThirdUser,
       Saver::kOtherUser, "sticky/default.cfg", nullptr},
      {"the user's own link in a sticky folder", "sticky/default.cfg", "theirs/mine.cfg", kOtherUser,
       Saver::kOtherUser, "sticky/default.cfg", "theirs/mine.cfg"},
      {"a third user's link in the user's own folder", "home/default.cfg", "theirs/mine.cfg", kThirdUser,
       Saver::kOtherUser, "home/default.cfg", "theirs/mine.cfg"},
  };
  const std::string text = "sfx_volume                    6\n";
  for (const LinkCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Prepare();
    const fs::path link = dir_ / c.link;
    Link((dir_ / c.target).string(), link, c.link_owner);
    const std::string saved = (dir_ / c.saved).string();

    save_result_t result;
    if (c.saver == Saver::kRoot) {
      result = SaveFileExplained(saved, text);
    } else {
      // The child shares no memory with the test, so the error number comes back as its exit
      // status and the reason through its standard error. EACCES fits the eight bits an exit
      // status has.
      std::string err;
      result.error = RunAsOtherUser(
          [&] {
            const save_result_t got = SaveFileExplained(saved, text);
            std::fprintf(stderr, "%s", got.reason.c_str());
            return got.error;
          },
          &err);
      result.reason = err;
    }

    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays";
    if (c.written == nullptr) {
      EXPECT_EQ(result.error, EACCES) << std::strerror(result.error);
      // The message names the link, which need not be the path saved: for home/sub/default.cfg it
      // is home/sub.
      EXPECT_NE(result.reason.find("not following the symbolic link " + link.string() + ", "), std::string::npos)
          << result.reason;
      EXPECT_EQ(ReadFileBytes(secret()), "root only\n");
      EXPECT_EQ(ReadFileBytes(dir_ / "theirs/mine.cfg"), "theirs\n");
      EXPECT_FALSE(fs::exists(dir_ / "roots/new.cfg"));
      EXPECT_FALSE(fs::exists(dir_ / "roots/default.cfg"));
      // The link alone is left in its folder, so the refused save put no temporary file beside it.
      EXPECT_EQ(FolderEntries(link.parent_path()), std::vector<std::string>{link.filename().string()});
    } else {
      EXPECT_EQ(result.error, 0) << std::strerror(result.error) << " " << result.reason;
      EXPECT_EQ(ReadFileBytes(dir_ / c.written), text);
    }
  }
}

TEST_F(SaveLinksTest, ARefusedLinkIsNamedInTheSavesLine) {
  Prepare();
  const fs::path link = home() / "default.cfg";
  Link(secret().string(), link, kOtherUser);
  // Set before the fork, so that the child has it in its copy of the collection.
  brask_defaults.filename = link.string();
  std::string err;
  EXPECT_EQ(RunInChild([] { return SaveDefaultCollection(&brask_defaults) ? 0 : 1; }, &err, false), 1);
  EXPECT_EQ(err, "Failed to save " + link.string() + ": Permission denied (not following the symbolic link " +
                     link.string() + ", which leads to a file of another user than its folder's owner)\n");
  EXPECT_EQ(ReadFileBytes(secret()), "root only\n");
}

// --- Groups ------------------------------------------------------------------------------------

constexpr gid_t kSharedGroup = 4243;  // one of the user's groups
constexpr gid_t kForeignGroup = 4244;  // not one of them

// A rename puts a new file in place of the old one, and an unprivileged user may give a file only
// to a group they are in. For a foreign group the save therefore has to write into the existing
// file, which keeps its inode number.
TEST_F(SaveOwnersTest, ASavedFileKeepsItsGroup) {
  struct Case {
    const char* name;
    gid_t group;
    bool in_place;  // a rename could not give the new file that group
  };
  const Case kCases[] = {
      {"the user's own group", kOtherUser, false},
      {"another group of the user's", kSharedGroup, false},
      {"a group the user is not in", kForeignGroup, true},
  };
  // The user may write the folder, so a rename is possible in each case and only the group decides
  // between the two ways.
  Own(dir_, kOtherUser, 0755);
  const fs::path path = dir_ / "default.cfg";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(path);
    WriteFileBytes(path, "sfx_volume 2\n");
    ASSERT_EQ(chown(path.c_str(), kOtherUser, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const ino_t before = StatusOf(path).st_ino;
    // The child gets two groups, its own and kSharedGroup. kForeignGroup is not among them, so in
    // the third case it cannot give a new file that group.
    const int status =
        RunAsOtherUser([&] { return SaveFile(path.string(), "sfx_volume 6\n"); }, nullptr, {kOtherUser, kSharedGroup});
    EXPECT_EQ(status, 0) << std::strerror(status);
    const struct stat st = StatusOf(path);
    EXPECT_EQ(st.st_gid, c.group);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Old and new file exist side by side until the rename, so a replaced file cannot have the old
    // number.
    EXPECT_EQ(st.st_ino == before, c.in_place);
    EXPECT_EQ(ReadFileBytes(path), "sfx_volume 6\n");
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"default.cfg"});
  }
}

// Root may give a file any group, so here the group is no reason to write in place: the inode
// number changes while the group and the set-group-ID bit stay.
TEST_F(SaveOwnersTest, RootsOwnFileKeepsItsGroupThroughTheRename) {
  const fs::path path = dir_ / "default.cfg";
  WriteFileBytes(path, "sfx_volume 2\n");
  ASSERT_EQ(chown(path.c_str(), 0, kForeignGroup), 0);
  // After the chown, which can clear the set-group-ID bit in 02640.
  ASSERT_EQ(chmod(path.c_str(), 02640), 0);
  const ino_t before = StatusOf(path).st_ino;
  ASSERT_EQ(SaveFile(path.string(), "sfx_volume 6\n"), 0);
  const struct stat st = StatusOf(path);
  EXPECT_NE(st.st_ino, before) << "renamed, as root's own file with one link is";
  EXPECT_EQ(st.st_gid, kForeignGroup);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
}

// --- Folders the user may not write --------------------------------------------------------------

TEST_F(SaveOwnersTest, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
  const fs::path folder = dir_ / "config";
  fs::create_directory(folder);
  const fs::path path = folder / "default.cfg";
  WriteFileBytes(path, "sfx_volume 2\nmy own line\n");
  Own(path, kOtherUser, 0644);
  // Without the write bit even the owner cannot create or rename a file in the folder, so no
  // temporary file can be made there. The file itself stays writable, and the same inode number
  // below shows that it was written directly.
  Own(folder, kOtherUser, 0555);
  const ino_t before = StatusOf(path).st_ino;
  const std::string text(5000, 'x');  // more than the old text, in more blocks
  EXPECT_EQ(RunAsOtherUser([&] { return SaveFile(path.string(), text); }), 0);
  EXPECT_EQ(ReadFileBytes(path), text);
  EXPECT_EQ(StatusOf(path).st_ino, before);
  EXPECT_EQ(StatusOf(path).st_mode & 07777, 0644u);
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"default.cfg"});
  // Shorter again: cut to its length.
  EXPECT_EQ(RunAsOtherUser([&] { return SaveFile(path.string(), "short\n"); }), 0);
  EXPECT_EQ(ReadFileBytes(path), "short\n");
}

// Each refusal names what stands in the way. In the last case the folder is writable and a rename
// would be possible, but a read-only file is still refused.
TEST_F(SaveOwnersTest, TheMessageNamesWhatIsNotWritable) {
  struct Case {
    const char* name;
    mode_t folder_mode;
    std::optional<mode_t> file_mode;  // none: no file yet
    const char* reason;               // FOLDER and FILE stand for the paths
  };
  const Case kCases[] = {
      {"a new file in a folder the user may not write", 0555, std::nullopt, "the folder FOLDER is not writable"},
      {"a read-only file in a folder the user may not write", 0555, 0444,
       "neither the folder FOLDER nor the file FILE is writable"},
      {"a read-only file in a folder the user may write", 0755, 0444, "the file FILE is not writable"},
  };
  const fs::path folder = dir_ / "config";
  const fs::path path = folder / "default.cfg";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directory(folder);
    if (c.file_mode) {
      WriteFileBytes(path, "sfx_volume 2\n");
      Own(path, kOtherUser, *c.file_mode);
    }
    Own(folder, kOtherUser, c.folder_mode);
    const std::string reason = Replaced(Replaced(c.reason, "FOLDER", folder.string()), "FILE", path.string());
    brask_defaults.filename = path.string();
    std::string err;
    EXPECT_EQ(RunAsOtherUser([] { return SaveDefaultCollection(&brask_defaults) ? 0 : 1; }, &err), 1);
    EXPECT_EQ(err, "Failed to save " + path.string() + ": Permission denied (" + reason + ")\n");
    fs::permissions(folder, fs::perms::owner_all);
    // With no file before, both sides are empty texts; the count of entries below then tells that
    // none was made.
    EXPECT_EQ(c.file_mode ? ReadFileBytes(path) : std::string(), c.file_mode ? "sfx_volume 2\n" : "");
    EXPECT_EQ(FolderEntries(folder).size(), c.file_mode ? 1u : 0u);
  }
}

}  // namespace
