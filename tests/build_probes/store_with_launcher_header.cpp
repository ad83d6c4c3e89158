// A file of the store, which stands below the launcher, including "execute.h" by its name: that
// folder is not on its include path, so this does not compile.
#include "execute.h"

int Probe() { return 0; }
