// The setup program's calls on the configuration store, with what the user sees of them: the
// notes of "-config" and "-extraconfig" on standard output, and each failed save as one line on
// standard error ("Failed to save FILE: REASON"), kept besides for a window that shows it.
#pragma once

#include <string>
#include <vector>

#include "config_save.h"
#include "configfile.h"

// Settles the file names and loads the main file, then the extra file (LoadConfigFiles),
// printing the notes of the files named on the command line.
void M_LoadDefaults();

// The one save of both files (config_save.h), as the quit dialog's "Yes" and every launch
// make it: when either file cannot be saved, neither changes, and the answer is false.
bool M_SaveDefaults();

// The lines of the saves that failed since the last call, for a window that shows them while
// the screen is open; the list is emptied.
std::vector<std::string> M_TakeSaveFailures();

// One collection written to another file (the main or the extra one), or to its own file.
bool M_SaveMainDefaults(const char* filename);
bool M_SaveExtraDefaults(const char* filename);
bool SaveDefaultCollection(default_collection_t* collection);

// The "Test" action's save: both collections as the temporary files the engine is given, with
// the one save's guarantee. A failure is printed but not kept: these are not the user's files.
bool SaveTestCopies(const std::string& main_file, const std::string& extra_file);
