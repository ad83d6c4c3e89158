#include "config_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <tuple>

#include "file_descriptor.h"

namespace {

using clock_type = std::chrono::steady_clock;

// How often a lock that another program holds is tried again.
constexpr std::chrono::milliseconds kRetryEvery{2};

constexpr const char* kLockSuffix = ".lock";

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Takes the flock `operation` of `fd`, trying until `deadline`. Answers 0, EWOULDBLOCK when it
// was held all that time, or another errno (a file system without locks: ENOLCK).
int LockUntil(int fd, int operation, clock_type::time_point deadline) {
  while (flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (clock_type::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(kRetryEvery);
  }
  return 0;
}

}  // namespace

std::string LockFailureText(const lock_failure_t& failure) {
  const long long seconds = (failure.waited.count() + 500) / 1000;
  return "another program kept " + failure.lock_path + " locked for " + std::to_string(seconds) + " s";
}

struct ConfigLock::Held {
  enum class what_t { none, lock_file, config_file };

  std::string target;
  Descriptor folder;  // O_PATH
  struct stat folder_st {};
  std::string folder_shown;  // with its trailing "/", or empty for "."
  std::string name;          // the configuration file's
  what_t what = what_t::none;
  Descriptor fd;
  bool writable = false;  // the lock file may take a journal

  std::string LockName() const { return name + kLockSuffix; }
  std::string Shown() const { return folder_shown + (what == what_t::config_file ? name : LockName()); }
  auto Order() const { return std::make_tuple(folder_st.st_dev, folder_st.st_ino, name); }

  // Opens the lock file, making it when there is none; answers false when it can be neither
  // opened nor made (or is not a regular file).
  bool OpenLockFile() {
    const std::string lock = LockName();
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 100; ++attempt) {
      int fd = openat(folder.get(), lock.c_str(), O_RDWR | kFlags);
      bool made = false;
      writable = fd >= 0;
      if (fd < 0 && errno == ENOENT) {
        fd = openat(folder.get(), lock.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0600);
        if (fd < 0 && errno == EEXIST) continue;  // made by another program just now
        made = writable = fd >= 0;
      } else if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = openat(folder.get(), lock.c_str(), O_RDONLY | kFlags);
      }
      if (fd < 0) return false;
      Descriptor opened(fd);
      struct stat st {};
      if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
      if (made) {
        // It may come to hold the old texts of the files: for the user alone. Root gives the
        // one it makes in another user's folder to that user, who may then take it.
        (void)!fchmod(fd, 0600);
        if (geteuid() == 0 && folder_st.st_uid != 0) (void)!fchown(fd, folder_st.st_uid, folder_st.st_gid);
      }
      this->fd = std::move(opened);
      what = what_t::lock_file;
      return true;
    }
    return false;
  }

  // The configuration file itself, in place of a lock file that cannot be made.
  bool OpenConfigFile() {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int opened = openat(folder.get(), name.c_str(), O_RDONLY | kFlags);
    if (opened < 0 && errno == EACCES) opened = openat(folder.get(), name.c_str(), O_WRONLY | kFlags);
    if (opened < 0) return false;
    Descriptor file(opened);
    struct stat st {};
    if (fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    fd = std::move(file);
    writable = false;
    what = what_t::config_file;
    return true;
  }

  // Whether the name still names the file this holds.
  bool StillNamed() const {
    struct stat held {};
    struct stat named {};
    const std::string shown_name = what == what_t::config_file ? name : LockName();
    return fstat(fd.get(), &held) == 0 &&
           fstatat(folder.get(), shown_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named);
  }

  // Answers 0, EWOULDBLOCK when another program held it until `deadline`, or ENOENT when there is
  // nothing to lock.
  int Take(lock_kind_t kind, clock_type::time_point deadline) {
    const int operation = kind == lock_kind_t::exclusive ? LOCK_EX : LOCK_SH;
    while (true) {
      if (!OpenLockFile() && !OpenConfigFile()) {
        what = what_t::none;
        return ENOENT;
      }
      const int error = LockUntil(fd.get(), operation, deadline);
      if (error == EWOULDBLOCK) {
        fd = Descriptor();
        return error;
      }
      // A file system without locks: the file is used unlocked.
      if (error != 0 || StillNamed()) return 0;
      // The holder before removed it, or a save renamed a new configuration file over it.
      fd = Descriptor();
    }
  }

  void Release(lock_kind_t kind) {
    if (what == what_t::lock_file && fd.get() >= 0) {
      // Only the last holder removes it; a shared holder is the last when it can have it alone.
      const bool alone = kind == lock_kind_t::exclusive || flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
      struct stat st {};
      if (alone && fstat(fd.get(), &st) == 0 && st.st_size == 0 && StillNamed()) {
        unlinkat(folder.get(), LockName().c_str(), 0);
      }
    }
    fd = Descriptor();
    what = what_t::none;
  }
};

