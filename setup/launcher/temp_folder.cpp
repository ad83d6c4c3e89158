#include "temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "txt_signals.h"

namespace {

constexpr const char* kDefaultTempBase = "/tmp";
constexpr std::string_view kFolderPrefix = "quelix-setup-";
constexpr std::size_t kRandomLength = 6;  // what mkdtemp puts in place of "XXXXXX"

// What the signal handler reads: set before `folder_made`, never changed while it is set.
char folder_path[PATH_MAX];
int folder_fd = -1;  // open while the folder exists; holds the shared lock that says it is in use
volatile sig_atomic_t folder_made = 0;
pid_t folder_owner = 0;  // a child between fork and exec must not remove its parent's folder

// Removes every entry of the open folder `dir`, with async-signal-safe calls only.
void EmptyFolder(int dir) {
  alignas(dirent64) char buffer[4096];
  // Each pass removes what one read of the folder lists, until a read finds nothing to remove.
  for (int pass = 0; pass < 1000; ++pass) {
    bool removed = false;
    lseek(dir, 0, SEEK_SET);
    const ssize_t n = getdents64(dir, buffer, sizeof buffer);
    for (ssize_t offset = 0; offset < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      offset += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      if (unlinkat(dir, name, 0) == 0) removed = true;
    }
    if (!removed) break;
  }
}

// Removes the folder and everything in it, with async-signal-safe calls only. The files go
// through the descriptor held since the folder was made, so only the folder's own files go.
void RemoveFolder() {
  if (!folder_made || getpid() != folder_owner) return;
  folder_made = 0;
  EmptyFolder(folder_fd);
  rmdir(folder_path);
  close(folder_fd);
  folder_fd = -1;
}

enum class Base { kUnusable, kUnsafe, kSafe };

// Whether another user could rename an entry of the folder `st` describes: it is writable by
// others (group or all) without the sticky bit, or it belongs to someone else than the user
// and root.
bool OthersMayRename(const struct stat& st) {
  if (st.st_uid != geteuid() && st.st_uid != 0) return true;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
}

// A folder to make the private folder in: one the user may write, and in which (as in every
// folder above it) no other user can swap the private folder for one of their own between two
// uses of it.
Base Judge(const char* base) {
  if (base == nullptr || *base == '\0') return Base::kUnusable;
  struct stat st {};
  if (stat(base, &st) != 0 || !S_ISDIR(st.st_mode) || access(base, W_OK | X_OK) != 0) return Base::kUnusable;
  char real[PATH_MAX];
  if (realpath(base, real) == nullptr) return Base::kUnusable;
  std::string path = real;
  while (true) {
    if (stat(path.c_str(), &st) != 0 || OthersMayRename(st)) return Base::kUnsafe;
    if (path == "/") return Base::kSafe;
    const std::size_t slash = path.rfind('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
}

// The folder the private folder is made in: $TMPDIR when it can hold it safely, else /tmp.
// An unsafe $TMPDIR is named on standard error when `say_why` is set.
const char* ChooseBase(bool say_why) {
  const char* tmpdir = std::getenv("TMPDIR");
  switch (Judge(tmpdir)) {
    case Base::kSafe:
      return tmpdir;
    case Base::kUnsafe:
      if (say_why) {
        std::fprintf(stderr, "TMPDIR %s is not safe (another user may rename what is in it): using %s\n", tmpdir,
                     kDefaultTempBase);
      }
      return kDefaultTempBase;
    case Base::kUnusable:
      return kDefaultTempBase;
  }
  return kDefaultTempBase;
}

bool MakeFolderIn(const char* base) {
  if (Judge(base) == Base::kUnusable) return false;
  const std::string pattern = std::string(base) + "/" + std::string(kFolderPrefix) + "XXXXXX";
  if (pattern.size() >= sizeof folder_path) return false;
  for (int attempt = 0; attempt < 10; ++attempt) {
    // The path is in place before the handler can see it.
    std::memcpy(folder_path, pattern.c_str(), pattern.size() + 1);
    if (mkdtemp(folder_path) == nullptr) return false;
    const int fd = open(folder_path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Shared, so that the saves of "Test" into the folder can share it too (see config_io).
    if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) == 0) {
      folder_fd = fd;
      folder_owner = getpid();
      folder_made = 1;
      return true;
    }
    // A start-up that removes stale folders may have taken this one before the lock (it is
    // then gone, or about to go): another. Any other failure gives up.
    const bool taken = fd >= 0 ? errno == EWOULDBLOCK : errno == ENOENT;
    if (fd >= 0) close(fd);
    if (!taken) {
      rmdir(folder_path);
      return false;
    }
  }
  return false;
}

bool IsFolderName(std::string_view name) {
  return name.size() == kFolderPrefix.size() + kRandomLength && name.substr(0, kFolderPrefix.size()) == kFolderPrefix;
}

// Removes the private folders in `base` that belong to the user and to no running instance:
// an instance holds the lock of its folder for as long as it runs.
void RemoveStaleFoldersIn(const char* base) {
  const int base_fd = open(base, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base_fd < 0) return;
  DIR* dir = fdopendir(base_fd);
  if (dir == nullptr) {
    close(base_fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    if (!IsFolderName(entry->d_name)) continue;
    struct stat st {};
    if (fstatat(base_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != geteuid()) {
      continue;
    }
    const int fd = openat(base_fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      EmptyFolder(fd);
      unlinkat(base_fd, entry->d_name, AT_REMOVEDIR);
    }
    close(fd);
  }
  closedir(dir);
}

}  // namespace

const std::string& PrivateTempFolder() {
  static std::string folder;
  // A folder made before a fork is the parent's, and one that was removed behind the
  // program's back is gone: either way a new one is made.
  if (folder_made) {
    struct stat st {};
    if (folder_owner == getpid() && fstat(folder_fd, &st) == 0 && st.st_nlink > 0) return folder;
    folder_made = 0;
    close(folder_fd);  // a parent's lock stays with the parent's own descriptor
    folder_fd = -1;
  }
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(RemoveFolder);
    at_exit_registered = true;
  }
  TXT_InstallEndingSignals();
  TXT_SetEndingCleanup(TXT_CLEANUP_FILES, RemoveFolder);
  if (!MakeFolderIn(ChooseBase(true)) && !MakeFolderIn(kDefaultTempBase)) {
    std::fprintf(stderr, "Error opening response file\n");
    std::exit(-1);
  }
  folder = folder_path;
  return folder;
}

void RemoveStaleTempFolders() {
  const char* base = ChooseBase(false);
  RemoveStaleFoldersIn(base);
  if (std::strcmp(base, kDefaultTempBase) != 0) RemoveStaleFoldersIn(kDefaultTempBase);
}
