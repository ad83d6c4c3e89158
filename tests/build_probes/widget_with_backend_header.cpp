// A widget that includes a header of the window's back end by its name: the back ends'
// folder is not on the toolkit's include path, so this does not compile.
#include "sdl_scale.h"

int ProbeScale() {
  return TXT_MAX_SCALE;
}
