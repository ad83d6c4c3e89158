// The one save of both configuration files, for the setup program's "Yes", its launches and
// its "Test" action, and for quelix-config. Its guarantee: when either file cannot be saved,
// neither file changes. The main file is written first, then the extra file; when the extra
// file fails, the main file is put back as it was (removed, when it did not exist). A file whose
// earlier text cannot be read, so that it could not be put back, is written second. A file that
// holds its new text already is left as it is.
//
// The save prints nothing: it answers which files failed and why, and the program tells the user.
#pragma once

#include <string>
#include <vector>

#include "configfile.h"

struct save_failure_t {
  std::string path;
  // The system's words for the failure ("Permission denied"), followed, where they do not tell
  // what the user has to mend, by what it is in brackets ("(the folder /x is not writable)").
  std::string reason;
  bool restoring = false;  // the failure was in putting the file back as it was
};

struct config_save_t {
  std::vector<save_failure_t> failures;  // in the order the files were tried
  // What of a saved file could not be kept as it was, one line each without its line feed
  // ("Saved FILE, but the group of FILE is now ...").
  std::vector<std::string> notes;
  bool saved() const { return failures.empty(); }
};

// The line a program shows for a failure: "Failed to save FILE: REASON" (or, for a file that
// could not be put back, "Failed to put back FILE as it was: REASON").
std::string FailureLine(const save_failure_t& failure);

// Writes one collection as the file `path`; answers 0 or the errno of the failure (config_io.h).
int SaveCollectionFile(const default_collection_t& collection, const std::string& path);

// The same, answering what happened as the one save does.
config_save_t SaveCollectionTo(const default_collection_t& collection, const std::string& path);

// The one save: the main collection as `main_path`, the extra collection as `extra_path`.
config_save_t SaveConfigFilesTo(const std::string& main_path, const std::string& extra_path);

// The same to the collections' own files (which must be settled, LoadConfigFiles).
config_save_t SaveConfigFiles();
