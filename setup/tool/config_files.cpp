#include "config_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "config_io.h"
#include "startup.h"

namespace {

settings_snapshot_t initial_values;

// Sends what is written to standard output to standard error while it lives.
class StdoutToStderr {
 public:
  StdoutToStderr() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    if (saved_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  StdoutToStderr(const StdoutToStderr&) = delete;
  StdoutToStderr& operator=(const StdoutToStderr&) = delete;
  ~StdoutToStderr() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
    }
  }

 private:
  int saved_ = -1;
};

// Why a file that exists cannot be read, or nothing when it is missing or readable.
std::optional<std::string> WhyUnreadable(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::string(std::strerror(errno));
  }
  if (ReadRegularFile(path, kMaxConfigFileSize)) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxConfigFileSize) return std::string("larger than the store reads");
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  close(fd);
  return std::string("it could not be read");
}

}  // namespace

void KeepInitialValues() { initial_values = TakeSnapshot(); }

std::vector<unreadable_file_t> LoadConfiguration() {
  {
    StdoutToStderr notes;
    InitConfig();
  }
  std::vector<unreadable_file_t> unreadable;
  for (const default_collection_t* collection : {&brask_defaults, &extra_defaults}) {
    if (!collection->filename) continue;
    if (std::optional<std::string> why = WhyUnreadable(*collection->filename)) {
      unreadable.push_back({*collection->filename, *why});
    }
  }
  return unreadable;
}

settings_snapshot_t BuiltinValues() {
  const settings_snapshot_t current = TakeSnapshot();
  RestoreSnapshot(initial_values);
  // The start-up defaults of the configuration phase, before any file is read.
  M_ApplyPlatformDefaults();
  SetChatMacroDefaults();
  SetPlayerNameDefault();
  settings_snapshot_t builtin = TakeSnapshot();
  RestoreSnapshot(current);
  return builtin;
}

bool SaveConfiguration() {
  const std::string& main_path = *brask_defaults.filename;
  // What the save writes: the end of a symbolic link, which stays, whether its target was there or not.
  const std::string main_file = SaveTargetOf(main_path);
  struct stat st {};
  const bool main_existed = lstat(main_file.c_str(), &st) == 0;
  const std::optional<std::string> main_before = ReadRegularFile(main_path, kMaxConfigFileSize);
  if (!SaveDefaultCollection(&brask_defaults)) return false;
  if (SaveDefaultCollection(&extra_defaults)) return true;
  if (main_before) {
    SaveFile(main_path, *main_before);
  } else if (!main_existed) {
    unlink(main_file.c_str());
  }
  return false;
}
