#include "launch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_config.h"
#include "message_window.h"
#include "textscreen.h"

void ShowSaveFailures() {
  ShowMessageWindow("Settings not saved", M_TakeSaveFailures(),
                    "Nothing was lost: the settings are still as you set them. Close this "
                    "message, then quit without saving, or mend the cause and save again.");
}

void SaveAndLaunch(std::unique_ptr<execute_context_t> context) {
  M_TakeSaveFailures();  // only this save's failures are shown
  if (!M_SaveDefaults()) {
    DiscardExecuteContext(std::move(context));
    ShowSaveFailures();
    return;
  }
  TXT_Shutdown();
  PassThroughArguments(context.get());
  ExecuteBrask(std::move(context));
  if (!EngineStartFailure().empty()) {
    std::fprintf(stderr, "%s\n", EngineStartFailure().c_str());
    std::exit(EngineStartFailureStatus());
  }
  std::exit(0);
}
