// Starting a game: what the main menu's launch, the game start dialogs and the join dialog do
// once their response file holds their own lines.
#pragma once

#include <memory>

#include "execute.h"

// Saves both configuration files, closes the screen, adds the program's own arguments to the
// response file, runs the engine, and ends the program: with status 0 once the engine has run,
// or, when the engine could not be started after all (it went between the check below and the
// start), with a line on standard error naming it and where it was looked for, and the status
// EngineStartFailureStatus gives.
// When a save fails, no game starts: the response file is removed, a window says which file
// could not be saved and why, and the program stays open with its dialogs as they were, so
// that the user can mend the cause and try again, or quit without saving.
// When the settings are saved but the engine cannot be started (EngineCanStart), no game
// starts either: the response file is removed, a window says which engine, where it was looked
// for and why, and the program stays open, for a player who started it from the desktop and
// never sees standard error.
void SaveAndLaunch(std::unique_ptr<execute_context_t> context);

// Shows why the last save failed, in a window over the dialogs (see message_window.h).
void ShowSaveFailures();

// Whether the engine can be started now (EngineCanStart). When not, a window over the dialogs
// says why (ShowEngineStartFailure).
bool EngineReady(const char* outcome);

// Shows why the engine could not be started (EngineStartFailure) in a window over the dialogs:
// the engine, the reason and where it was looked for, then `outcome` (what did not happen) and
// how to give the program an engine.
void ShowEngineStartFailure(const char* outcome);

// The outcomes each caller shows.
inline constexpr const char* kNoGameStarted = "No game was started; the settings are saved.";
inline constexpr const char* kNothingTested = "Nothing was tested.";
inline constexpr const char* kNoIwadsFound =
    "Without it the installed IWAD files cannot be found: the game offered is Brask 2.";
