// quelix-setup: edits the engine's settings and starts the engine.
#include <cstdio>

#include "m_argv.h"
#include "startup.h"
#include "usage.h"
#include "temp_folder.h"

int main(int argc, char** argv) {
  if (const auto information = InformationRequested(argc, argv)) {
    std::fputs(information->c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  myargc = argc;
  myargv = argv;
  // What earlier runs ended by SIGKILL left in the temporary folder.
  RemoveStaleTempFolders();
  InitConfig();
  RunGUI();
  return 0;
}
