// A file of the shell tool, including the store's and the settings' headers: both are below it,
// on its include path, so this compiles; it shows that the command compiles a file of the tool.
#include "configfile.h"
#include "settings_table.h"
#include "txt_keys.h"

int Probe() { return static_cast<int>(kSettings.size()) + KEY_ENTER; }