ConfigLock::ConfigLock() = default;

ConfigLock::~ConfigLock() { Release(); }

std::optional<lock_failure_t> ConfigLock::Take(const std::vector<std::string>& targets, lock_kind_t kind,
                                               std::chrono::milliseconds wait) {
  Release();
  const auto start = clock_type::now();
  const auto deadline = start + wait;
  std::vector<Held> locks;
  for (const std::string& target : targets) {
    Held held;
    held.target = target;
    const std::size_t slash = target.rfind('/');
    held.name = slash == std::string::npos ? target : target.substr(slash + 1);
    held.folder_shown = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    held.folder = Descriptor(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // A folder that cannot be opened holds nothing to lock: the save fails there by itself. Nor
    // is a device or a FIFO locked (`-config /dev/null`): it keeps no text to be made whole.
    struct stat st {};
    const bool special = held.folder.get() >= 0 &&
                         fstatat(held.folder.get(), held.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                         !S_ISREG(st.st_mode);
    if (held.folder.get() >= 0 && !held.name.empty() && !special && fstat(held.folder.get(), &held.folder_st) == 0) {
      locks.push_back(std::move(held));
    }
  }
  std::sort(locks.begin(), locks.end(), [](const Held& a, const Held& b) { return a.Order() < b.Order(); });
  locks.erase(std::unique(locks.begin(), locks.end(),
                          [](const Held& a, const Held& b) { return a.Order() == b.Order(); }),
              locks.end());
  for (Held& held : locks) {
    if (held.Take(kind, deadline) == EWOULDBLOCK) {
      const lock_failure_t failure = {held.target, held.Shown(), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        clock_type::now() - start)};
      for (Held& taken : locks) taken.Release(kind);
      return failure;
    }
  }
  locks_ = std::move(locks);
  targets_ = targets;
  kind_ = kind;
  held_ = true;
  return std::nullopt;
}

void ConfigLock::Release() {
  for (auto held = locks_.rbegin(); held != locks_.rend(); ++held) held->Release(kind_);
  locks_.clear();
  targets_.clear();
  held_ = false;
}

std::optional<file_id_t> ConfigLock::HeldConfigFile(const std::string& target) const {
  if (kind_ != lock_kind_t::exclusive) return std::nullopt;
  for (const Held& held : locks_) {
    struct stat st {};
    if (held.what == Held::what_t::config_file && held.target == target && fstat(held.fd.get(), &st) == 0) {
      return file_id_t{st.st_dev, st.st_ino};
    }
  }
  return std::nullopt;
}

std::vector<std::pair<std::size_t, std::string>> ConfigLock::Journals() const {
  std::vector<std::pair<std::size_t, std::string>> journals;
  for (std::size_t i = 0; i < locks_.size(); ++i) {
    const Held& held = locks_[i];
    struct stat st {};
    if (held.what != Held::what_t::lock_file || fstat(held.fd.get(), &st) != 0 || st.st_size == 0) continue;
    // A journal is followed only from a lock file of this user's, which only this user's saves
    // write: one of another user's (the owner of a shared folder, say) is no save of this
    // user's to undo, and could name any file.
    if (st.st_uid != geteuid()) continue;
    std::string text;
    char buffer[65536];
    off_t at = 0;
    while (true) {
      const ssize_t n = pread(held.fd.get(), buffer, sizeof buffer, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    journals.emplace_back(i, std::move(text));
  }
  return journals;
}

std::optional<std::size_t> ConfigLock::WriteJournal(const std::string& journal) {
  if (kind_ != lock_kind_t::exclusive) return std::nullopt;
  for (std::size_t i = 0; i < locks_.size(); ++i) {
    Held& held = locks_[i];
    struct stat st {};
    // The journal holds the files' old texts: only a lock file of this user's alone takes it.
    if (held.what != Held::what_t::lock_file || !held.writable || fstat(held.fd.get(), &st) != 0 || st.st_size != 0 ||
        st.st_uid != geteuid() || (st.st_mode & 077) != 0 || st.st_nlink != 1) {
      continue;
    }
    std::size_t done = 0;
    bool written = true;
    while (done < journal.size()) {
      const ssize_t n = pwrite(held.fd.get(), journal.data() + done, journal.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        written = false;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (written && fsync(held.fd.get()) == 0) {
      // The lock file's name too, which the lock made a moment ago.
      const Descriptor dir(openat(held.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (dir.get() >= 0) fsync(dir.get());
      return i;
    }
    // A full disk, say: the lock file is left as it was, without a journal.
    (void)!ftruncate(held.fd.get(), 0);
    return std::nullopt;
  }
  return std::nullopt;
}

bool ConfigLock::ClearJournal(std::size_t index) {
  if (index >= locks_.size()) return false;
  const int fd = locks_[index].fd.get();
  return ftruncate(fd, 0) == 0 && fsync(fd) == 0;
}
