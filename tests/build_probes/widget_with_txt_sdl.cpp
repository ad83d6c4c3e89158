// A widget as the toolkit's widgets are written: it reaches the screen through txt_sdl.h, and
// compiles with the toolkit's include path.
#include "txt_sdl.h"

int ProbeScreenWidth() {
  return TXT_SCREEN_W;
}
