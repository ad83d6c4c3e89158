// The one save of both configuration files, for the setup program's "Yes", its launches and
// its "Test" action, and for quelix-config. Its guarantee: when either file cannot be saved,
// neither file changes, and a save killed part of the way is undone at the next start. The main
// file is written first, then the extra file; when the extra file fails, the main file is put
// back as it was (removed, when it did not exist). A file whose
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

// Both collections as `main_path` and `extra_path`, as they stand: the "Test" action's files,
// which no other program writes.
config_save_t SaveConfigFilesTo(const std::string& main_path, const std::string& extra_path);

// The one save of the collections' own files (which must be settled, LoadConfigFiles), as one
// transaction: under the exclusive lock of both files (config_lock.h), taken for it, or kept
// from a load for a change, and released at its end. It first undoes a save that was stopped
// part of the way, then reads what the files hold now and keeps what changed there since they
// were loaded (config_loaded.h; a file as it was read is written exactly as the collection
// stands), and writes both. Both new texts are complete and synced before the first file
// changes, and from then until the second is written the lock file holds a journal of the old
// texts, so that a program killed in between has the next start put the first one back. When
// the save fails, the collections keep the program's own values. When another program keeps the
// lock for longer than kSaveLockWait, nothing is written: "Failed to save FILE: Resource
// temporarily unavailable (another program kept FILE.lock locked for 10 s)".
config_save_t SaveConfigFiles();

// Lets go of the lock a load for a change took, when the change is not saved after all.
void EndConfigChange();

// The line for a file that a stopped save left changed and that could not be put back
// ("FILE: REASON").
std::string StoppedSaveNotUndoneLine(const std::string& file_and_reason);
