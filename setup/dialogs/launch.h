// Starting a game: what the main menu's launch, the game start dialogs and the join dialog do
// once their response file holds their own lines.
#pragma once

#include <memory>

#include "execute.h"

// Saves both configuration files, closes the screen, adds the program's own arguments to the
// response file, runs the engine, and ends the program: with status 0 once the engine has run,
// or, when the engine could not be started, with a line on standard error naming it and where
// it was looked for, and the status EngineStartFailureStatus gives.
// When a save fails, no game starts: the response file is removed, a window says which file
// could not be saved and why, and the program stays open with its dialogs as they were, so
// that the user can mend the cause and try again, or quit without saving.
void SaveAndLaunch(std::unique_ptr<execute_context_t> context);

// Shows why the last save failed, in a window over the dialogs (see message_window.h).
void ShowSaveFailures();
