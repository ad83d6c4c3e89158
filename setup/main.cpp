// quelix-setup: edits the engine's settings and starts the engine.
#include <cstdio>

#include "m_argv.h"
#include "startup.h"
#include "usage.h"

int main(int argc, char** argv) {
  if (const auto information = InformationRequested(argc, argv)) {
    std::fputs(information->c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  myargc = argc;
  myargv = argv;
  InitConfig();
  RunGUI();
  return 0;
}
