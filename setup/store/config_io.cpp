#include "config_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <random>

namespace {

// Closes a file descriptor on every way out of a scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, answering 0 or the errno of a failed close.
  int Close() {
    const int result = close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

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

// Saves of files in one folder share it: each save holds a shared lock on the folder from before
// it makes its temporary file until that file is renamed or removed, and the removal of stale
// temporary files needs the folder to itself. So one instance never removes the temporary file
// that another instance is still writing; the stale files wait for a save that finds the folder
// quiet.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
      }
    }
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  // Answers whether the folder is now this save's alone; it stays shared when it is not.
  bool TakeAlone() { return fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0; }

 private:
  int fd_;
};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 3;
constexpr std::size_t kSuffixLength = 2 * kRandomLength;
// What the name of a copy of an old text carries between the file's name and its random part.
constexpr std::string_view kOldTextMark = ".old-";

struct Location {
  std::string folder;  // with its trailing "/", or empty for the current folder
  std::string name;
};

Location Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::size_t NameMax(const Location& where) {
  const long limit = pathconf(where.folder.empty() ? "." : where.folder.c_str(), _PC_NAME_MAX);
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

// Creates a new temporary file for a save of `target`; answers its descriptor (or -1 with
// errno set) and its path in `temp`.
int CreateTemporary(const std::string& target, std::string& temp) {
  const Location where = Split(target);
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string random;
    for (std::size_t i = 0; i < kRandomLength; ++i) random += kAlphabet[entropy() % kAlphabet.size()];
    temp = where.folder + SaveTemporaryName(where.name, random, NameMax(where));
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveStaleTemporaries(const std::string& path) {
  const Location where = Split(path);
  const std::string prefix = TemporaryPrefix(where.name, NameMax(where));
  DIR* dir = opendir(where.folder.empty() ? "." : where.folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, prefix)) continue;
    // Only plain files of this user: a temporary file is never anything else.
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == geteuid()) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

// The file to write in place of `path`: the target of a symbolic link, so that the link stays.
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = readlink(current.c_str(), target.data(), target.size());
    if (n < 0) return current;
    target.resize(static_cast<std::size_t>(n));
    if (!target.empty() && target[0] != '/') {
      const std::size_t slash = current.rfind('/');
      if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
    }
    current = target;
  }
  return current;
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

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A file that a rename can replace without changing what its name stands for.
bool RenameKeepsWhatItIs(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid();
}

// Writes `data` to a new file beside `target` and renames it over `target`.
int ReplaceFile(const std::string& target, const std::string& data, mode_t mode) {
  std::string temp;
  const int fd = CreateTemporary(target, temp);
  if (fd < 0) return errno;
  Descriptor file(fd);
  int error = 0;
  {
    FileSizeSignalIgnored guard;
    if (fchmod(fd, mode) != 0) error = errno;
    if (error == 0) error = WriteAll(fd, data);
    if (error == 0 && fsync(fd) != 0) error = errno;
  }
  const int close_error = file.Close();
  if (error == 0) error = close_error;
  if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(temp.c_str());
  return error;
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

int SyncFolder(const std::string& folder) {
  Descriptor dir(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || fsync(dir.get()) != 0) return errno;
  return 0;
}

// A whole copy of a file's old text, made beside it before the file is written in place and
// removed once the new text is written and synced. It stays behind only when that save was
// stopped (killed, the machine halted) or failed with the file's own text cut short; it is then
// the one whole copy of what the file held, and no later save removes it.
class OldTextCopy {
 public:
  // Copies what `file` holds (a regular file, `st` its status, `target` its path) and syncs the
  // copy and its name. Answers 0 or the errno of the failure; a failure leaves no copy.
  int Make(const std::string& target, int file, const struct stat& st) {
    const Location where = Split(target);
    std::random_device entropy;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      std::string random;
      for (std::size_t i = 0; i < kRandomLength * 2; ++i) random += kAlphabet[entropy() % kAlphabet.size()];
      path_ = where.folder + OldTextCopyName(where.name, random, NameMax(where));
      fd = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      const int error = errno;
      path_.clear();
      return error;
    }
    copy_ = std::make_unique<Descriptor>(fd);
    // The owner of the file may read and remove the copy of their own text.
    if (geteuid() == 0 && st.st_uid != 0) (void)!fchown(fd, st.st_uid, st.st_gid);
    int error = CopyWhole(file, fd);
    if (error == 0) error = SyncFolder(where.folder);
    if (error != 0) Remove();
    return error;
  }

  // Puts the old text back into `file`; answers whether it is whole there again.
  bool PutBack(int file) { return copy_ != nullptr && CopyWhole(copy_->get(), file) == 0; }

  void Remove() {
    if (path_.empty()) return;
    unlink(path_.c_str());
    path_.clear();
    copy_.reset();
  }

 private:
  std::string path_;
  std::unique_ptr<Descriptor> copy_;
};

