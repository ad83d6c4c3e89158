// The configuration as quelix-config reads and writes it: loaded as the setup program loads it
// at start-up (the start-up defaults, the configuration directory from HOME, the files named by
// "-config" and "-extraconfig"), and saved with the store's one save.
#pragma once

#include <vector>

#include "configfile.h"

// The setup program's configuration phase, without the notes the setup program prints about
// "-config" and "-extraconfig" (the user named those files). The configuration folder is made
// only for a change: a command that only reads leaves the disk as it was. For a change, the files
// are read under their exclusive lock, which the save (or EndConfigChange) lets go of. Answers
// what loading did: the files that exist but cannot be read (their settings keep the built-in
// values), and whether another program kept the files locked too long.
config_load_t LoadConfiguration(config_access_t access);

// Saves both files with the one save (config_save.h): when either cannot be saved, neither
// changes. Each failure is one line on standard error.
bool SaveConfiguration();
