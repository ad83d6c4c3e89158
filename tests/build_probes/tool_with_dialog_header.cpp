// A file of the shell tool, which stands beside the dialogs, including "mainmenu.h" by its name:
// that folder is not on its include path, so this does not compile.
#include "mainmenu.h"

int Probe() { return 0; }
