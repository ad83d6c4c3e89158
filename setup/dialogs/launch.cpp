/*
 * Turns a finished response file into a running engine, or into a message window when a step
 * fails. SaveAndLaunch saves first, checks the engine second and closes the screen only once both
 * have succeeded, because the windows for either failure are drawn on it. What fails after that
 * goes to standard error.
 */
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

namespace {

// How the program is given an engine, from where it looked for it.
std::string WhereToPutTheEngine() {
  // A slash in the path means a single folder was searched, and its name is cut out with the slash
  // kept: in /opt/q/prog the last slash is at 6, so substr(0, 7) gives /opt/q/. Without a slash
  // the advice speaks of the folders of PATH.
  const std::string path = GetFullExePath(kEngineProgram);
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    return "Put the engine, a program named " + std::string(kEngineProgram) + ", in " + path.substr(0, slash + 1) +
           " beside the setup program, or start the setup program by its name alone, to have the engine "
           "looked for in the folders of PATH.";
  }
  return "Install the engine, a program named " + std::string(kEngineProgram) +
         ", in one of those folders, or start the setup program by a path (./quelix-setup) from a folder "
         "that holds both.";
}

}  // namespace

void ShowEngineStartFailure(const char* outcome) {
  ShowMessageWindow("The engine cannot be started", {EngineStartFailure()},
                    std::string(outcome) + " " + WhereToPutTheEngine());
}

bool EngineReady(const char* outcome) {
  if (EngineCanStart()) return true;
  ShowEngineStartFailure(outcome);
  return false;
}

void SaveAndLaunch(std::unique_ptr<execute_context_t> context) {
  M_TakeSaveFailures();  // only this save's failures are shown
  if (!M_SaveDefaults()) {
    DiscardExecuteContext(std::move(context));
    ShowSaveFailures();
    return;
  }
  if (!EngineReady(kNoGameStarted)) {
    DiscardExecuteContext(std::move(context));
    return;
  }
  TXT_Shutdown();
  // Has to come before the next call, which takes the context over.
  PassThroughArguments(context.get());
  ExecuteBrask(std::move(context));
  if (!EngineStartFailure().empty()) {
    std::fprintf(stderr, "%s\n", EngineStartFailure().c_str());
    std::exit(EngineStartFailureStatus());
  }
  std::exit(0);
}