// Writes `data` into the existing `target`, opened without waiting for a reader. A device or a
// FIFO gets the text written to it, as the engine would write it. A regular file keeps a whole
// text throughout, old or new, or has a whole copy of the old one beside it: its old text is
// copied first, the room for the new text is reserved (so that a full disk fails before the file
// is touched), and the new text is written over the old, cut to its length and synced.
// Answers kReplacedMeanwhile when what `target` names is no longer the file `chosen` describes
// (another instance's save renamed a new file over it): the save then chooses again.
constexpr int kReplacedMeanwhile = -1;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

int WriteInPlace(const std::string& target, const std::string& data, const struct stat& chosen) {
  Descriptor file(open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return errno;
  struct stat st {};
  if (fstat(file.get(), &st) != 0) return errno;
  if (!SameFile(st, chosen) || st.st_nlink == 0) return kReplacedMeanwhile;
  // Only the open had to be free of waiting; a FIFO stays so, so that a reader that stops
  // reading cannot hold the program either.
  if (!S_ISFIFO(st.st_mode)) {
    const int flags = fcntl(file.get(), F_GETFL);
    if (flags >= 0) fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  }
  FileSizeSignalIgnored guard;
  if (!S_ISREG(st.st_mode)) {
    const int error = WriteAll(file.get(), data);
    const int close_error = file.Close();
    return error != 0 ? error : close_error;
  }

  // The old text is read through a second descriptor of the very same file.
  Descriptor reader(open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (reader.get() < 0) return errno;
  struct stat read_st {};
  if (fstat(reader.get(), &read_st) != 0) return errno;
  if (!SameFile(read_st, st)) return kReplacedMeanwhile;

  OldTextCopy old_text;
  if (const int error = old_text.Make(target, reader.get(), st)) return error;
  if (!data.empty() && fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    const int error = errno;
    old_text.Remove();
    return error;
  }
  int error = WriteAllAt(file.get(), data, 0);
  if (error == 0 && ftruncate(file.get(), static_cast<off_t>(data.size())) != 0) error = errno;
  if (error == 0 && fsync(file.get()) != 0) error = errno;
  if (error == 0 || old_text.PutBack(file.get())) old_text.Remove();
  const int close_error = file.Close();
  return error != 0 ? error : close_error;
}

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

int SaveFile(const std::string& path, const std::string& data) {
  const std::string target = ResolveLinks(path);
  FolderLock folder(Split(target).folder);
  int error = kReplacedMeanwhile;
  // A file that another save replaces while this one looks at it (its old inode shows no link
  // for a moment) is looked at again.
  for (int attempt = 0; attempt < 200 && error == kReplacedMeanwhile; ++attempt) {
    if (attempt > 0) usleep(1000);  // for the other save's rename to finish
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      error = ReplaceFile(target, data, NewFileMode());
    } else if (access(target.c_str(), W_OK) != 0) {
      return errno;
    } else if (S_ISREG(st.st_mode) && st.st_nlink == 0) {
      error = kReplacedMeanwhile;
    } else if (RenameKeepsWhatItIs(st)) {
      error = ReplaceFile(target, data, st.st_mode & 07777);
    } else {
      error = WriteInPlace(target, data, st);
    }
  }
  if (error == kReplacedMeanwhile) error = EAGAIN;
  if (error == 0 && folder.TakeAlone()) RemoveStaleTemporaries(target);
  return error;
}
