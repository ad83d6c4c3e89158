#include "config_files.h"

#include <cstdio>

#include "config_save.h"

std::vector<unreadable_file_t> LoadConfiguration(bool for_saving) {
  ApplyStartupDefaults();
  if (for_saving) {
    M_SetConfigDir();
  } else {
    M_FindConfigDir();
  }
  return LoadConfigFiles().unreadable;
}

bool SaveConfiguration() {
  const config_save_t save = SaveConfigFiles();
  for (const save_failure_t& failure : save.failures) std::fprintf(stderr, "%s\n", FailureLine(failure).c_str());
  return save.saved();
}
