// A file of the shell tool, which needs no toolkit, including "txt_sdl.h" by its name: that folder
// is not on its include path, so this does not compile.
#include "txt_sdl.h"

int Probe() { return 0; }
