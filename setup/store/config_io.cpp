#include "config_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "file_descriptor.h"

namespace {

// Past a file size limit a write must fail with EFBIG rather than end the program.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous_);
  }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
  ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

// Where a save writes: the folder, opened once while the path was followed, and the name in it.
// Every step of the save reaches the file from the folder's descriptor, never by its path again.
struct Place {
  Descriptor folder;
  std::string folder_path;  // as the path was followed: with its trailing "/", or empty for "."
  std::string name;

  std::string Path() const { return folder_path + name; }
  std::string FolderShown() const {
    if (folder_path.empty()) return ".";
    if (folder_path == "/") return folder_path;
    return folder_path.substr(0, folder_path.size() - 1);
  }
  // The folder opened for reading, which a lock, a sync and a listing need.
  Descriptor OpenFolder() const { return Descriptor(openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }
};

// Saves of files in one folder share it: each save holds a shared lock on the folder from before
// it makes its temporary file until that file is renamed or removed, and the removal of stale
// temporary files needs the folder to itself. So one instance never removes the temporary file
// that another instance is still writing; the stale files wait for a save that finds the folder
// quiet.
class FolderLock {
 public:
  explicit FolderLock(const Place& place) : folder_(place.OpenFolder()) {
    if (folder_.get() >= 0) {
      while (flock(folder_.get(), LOCK_SH) != 0 && errno == EINTR) {
      }
    }
  }
 private:
  Descriptor folder_;
};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 3;
constexpr std::size_t kSuffixLength = 2 * kRandomLength;
// What the name of a copy of an old text carries between the file's name and its random part.
constexpr std::string_view kOldTextMark = ".old-";
// A followed path that leads through more links than this is a loop, as the kernel counts.
constexpr int kMaxLinks = 40;
// How long an in-place save waits for another one of the same file to finish.
constexpr int kLockWaitMilliseconds = 10000;

std::string RandomCharacters(std::size_t count) {
  static std::random_device entropy;
  std::string random;
  for (std::size_t i = 0; i < count; ++i) random += kAlphabet[entropy() % kAlphabet.size()];
  return random;
}

std::size_t NameMax(const Place& place) {
  const long limit = fpathconf(place.folder.get(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// The three characters that check the random ones (FNV-1a, written in base 62).
std::string CheckCharacters(std::string_view random) {
  uint32_t hash = 2166136261u;
  for (const char c : std::string_view("quelix-setup save ")) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  for (const char c : random) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  std::string check;
  for (std::size_t i = 0; i < kRandomLength; ++i, hash /= kAlphabet.size()) check += kAlphabet[hash % kAlphabet.size()];
  return check;
}

std::string TemporaryPrefix(const std::string& name, std::size_t name_max) {
  const std::size_t room = name_max > kSuffixLength + 1 ? name_max - kSuffixLength - 1 : 1;
  return name.substr(0, std::min(name.size(), room)) + ".";
}

bool IsTemporaryOf(std::string_view entry, std::string_view prefix) {
  if (entry.size() != prefix.size() + kSuffixLength || entry.substr(0, prefix.size()) != prefix) return false;
  const std::string_view random = entry.substr(prefix.size(), kRandomLength);
  return random.find_first_not_of(kAlphabet) == std::string_view::npos &&
         entry.substr(prefix.size() + kRandomLength) == CheckCharacters(random);
}

// --- Following the path ----------------------------------------------------------------------

save_result_t Failed(int error, std::string reason = {}) {
  save_result_t result;
  result.error = error;
  result.reason = std::move(reason);
  return result;
}


// The folder above `shown` (a followed folder path with its trailing "/", or empty), as a path.
std::string ParentShown(const std::string& shown) {
  if (shown == "/") return shown;
  if (shown.empty() || (shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "../") == 0) || shown == "../") {
    return shown + "../";
  }
  const std::size_t slash = shown.rfind('/', shown.size() - 2);
  return slash == std::string::npos ? std::string() : shown.substr(0, slash + 1);
}

std::optional<std::string> ReadLinkAt(int folder, const std::string& name, std::size_t size_hint) {
  std::string text(std::max<std::size_t>(size_hint, 64), '\0');
  while (true) {
    const ssize_t n = readlinkat(folder, name.c_str(), text.data(), text.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
    if (text.size() >= PATH_MAX * 4) {
      errno = ENAMETOOLONG;
      return std::nullopt;
    }
    text.resize(text.size() * 2);
  }
}

// Whether the link `name` in `folder` (its path `link`, its status `link_st`, its text `text`)
// may be followed by this save. The rule of the kernel's protected_symlinks, for the target too
// and in every folder: a link of the user's own is theirs to follow; root, or a user in a
// folder of someone else's, follows any other link only when the link and what it leads to
// (or, when that is missing, the folder it would be made in) belong to the folder's owner.
save_result_t JudgeLink(int folder, const std::string& name, const std::string& link, const struct stat& link_st,
                        const std::string& text) {
  const uid_t me = geteuid();
  if (link_st.st_uid == me) return {};
  struct stat folder_st {};
  if (fstat(folder, &folder_st) != 0) return Failed(errno);
  if (me != 0 && folder_st.st_uid == me) return {};
  if (link_st.st_uid != folder_st.st_uid) {
    return Failed(EACCES, "not following the symbolic link " + link + ", which belongs to another user than its folder");
  }
  struct stat target {};
  bool missing = false;
  if (fstatat(folder, name.c_str(), &target, 0) != 0) {
    if (errno != ENOENT) return Failed(errno);
    // Nothing there yet: the save would make the file in the folder the link names.
    missing = true;
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) return {};  // its own folder
    const std::string where = slash == 0 ? std::string("/") : text.substr(0, slash);
    if (fstatat(folder, where.c_str(), &target, 0) != 0) return {};  // the save fails there by itself
  }
  if (target.st_uid != folder_st.st_uid) {
    return Failed(EACCES, "not following the symbolic link " + link + ", which leads to " +
                        (missing ? "a folder" : "a file") + " of another user than its folder's owner");
  }
  return {};
}

// Follows `path` to the folder and the name that a save writes, opening each folder on the way
// without following anything but the links it judges (see JudgeLink).
save_result_t FindPlace(const std::string& path, Place& place) {
  if (path.empty()) return Failed(ENOENT);
  const bool absolute = path[0] == '/';
  Descriptor folder(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return Failed(errno);
  std::string shown = absolute ? "/" : "";
  std::vector<std::string> pending = PathParts(path);
  std::reverse(pending.begin(), pending.end());
  // A path that ends in "/" names a folder, never a file to save.
  const bool names_a_folder = path.back() == '/';
  std::string name;
  int links = 0;
  while (!pending.empty()) {
    const std::string part = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    if (part == "..") {
      Descriptor up(openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (up.get() < 0) return Failed(errno);
      folder = std::move(up);
      shown = ParentShown(shown);
      continue;
    }
    struct stat st {};
    if (fstatat(folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last || names_a_folder) return Failed(errno);
      name = part;
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return Failed(ELOOP);
      const std::optional<std::string> text = ReadLinkAt(folder.get(), part, static_cast<std::size_t>(st.st_size) + 1);
      if (!text) return Failed(errno);
      if (text->empty()) return Failed(ENOENT);
      if (save_result_t refused = JudgeLink(folder.get(), part, shown + part, st, *text); refused.error != 0) {
        return refused;
      }
      std::vector<std::string> more = PathParts(*text);
      pending.insert(pending.end(), more.rbegin(), more.rend());
      if ((*text)[0] == '/') {
        Descriptor root(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (root.get() < 0) return Failed(errno);
        folder = std::move(root);
        shown = "/";
      }
      continue;
    }
    if (last && !names_a_folder) {
      name = part;
      break;
    }
    if (!S_ISDIR(st.st_mode)) return Failed(ENOTDIR);
    Descriptor next(openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return Failed(errno);
    folder = std::move(next);
    shown += part + "/";
  }
  if (name.empty()) return Failed(EISDIR);
  place.folder = std::move(folder);
  place.folder_path = shown;
  place.name = name;
  return {};
}

// --- Files beside the saved one --------------------------------------------------------------

// Creates a new temporary file for a save of `place`, open with `access` (O_WRONLY or O_RDWR);
// answers its descriptor (or -1 with errno set) and its name in `temp`.
int CreateTemporary(const Place& place, int access, std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = SaveTemporaryName(place.name, RandomCharacters(kRandomLength), NameMax(place));
    const int fd = openat(place.folder.get(), temp.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                          0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Removes the temporary files of saves of `place` that were killed: plain files of this user's,
// or, when root saves another user's file (`owner`), of that user's, whose copies of old texts
// root makes theirs.
void RemoveStaleTemporariesOf(const Place& place, uid_t owner) {
  const std::string prefix = TemporaryPrefix(place.name, NameMax(place));
  Descriptor listing = place.OpenFolder();
  if (listing.get() < 0) return;
  DIR* dir = fdopendir(listing.get());
  if (dir == nullptr) return;
  const int fd = listing.Release();  // the stream's now
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, prefix)) continue;
    struct stat st {};
    if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        (st.st_uid == geteuid() || (geteuid() == 0 && st.st_uid == owner))) {
      unlinkat(fd, entry->d_name, 0);
    }
  }
  closedir(dir);
}

// Answers 0 or the errno of the failure.
int WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Writes all of `data` at offset `at` of `fd`; answers 0 or the errno of the failure.
int WriteAllAt(int fd, std::string_view data, off_t at) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = pwrite(fd, data.data() + done, data.size() - done, at + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Copies the whole of `from` over the whole of `to`, each from its start, and syncs `to`.
int CopyWhole(int from, int to) {
  char buffer[65536];
  off_t at = 0;
  while (true) {
    const ssize_t n = pread(from, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    if (const int error = WriteAllAt(to, std::string_view(buffer, static_cast<std::size_t>(n)), at)) return error;
    at += n;
  }
  if (ftruncate(to, at) != 0 || fsync(to) != 0) return errno;
  return 0;
}

// The whole text of `fd` from its start, or none when reading fails.
std::optional<std::string> ReadWhole(int fd) {
  std::string text;
  char buffer[65536];
  off_t at = 0;
  while (true) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

int SyncFolder(const Place& place) {
  const Descriptor dir = place.OpenFolder();
  if (dir.get() < 0 || fsync(dir.get()) != 0) return errno;
  return 0;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Whether this user may give a file of their own the group `gid`.
bool MayGiveGroup(gid_t gid) {
  if (geteuid() == 0 || getegid() == gid) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

// A file that a rename can replace without changing what its name stands for: its owner, its
// group and its one name all stay.
bool RenameKeepsWhatItIs(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid() && MayGiveGroup(st.st_gid);
}

std::string GroupName(gid_t gid) {
  if (const group* entry = getgrgid(gid)) return entry->gr_name;
  return std::to_string(gid);
}

// Writes `data` to a new file beside `place` with `mode` (and the group `gid` when given), synced
// and closed, for a rename over the file; answers 0 or the errno of the failure, and the new
// file's name in `temp` (none is left on a failure).
int WriteReplacement(const Place& place, const std::string& data, mode_t mode, std::optional<gid_t> gid,
                     std::string& temp, save_result_t& result) {
  const int fd = CreateTemporary(place, O_WRONLY, temp);
  if (fd < 0) {
    temp.clear();
    return errno;
  }
  Descriptor file(fd);
  int error = 0;
  {
    FileSizeSignalIgnored guard;
    struct stat made {};
    if (gid && fstat(fd, &made) == 0 && made.st_gid != *gid && fchown(fd, static_cast<uid_t>(-1), *gid) != 0) {
      const std::string why = std::strerror(errno);
      result.notes.push_back("the group of " + place.Path() + " is now " + GroupName(made.st_gid) + ", not " +
                             GroupName(*gid) + " as before: " + why);
    }
    // After the group: a change of group may clear the set-group-ID bit.
    if (fchmod(fd, mode) != 0) error = errno;
    if (error == 0) error = WriteAll(fd, data);
    if (error == 0 && fsync(fd) != 0) error = errno;
  }
  const int close_error = file.Close();
  if (error == 0) error = close_error;
  if (error != 0) {
    unlinkat(place.folder.get(), temp.c_str(), 0);
    temp.clear();
  }
  return error;
}

// Gives the whole file `temp` of `place` the name `final_name`, unless a file of that name is
// there already (EEXIST).
int NameWithoutReplacing(const Place& place, const std::string& temp, const std::string& final_name) {
  const int dir = place.folder.get();
  if (renameat2(dir, temp.c_str(), dir, final_name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename that way: a second name, then the first goes.
  if (linkat(dir, temp.c_str(), dir, final_name.c_str(), 0) == 0) {
    unlinkat(dir, temp.c_str(), 0);
    return 0;
  }
  if (errno == EEXIST) return errno;
  // Nor make a second name: a plain rename, after looking (the name is random).
  struct stat st {};
  if (fstatat(dir, final_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return renameat(dir, temp.c_str(), dir, final_name.c_str()) == 0 ? 0 : errno;
}

// A whole copy of a file's old text, made beside it before the file is written in place and
// removed once the new text is written and synced. It is written under a temporary name and
// takes its own name only when it is whole and synced, so a file of that name is always whole;
// what a killed copy leaves is a temporary file, which a later save removes. The copy stays
// behind only when that save was stopped (killed, the machine halted) or failed with the
// file's own text cut short; it is then the one whole copy of what the file held, and no later
// save removes it.
class OldTextCopy {
 public:
  explicit OldTextCopy(const Place& place) : place_(place) {}
  OldTextCopy(const OldTextCopy&) = delete;
  OldTextCopy& operator=(const OldTextCopy&) = delete;
  ~OldTextCopy() {
    // Only a copy that stopped part of the way is removed by the destructor: a whole one that
    // was not removed on purpose is the user's.
    if (!temp_.empty()) unlinkat(place_.folder.get(), temp_.c_str(), 0);
  }

  // Copies what `file` holds (a regular file, `st` its status) and syncs the copy and its name.
  // Answers 0 or the errno of the failure; a failure leaves no copy.
  int Make(int file, const struct stat& st) {
    const int fd = CreateTemporary(place_, O_RDWR, temp_);
    if (fd < 0) {
      const int error = errno;
      temp_.clear();
      return error;
    }
    copy_ = Descriptor(fd);
    int error = CopyWhole(file, fd);
    // The owner of the file may read and remove the copy of their own text.
    if (error == 0 && geteuid() == 0 && st.st_uid != 0) (void)!fchown(fd, st.st_uid, st.st_gid);
    // Whole and synced: now it may have its name.
    if (error == 0) error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      const std::string name = OldTextCopyName(place_.name, RandomCharacters(kRandomLength * 2), NameMax(place_));
      error = NameWithoutReplacing(place_, temp_, name);
      if (error == 0) {
        name_ = name;
        temp_.clear();
      }
    }
    if (error == 0) error = SyncFolder(place_);
    if (error != 0) Remove();
    return error;
  }

  // The copy's name once it is whole, or empty.
  const std::string& name() const { return name_; }

  // Puts the old text back into `file`; answers whether it is whole there again.
  bool PutBack(int file) { return copy_.get() >= 0 && CopyWhole(copy_.get(), file) == 0; }

  void Remove() {
    if (!name_.empty()) unlinkat(place_.folder.get(), name_.c_str(), 0);
    if (!temp_.empty()) unlinkat(place_.folder.get(), temp_.c_str(), 0);
    name_.clear();
    temp_.clear();
    copy_ = Descriptor();
  }

 private:
  const Place& place_;
  std::string temp_;  // the copy's name while it is being made
  std::string name_;  // its name once it is whole
  Descriptor copy_;
};

// Takes the exclusive lock of a regular file that is about to be written in place, waiting a
// while for another in-place save of it to finish. Answers 0 or EWOULDBLOCK; a file system
// without locks writes unlocked.
int LockForWriting(int fd) {
  for (int waited = 0; flock(fd, LOCK_EX | LOCK_NB) != 0; waited += 5) {
    if (errno != EWOULDBLOCK && errno != EINTR) return 0;
    if (waited >= kLockWaitMilliseconds) return EWOULDBLOCK;
    usleep(5000);
  }
  return 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Answered when what the name stands for is no longer the file the save looked at (another
// instance's save renamed a new file over it): the save then chooses again.
constexpr int kReplacedMeanwhile = -1;

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, std::uintmax_t limit) {
  // Opening does not wait for a FIFO's writer; the type is checked on what was opened.
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  struct stat st {};
  if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > limit) {
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) return text;
    // The file may grow while it is read.
    if (text.size() + static_cast<std::size_t>(n) > limit) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string OldTextCopyName(const std::string& name, std::string_view random, std::size_t name_max) {
  const std::size_t room = name_max > kOldTextMark.size() + random.size() ? name_max - kOldTextMark.size() - random.size() : 1;
  return name.substr(0, std::min(name.size(), room)) + std::string(kOldTextMark) + std::string(random);
}

std::string SaveTemporaryName(const std::string& name, std::string_view random, std::size_t name_max) {
  if (random.size() != kRandomLength || random.find_first_not_of(kAlphabet) != std::string_view::npos) return {};
  return TemporaryPrefix(name, name_max) + std::string(random) + CheckCharacters(random);
}

// --- A save in two steps ----------------------------------------------------------------------

struct PreparedSave::State {
  enum class way_t { none, rename, in_place_regular, in_place_other };

  Place place;
  std::optional<FolderLock> folder;
  std::string data;
  save_result_t result;
  way_t way = way_t::none;
  bool committed = false;
  std::string temp;  // rename: the new file, whole and synced
  // In place: the file, open for writing (and locked, when regular), with its old text kept in a
  // whole copy beside it or, where the folder takes none, in memory.
  Descriptor file;
  std::unique_ptr<OldTextCopy> old_text;
  std::optional<std::string> old_in_memory;

  // Readies the rename of a new file over the file; answers 0 or the errno of the failure.
  int PrepareRename(mode_t mode, std::optional<gid_t> gid) {
    const int error = WriteReplacement(place, data, mode, gid, temp, result);
    if (error == 0) way = way_t::rename;
    return error;
  }

  // Readies an in-place write of the existing file `chosen`, opened without waiting for a
  // reader; answers 0, kReplacedMeanwhile, or the errno of the failure. A device or a FIFO is
  // only opened: the text is written to it as the engine would write it. A regular file is
  // locked (unless `held` says the caller holds its lock already), its old text copied (`keep_copy`)
  // or read into memory, and the room for the new text reserved, so that a full disk fails
  // here, before the file is touched.
  int PrepareInPlace(const struct stat& chosen, bool keep_copy, const std::optional<file_id_t>& held) {
    const int dir = place.folder.get();
    Descriptor opened(openat(dir, place.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (opened.get() < 0) return errno;
    struct stat st {};
    if (fstat(opened.get(), &st) != 0) return errno;
    if (!SameFile(st, chosen) || st.st_nlink == 0) return kReplacedMeanwhile;
    // Only the open had to be free of waiting; a FIFO stays so, so that a reader that stops
    // reading cannot hold the program either.
    if (!S_ISFIFO(st.st_mode)) {
      const int flags = fcntl(opened.get(), F_GETFL);
      if (flags >= 0) fcntl(opened.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    if (!S_ISREG(st.st_mode)) {
      file = std::move(opened);
      way = way_t::in_place_other;
      return 0;
    }

    const bool locked_already = held && held->dev == st.st_dev && held->ino == st.st_ino;
    if (!locked_already && LockForWriting(opened.get()) != 0) {
      result.reason = "another program kept " + place.Path() + " locked";
      return EWOULDBLOCK;
    }
    // While this save waited, another may have renamed a new file over the name.
    struct stat named {};
    if (fstat(opened.get(), &st) != 0) return errno;
    if (fstatat(dir, place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, st) ||
        st.st_nlink == 0) {
      return kReplacedMeanwhile;
    }

    // The old text is read through a second descriptor of the very same file.
    Descriptor reader(openat(dir, place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (reader.get() < 0) return errno;
    struct stat read_st {};
    if (fstat(reader.get(), &read_st) != 0) return errno;
    if (!SameFile(read_st, st)) return kReplacedMeanwhile;

    FileSizeSignalIgnored guard;
    auto copy = std::make_unique<OldTextCopy>(place);
    if (keep_copy) {
      if (const int error = copy->Make(reader.get(), st)) return error;
    } else {
      old_in_memory = ReadWhole(reader.get());
      if (!old_in_memory) return errno;
    }
    if (!data.empty() && fallocate(opened.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
      const int error = errno;
      copy->Remove();
      old_in_memory.reset();
      return error;
    }
    file = std::move(opened);
    old_text = std::move(copy);
    way = way_t::in_place_regular;
    return 0;
  }

  // Writes the new text over the old, cuts the file to its length and syncs it; a failure puts
  // the old text back where it can. Answers 0 or the errno of the failure.
  int CommitInPlace() {
    FileSizeSignalIgnored guard;
    if (way == way_t::in_place_other) {
      const int error = WriteAll(file.get(), data);
      const int close_error = file.Close();
      return error != 0 ? error : close_error;
    }
    int error = WriteAllAt(file.get(), data, 0);
    if (error == 0 && ftruncate(file.get(), static_cast<off_t>(data.size())) != 0) error = errno;
    if (error == 0 && fsync(file.get()) != 0) error = errno;
    if (error != 0 && old_in_memory) {
      if (WriteAllAt(file.get(), *old_in_memory, 0) == 0) {
        (void)!ftruncate(file.get(), static_cast<off_t>(old_in_memory->size()));
        fsync(file.get());
      }
    }
    if (error == 0 || old_text->PutBack(file.get())) old_text->Remove();
    const int close_error = file.Close();
    return error != 0 ? error : close_error;
  }

  int CommitRename() {
    const int dir = place.folder.get();
    if (renameat(dir, temp.c_str(), dir, place.name.c_str()) != 0) {
      const int error = errno;
      unlinkat(dir, temp.c_str(), 0);
      temp.clear();
      return error;
    }
    temp.clear();
    // The new name on the disk as well, before a save of several files goes on to the next.
    return SyncFolder(place);
  }

  // What an uncommitted save leaves: nothing.
  void Abandon() {
    if (!temp.empty()) unlinkat(place.folder.get(), temp.c_str(), 0);
    temp.clear();
    if (old_text) old_text->Remove();
    file = Descriptor();
  }
};

PreparedSave::PreparedSave(const std::string& path, std::string data, const std::optional<file_id_t>& held)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.data = std::move(data);
  s.result = FindPlace(path, s.place);
  if (s.result.error != 0) return;
  const int dir = s.place.folder.get();
  s.folder.emplace(s.place);
  const bool folder_writable = faccessat(dir, ".", W_OK | X_OK, 0) == 0;
  int error = kReplacedMeanwhile;
  // A file that another save replaces while this one looks at it is looked at again.
  for (int attempt = 0; attempt < 200 && error == kReplacedMeanwhile; ++attempt) {
    if (attempt > 0) usleep(1000);  // for the other save's rename to finish
    s.old_in_memory.reset();
    struct stat st {};
    if (fstatat(dir, s.place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) {
        error = errno;
        break;
      }
      error = s.PrepareRename(NewFileMode(), std::nullopt);
      if (error == EACCES && !folder_writable) s.result.reason = "the folder " + s.place.FolderShown() + " is not writable";
    } else if (S_ISLNK(st.st_mode)) {
      // Put there after the path was followed.
      error = ELOOP;
    } else if (faccessat(dir, s.place.name.c_str(), W_OK, 0) != 0) {
      error = errno;
      if (error == EACCES) {
        s.result.reason = folder_writable ? "the file " + s.place.Path() + " is not writable"
                                          : "neither the folder " + s.place.FolderShown() + " nor the file " +
                                                s.place.Path() + " is writable";
      }
    } else if (folder_writable && RenameKeepsWhatItIs(st)) {
      error = s.PrepareRename(st.st_mode & 07777, st.st_gid);
    } else {
      error = s.PrepareInPlace(st, folder_writable, held);
    }
  }
  if (error == kReplacedMeanwhile) error = EAGAIN;
  s.result.error = error;
  if (error != 0) {
    s.result.notes.clear();
    s.Abandon();
    s.way = State::way_t::none;
    s.folder.reset();
  }
}

PreparedSave::~PreparedSave() {
  if (state_ && !state_->committed) state_->Abandon();
}

PreparedSave::PreparedSave(PreparedSave&&) noexcept = default;
PreparedSave& PreparedSave::operator=(PreparedSave&& other) noexcept {
  if (this != &other) {
    if (state_ && !state_->committed) state_->Abandon();
    state_ = std::move(other.state_);
  }
  return *this;
}

const save_result_t& PreparedSave::result() const { return state_->result; }

bool PreparedSave::in_place() const {
  return state_->way == State::way_t::in_place_regular || state_->way == State::way_t::in_place_other;
}

std::string PreparedSave::Target() const { return state_->place.Path(); }

std::string PreparedSave::OldTextCopyPath() const {
  return state_->old_text ? state_->place.folder_path + state_->old_text->name() : std::string();
}

save_result_t PreparedSave::Commit() {
  State& s = *state_;
  if (s.result.error != 0 || s.committed) return s.result;
  s.committed = true;
  const int error = s.way == State::way_t::rename ? s.CommitRename() : s.CommitInPlace();
  s.result.error = error;
  if (error != 0) s.result.notes.clear();
  return s.result;
}

void PreparedSave::LetGoOfFolder() { state_->folder.reset(); }

void PreparedSave::RemoveStaleTemporaries() {
  State& s = *state_;
  if (!s.committed || s.result.error != 0) return;
  // Another instance's save of a file in this folder holds it shared while its new file
  // exists; this save's own share goes first.
  s.folder.reset();
  const Descriptor alone = s.place.OpenFolder();
  if (alone.get() < 0 || flock(alone.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat saved {};
  const int dir = s.place.folder.get();
  const uid_t owner = fstatat(dir, s.place.name.c_str(), &saved, AT_SYMLINK_NOFOLLOW) == 0 ? saved.st_uid : geteuid();
  RemoveStaleTemporariesOf(s.place, owner);
}

save_result_t SaveFileExplained(const std::string& path, const std::string& data) {
  PreparedSave save(path, data);
  if (save.result().error != 0) return save.result();
  const save_result_t result = save.Commit();
  save.RemoveStaleTemporaries();
  return result;
}

int SaveFile(const std::string& path, const std::string& data) { return SaveFileExplained(path, data).error; }

std::string SaveTargetOf(const std::string& path) {
  Place place;
  if (FindPlace(path, place).error != 0) return path;
  return place.Path();
}

std::vector<std::string> PathParts(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t slash = text.find('/', at);
    if (slash == std::string_view::npos) slash = text.size();
    const std::string_view part = text.substr(at, slash - at);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    at = slash + 1;
  }
  return parts;
}
