// A file of the settings, which stand below the store, including "configfile.h" by its name: that
// folder is not on its include path, so this does not compile.
#include "configfile.h"

int Probe() { return 0; }
