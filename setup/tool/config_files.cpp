#include "config_files.h"

#include <cstdio>

#include "config_save.h"

std::vector<unreadable_file_t> LoadConfiguration() {
  ApplyStartupDefaults();
  M_SetConfigDir();
  const config_load_t load = LoadConfigFiles();
  for (const std::string& note : load.notes) std::fprintf(stderr, "%s\n", note.c_str());
  return load.unreadable;
}

bool SaveConfiguration() {
  const config_save_t save = SaveConfigFiles();
  for (const std::string& note : save.notes) std::fprintf(stderr, "%s\n", note.c_str());
  for (const save_failure_t& failure : save.failures) std::fprintf(stderr, "%s\n", FailureLine(failure).c_str());
  return save.saved();
}
