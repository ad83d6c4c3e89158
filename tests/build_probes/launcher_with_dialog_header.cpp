// A file of the launcher, which stands below the dialogs, including "launch.h" by its name: that
// folder is not on its include path, so this does not compile.
#include "launch.h"

int Probe() { return 0; }
