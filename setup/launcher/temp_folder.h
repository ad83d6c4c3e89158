// The program's private temporary folder: a folder of its own with a name nobody can predict,
// in $TMPDIR or else /tmp, open to the user alone, so that no other user can plant a file or a
// link under the fixed names of the files in it. It is made on first use and removed with all
// it holds however the program ends: by exit, by SIGHUP, SIGINT, SIGQUIT or SIGTERM, or by a
// crash signal (see txt_signals.h). Only a folder in which no other user can rename it is used:
// a $TMPDIR that is writable by others without the sticky bit, or that belongs to another user
// (or lies in such a folder), or whose path as written another user may change (through a link
// that is not the user's or root's, or a link or a folder on the way in a folder where others may
// rename it), gives way to /tmp, with one line on
// standard error. Each use finds the folder it made under its path, or makes another. While the
// program runs it holds a lock (flock) on its folder, which tells a later start-up that the
// folder is in use; one that SIGKILL left behind is removed by the next start-up.
#pragma once

#include <string>

// The folder's path, without a trailing "/". A $TMPDIR that is unset, empty, cannot hold the
// folder or is not safe gives way to /tmp; when neither can, the program ends with "Error
// opening response file" and status -1. A process forked from one that made the folder makes
// its own.
const std::string& PrivateTempFolder();

// A new file `name` in the folder, made by this call and open for writing: created with O_EXCL,
// never through a link, and any earlier file of that name removed first. Answers the descriptor,
// or -1 with errno set.
int CreateTempFile(const char* name);

// Removes the file `name` from the folder, if it holds one.
void RemoveTempFile(const char* name);

// Removes the folders of the user's earlier runs that no running instance holds, in the
// folder that PrivateTempFolder would use and in /tmp. Silent; called once at start-up.
void RemoveStaleTempFolders();
