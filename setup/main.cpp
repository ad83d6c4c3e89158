// quelix-setup: edits the engine's settings and starts the engine.
#include "m_argv.h"
#include "startup.h"
#include "temp_folder.h"

int main(int argc, char** argv) {
  myargc = argc;
  myargv = argv;
  // What earlier runs ended by SIGKILL left in the temporary folder.
  RemoveStaleTempFolders();
  InitConfig();
  RunGUI();
  return 0;
}
