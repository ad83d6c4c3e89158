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
#include <algorithm>
#include <string_view>
#include <vector>

#include "config_io.h"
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

enum class Base { kUnusable, kUnsafe, kUnsafeWay, kSafe };

// Whether another user could rename an entry of the folder `st` describes: it is writable by
// others (group or all) without the sticky bit, or it belongs to someone else than the user
// and root.
bool OthersMayRename(const struct stat& st) {
  if (st.st_uid != geteuid() && st.st_uid != 0) return true;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
}

// Whether no other user can rename anything in the folder `path` (a path without links) or in
// any folder above it.
bool FolderAndAboveSafe(std::string path) {
  while (true) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || OthersMayRename(st)) return false;
    if (path == "/") return true;
    const std::size_t slash = path.rfind('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
}

// Whether `base`, as it is written, keeps leading where it leads now: each folder it passes
// through, and each symbolic link, lies in a folder in which (as in every folder above it) no
// other user can rename it, and each link is the user's own or root's. Where the path leads says
// nothing of this: another user's link to a folder of the user's own is judged safe there, and
// can be pointed elsewhere at any time; so can a folder of theirs that "../" climbs out of.
bool PathSafeAsWritten(const char* base) {
  std::string followed;  // without links; empty for "/"
  if (base[0] != '/') {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return false;
    followed = std::strcmp(cwd, "/") == 0 ? "" : cwd;
  }
  std::vector<std::string> pending = PathParts(base);
  std::reverse(pending.begin(), pending.end());
  int links = 0;
  while (!pending.empty()) {
    const std::string part = std::move(pending.back());
    pending.pop_back();
    if (part == "..") {
      const std::size_t slash = followed.rfind('/');
      followed.resize(slash == std::string::npos ? 0 : slash);
      continue;
    }
    if (!FolderAndAboveSafe(followed.empty() ? "/" : followed)) return false;
    const std::string candidate = followed + "/" + part;
    struct stat st {};
    if (lstat(candidate.c_str(), &st) != 0) return false;
    if (!S_ISLNK(st.st_mode)) {
      followed = candidate;
      continue;
    }
    if (++links > 40 || (st.st_uid != geteuid() && st.st_uid != 0)) return false;
    char text[PATH_MAX];
    const ssize_t n = readlink(candidate.c_str(), text, sizeof text - 1);
    if (n <= 0) return false;
    text[n] = '\0';
    const std::vector<std::string> more = PathParts(text);
    pending.insert(pending.end(), more.rbegin(), more.rend());
    if (text[0] == '/') followed.clear();
  }
  return true;
}

// A folder to make the private folder in: one the user may write, and in which (as in every
// folder above it) no other user can swap the private folder for one of their own between two
// uses of it, reached by a way that no other user can change.
Base Judge(const char* base) {
  if (base == nullptr || *base == '\0') return Base::kUnusable;
  struct stat st {};
  if (stat(base, &st) != 0 || !S_ISDIR(st.st_mode) || access(base, W_OK | X_OK) != 0) return Base::kUnusable;
  char real[PATH_MAX];
  if (realpath(base, real) == nullptr) return Base::kUnusable;
  if (!FolderAndAboveSafe(real)) return Base::kUnsafe;
  if (!PathSafeAsWritten(base)) return Base::kUnsafeWay;
  return Base::kSafe;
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
    case Base::kUnsafeWay:
      if (say_why) {
        std::fprintf(stderr, "TMPDIR %s is not safe (another user may change where it leads): using %s\n", tmpdir,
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
    // The folder just made: the user's own, open to the user alone.
    struct stat st {};
    if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0)) {
      close(fd);
      rmdir(folder_path);
      return false;
    }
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
  // A folder made before a fork is the parent's, and one that was removed or moved behind the
  // program's back is gone: either way a new one is made, where the path names the folder held.
  if (folder_made) {
    struct stat held {};
    struct stat named {};
    const bool own = folder_owner == getpid();
    if (own && fstat(folder_fd, &held) == 0 && held.st_nlink > 0 && lstat(folder_path, &named) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
      return folder;
    }
    folder_made = 0;
    if (own) EmptyFolder(folder_fd);  // the files of this program's own, wherever the folder went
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

int CreateTempFile(const char* name) {
  PrivateTempFolder();
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = openat(folder_fd, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
    unlinkat(folder_fd, name, 0);
  }
  return -1;
}

void RemoveTempFile(const char* name) {
  PrivateTempFolder();
  unlinkat(folder_fd, name, 0);
}

void RemoveStaleTempFolders() {
  const char* base = ChooseBase(false);
  RemoveStaleFoldersIn(base);
  if (std::strcmp(base, kDefaultTempBase) != 0) RemoveStaleFoldersIn(kDefaultTempBase);
}
