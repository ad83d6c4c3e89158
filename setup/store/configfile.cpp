// The configuration store. Each of the engine's two files is one table of entries, made from
// the settings' table in file order. Reading applies every recognised item over the current
// values; writing writes every entry, in table order, each on its own line with the value in
// column 31.
//
// The format of the files' text, the scan-code translation of key bindings included, is in
// config_text.cpp; config_io.cpp puts the text on the disk and config_save.cpp saves both.

#include "configfile.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "config_io.h"
#include "config_save.h"
#include "config_loaded.h"
#include "config_text.h"
#include "config_transaction.h"
#include "m_argv.h"

static_assert(sizeof(int) == 4, "settings are 32-bit integers");

std::string configdir;

namespace {

template <std::size_t N>
constexpr std::array<default_t, N> EntriesOf(setting_file_t file) {
  std::array<default_t, N> entries{};
  std::size_t n = 0;
  for (const setting_facts_t& facts : SettingsOf(file)) entries[n++] = {facts.key, facts.location, facts.type, 0, 0};
  return entries;
}

constinit std::array<default_t, kMainFileSettings> brask_defaults_list =
    EntriesOf<kMainFileSettings>(setting_file_t::main);
constinit std::array<default_t, kExtraFileSettings> extra_defaults_list =
    EntriesOf<kExtraFileSettings>(setting_file_t::extra);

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

// Loads one file, remembering what it held, and answers why it could not be read, if it exists
// and could not.
std::optional<std::string> LoadCollection(default_collection_t& collection) {
  if (!collection.filename) return std::nullopt;
  const std::vector<entry_state_t> before = StateOf(collection);
  // Whatever cannot be read, for any reason, counts as a missing file.
  const std::optional<std::string> text = ReadRegularFile(*collection.filename, kMaxConfigFileSize);
  std::optional<std::string> why;
  if (text) {
    ParseCollection(collection, *text);
  } else {
    why = WhyUnreadable(*collection.filename);
  }
  RecordLoaded(collection, before, {text.has_value() || why.has_value(), text});
  return why;
}

}  // namespace

default_collection_t brask_defaults = {brask_defaults_list.data(), static_cast<int32_t>(kMainFileSettings),
                                       std::nullopt};
default_collection_t extra_defaults = {extra_defaults_list.data(), static_cast<int32_t>(kExtraFileSettings),
                                       std::nullopt};

void M_ApplyPlatformDefaults() {}

void ApplyStartupDefaults() {
  M_ApplyPlatformDefaults();
  SetChatMacroDefaults();
  SetPlayerNameDefault();
}

void LoadDefaultCollection(default_collection_t* collection) {
  if (!collection->filename) return;
  // Whatever cannot be read, for any reason, counts as a missing file.
  if (const std::optional<std::string> text = ReadRegularFile(*collection->filename, kMaxConfigFileSize)) {
    ParseCollection(*collection, *text);
  }
}

int32_t M_MakeDirectory(const char* path) { return mkdir(path, 0755) == 0 ? 0 : -1; }

void M_FindConfigDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) {
    configdir.clear();
    return;
  }
  configdir = std::string(home) + "/.quelix/";
}

void M_SetConfigDir() {
  M_FindConfigDir();
  if (!configdir.empty()) M_MakeDirectory(configdir.c_str());
}

config_load_t LoadConfigFiles(config_access_t access) {
  config_load_t load;
  const int32_t main_option = M_CheckParm("-config");
  if (main_option > 0 && main_option < myargc - 1) {
    brask_defaults.filename = myargv[main_option + 1];
    load.notes.push_back("\tdefault file: " + *brask_defaults.filename);
  } else {
    brask_defaults.filename = configdir + "default.cfg";
  }

  const int32_t extra_option = M_CheckParm("-extraconfig");
  if (extra_option > 0 && extra_option < myargc - 1) {
    extra_defaults.filename = myargv[extra_option + 1];
    load.notes.push_back("        extra configuration file: " + *extra_defaults.filename);
  } else {
    extra_defaults.filename = configdir + "qlx-brask.cfg";
  }

  const bool changing = access == config_access_t::changing;
  const lock_taken_t taken = TakeConfigLock(changing ? lock_kind_t::exclusive : lock_kind_t::shared,
                                            changing ? kSaveLockWait : kReadLockWait);
  if (taken.busy) load.busy = LockFailureText(*taken.busy);
  for (const std::string& file : taken.not_put_back) load.stopped_save.push_back(StoppedSaveNotUndoneLine(file));
  for (default_collection_t* collection : {&brask_defaults, &extra_defaults}) {
    if (std::optional<std::string> why = LoadCollection(*collection)) {
      load.unreadable.push_back({*collection->filename, *why});
    }
  }
  if (!changing) ProgramLock().Release();
  return load;
}
