#include "temp_folder.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kDefaultTempBase = "/tmp";
constexpr const char* kFolderPattern = "/quelix-setup-XXXXXX";

// The signals that end the program when nothing else handles them.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int kSignalCount = static_cast<int>(std::size(kEndingSignals));

// What the signal handler reads: set before `folder_made`, never changed while it is set.
char folder_path[PATH_MAX];
volatile sig_atomic_t folder_made = 0;
pid_t folder_owner = 0;  // a child between fork and exec must not remove its parent's folder
struct sigaction handlers_before[kSignalCount];

int SignalIndex(int sig) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kEndingSignals[i] == sig) return i;
  }
  return -1;
}

// Removes the folder and everything in it, with async-signal-safe calls only.
void RemoveFolder() {
  if (!folder_made || getpid() != folder_owner) return;
  const int dir = open(folder_path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir >= 0) {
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
    close(dir);
  }
  rmdir(folder_path);
  folder_made = 0;
}

void RemoveFolderAtExit() { RemoveFolder(); }

void OnEndingSignal(int sig, siginfo_t* info, void* context);

struct sigaction OwnHandler() {
  struct sigaction own {};
  own.sa_sigaction = OnEndingSignal;
  own.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&own.sa_mask);
  return own;
}

bool IsOwnHandler(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == OnEndingSignal;
}

// A handler that was in place first decides what the signal means. The SDL window's turns it
// into a request to quit, which the program answers as it answers the window's close button;
// the program then goes on and its folder stays. Otherwise, or once the window is closed (while
// a game runs), the signal ends the program: the folder goes first.
void OnEndingSignal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  const int index = SignalIndex(sig);
  struct sigaction before {};
  if (index >= 0) before = handlers_before[index];
  const bool has_function = (before.sa_flags & SA_SIGINFO) != 0 ||
                            (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN);
  if (!has_function && before.sa_handler == SIG_IGN) {
    errno = saved_errno;
    return;
  }
  if (has_function) {
    if ((before.sa_flags & SA_SIGINFO) != 0) {
      before.sa_sigaction(sig, info, context);
    } else {
      before.sa_handler(sig);
    }
    // A handler that ends the program raises the signal again; it waits until this returns.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, sig) == 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
      const struct sigaction own = OwnHandler();
      sigaction(sig, &own, nullptr);  // the handler may have put itself in this one's place
      errno = saved_errno;
      return;
    }
  }
  RemoveFolder();
  struct sigaction end {};
  end.sa_handler = SIG_DFL;
  sigemptyset(&end.sa_mask);
  sigaction(sig, &end, nullptr);
  raise(sig);  // delivered as soon as this handler returns
  errno = saved_errno;
}

void InstallHandlers() {
  const struct sigaction own = OwnHandler();
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    sigaction(kEndingSignals[i], nullptr, &current);
    if (IsOwnHandler(current)) continue;
    handlers_before[i] = current;
    sigaction(kEndingSignals[i], &own, nullptr);
  }
}

bool MakeFolderIn(const char* base) {
  if (base == nullptr || *base == '\0') return false;
  std::string pattern = std::string(base) + kFolderPattern;
  if (pattern.size() >= sizeof folder_path) return false;
  // The handlers are in place before the folder exists, and the path before they can see it.
  std::memcpy(folder_path, pattern.c_str(), pattern.size() + 1);
  if (mkdtemp(folder_path) == nullptr) return false;
  folder_owner = getpid();
  folder_made = 1;
  return true;
}

}  // namespace

const std::string& PrivateTempFolder() {
  static std::string folder;
  if (!folder.empty()) return folder;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(RemoveFolderAtExit);
    at_exit_registered = true;
  }
  InstallHandlers();
  if (!MakeFolderIn(std::getenv("TMPDIR")) && !MakeFolderIn(kDefaultTempBase)) {
    std::fprintf(stderr, "Error opening response file\n");
    std::exit(-1);
  }
  folder = folder_path;
  return folder;
}
