/*
 * Connects loading and saving of the configuration files with what the user is told. Each save
 * prints its notes and failures to standard error and returns whether it succeeded. The failures
 * are also collected, except those of test copies, until M_TakeSaveFailures fetches them for a
 * message window.
 */
#include "program_config.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Grows with each failed save, so a caller that wants only its own failures empties it before
// saving.
std::vector<std::string> save_failures;

void Tell(const config_save_t& save, bool keep) {
  for (const std::string& note : save.notes) std::fprintf(stderr, "%s\n", note.c_str());
  for (const save_failure_t& failure : save.failures) {
    const std::string line = FailureLine(failure);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (keep) save_failures.push_back(line);
  }
}

bool SaveOne(const default_collection_t& collection, const std::optional<std::string>& filename) {
  // Without a file name nothing is written, and the result is false with no line printed or kept.
  if (!filename) return false;
  const config_save_t save = SaveCollectionTo(collection, *filename);
  Tell(save, true);
  return save.saved();
}

}  // namespace

void M_LoadDefaults() {
  const config_load_t load = LoadConfigFiles();
  // Notes on loading go to standard output; an earlier save that stopped and a busy lock go to
  // standard error.
  for (const std::string& note : load.notes) std::printf("%s\n", note.c_str());
  for (const std::string& line : load.stopped_save) std::fprintf(stderr, "%s\n", line.c_str());
  // The program starts all the same: its save reads the files again, under the lock.
  if (load.busy) std::fprintf(stderr, "The settings were read without waiting longer: %s\n", load.busy->c_str());
}

bool M_SaveDefaults() {
  const config_save_t save = SaveConfigFiles();
  Tell(save, true);
  return save.saved();
}

// Hands the lines over and leaves the list empty, so a second call in a row returns nothing.
std::vector<std::string> M_TakeSaveFailures() { return std::exchange(save_failures, {}); }

bool M_SaveMainDefaults(const char* filename) { return SaveOne(brask_defaults, std::string(filename)); }

bool M_SaveExtraDefaults(const char* filename) { return SaveOne(extra_defaults, std::string(filename)); }

bool SaveDefaultCollection(default_collection_t* collection) { return SaveOne(*collection, collection->filename); }

bool SaveTestCopies(const std::string& main_file, const std::string& extra_file) {
  const config_save_t save = SaveConfigFilesTo(main_file, extra_file);
  // With false the failures are printed but not kept, so a failed test copy does not appear later
  // as settings that were not saved.
  Tell(save, false);
  return save.saved();
}
