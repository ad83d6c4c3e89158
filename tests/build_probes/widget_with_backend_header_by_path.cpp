// A widget that includes a header of the terminal's back end by its path under the toolkit's
// folder: found, but the back ends' headers refuse to compile outside them.
#include "platform/term_caps.h"

int ProbeCaps() {
  return sizeof(txt_term_caps_t);
}
