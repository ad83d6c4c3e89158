// A file of the store, which stands below the dialogs, including "keyboard.h" by its name: that
// folder is not on its include path, so this does not compile.
#include "keyboard.h"

int Probe() { return 0; }
