// quelix-setup: edits the engine's settings and starts the engine.
#include "m_argv.h"
#include "startup.h"

int main(int argc, char** argv) {
  myargc = argc;
  myargv = argv;
  InitConfig();
  RunGUI();
  return 0;
}
