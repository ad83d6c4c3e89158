// The configuration as quelix-config reads and writes it: loaded exactly as the setup program
// loads it at start-up (the start-up defaults, the configuration directory from HOME, the files
// named by "-config" and "-extraconfig"), and saved through the store's own save.
#pragma once

#include <string>
#include <vector>

#include "config_values.h"

struct unreadable_file_t {
  std::string path;
  std::string reason;
};

// Keeps the values every setting has before anything is loaded; call once, first.
void KeepInitialValues();

// The setup program's configuration phase. The store's notes about "-config" and "-extraconfig"
// go to standard error, so that standard output carries data alone. Answers the files that exist
// but cannot be read (their settings keep the built-in values).
std::vector<unreadable_file_t> LoadConfiguration();

// The values the setup program starts with when neither file exists, as a snapshot.
settings_snapshot_t BuiltinValues();

// Saves the main file, then the extra file, as the setup program's "Yes" does. When the extra
// file fails after the main file was written, the main file is put back as it was, so that a
// failed save changes neither. The store reports each failure on standard error.
bool SaveConfiguration();
