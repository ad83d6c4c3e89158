// The program's private temporary folder: a folder of its own with a name nobody can predict,
// in $TMPDIR or else /tmp, open to the user alone, so that no other user can plant a file or a
// link under the fixed names of the files in it. It is made on first use and removed with all
// it holds however the program ends: by exit, or by SIGHUP, SIGINT or SIGTERM.
#pragma once

#include <string>

// The folder's path, without a trailing "/". A $TMPDIR that is unset, empty or cannot hold the
// folder gives way to /tmp; when neither can, the program ends with "Error opening response
// file" and status -1.
const std::string& PrivateTempFolder();
