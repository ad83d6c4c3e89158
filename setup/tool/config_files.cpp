/*
 * Runs the store's start-up steps in their fixed order, defaults, then folder, then files, and on
 * saving prints the notes and failures before answering whether the save succeeded.
 */
#include "config_files.h"

#include <cstdio>

#include "config_save.h"

config_load_t LoadConfiguration(config_access_t access) {
  ApplyStartupDefaults();
  if (access == config_access_t::changing) {
    M_SetConfigDir();
  } else {
    M_FindConfigDir();
  }
  return LoadConfigFiles(access);
}

bool SaveConfiguration() {
  const config_save_t save = SaveConfigFiles();
  for (const std::string& note : save.notes) std::fprintf(stderr, "%s\n", note.c_str());
  for (const save_failure_t& failure : save.failures) std::fprintf(stderr, "%s\n", FailureLine(failure).c_str());
  return save.saved();
}
