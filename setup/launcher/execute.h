// The launcher: runs the engine as a child process with its command line in a response file,
// one argument a line, and waits for it. The engine is given the single argument "@" and the
// response file's path.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct execute_context_t {
  std::string response_file;  // full path of the response file
  std::FILE* stream = nullptr;  // open for writing from creation until ExecuteBrask
};

// The engine's executable and what a child that failed to start it exits with.
inline constexpr const char* kEngineProgram = "quelix";
inline constexpr int kEngineStartFailed = 128;

// The path of `name` in the program's private temporary folder (see temp_folder.h).
std::string TempFile(const char* name);

// A new response file, created empty. A response file that cannot be created ends the program
// with "Error opening response file" and status -1.
std::unique_ptr<execute_context_t> NewExecuteContext();

// Writes one formatted line to the response file.
void AddCmdLineParameter(execute_context_t* context, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Writes every argument of the program's own command line, one a line; an argument with white
// space in it is written between double quotes.
void PassThroughArguments(execute_context_t* context);
int ArgumentNeedsEscape(const char* argument);

// Runs the engine with the response file, then deletes the file. Answers the engine's exit
// status, or -1 when it could not be started, exited with 128 or was ended by a signal.
int ExecuteBrask(std::unique_ptr<execute_context_t> context);

// What the program does around each run of the engine by ExecuteBrask: the setup program hands
// the terminal to the engine in its ordinary state and takes it back after, so that whatever
// the engine is asked (a Test run, which IWAD files are installed) it gets the terminal as a
// program started from a shell does. Nothing is done until the program says so.
// While the engine runs, `wait` is given a descriptor that becomes ready to read when the
// engine has ended, and returns then (the setup program keeps its window shown meanwhile); with
// none, or where the system gives no such descriptor, the launcher blocks in waitpid alone.
struct engine_run_hooks_t {
  void (*before)() = nullptr;
  void (*after)() = nullptr;
  void (*wait)(int engine_ended_fd) = nullptr;
};
void SetEngineRunHooks(engine_run_hooks_t hooks);

// Closes and removes a response file that is not to be used after all.
void DiscardExecuteContext(std::unique_ptr<execute_context_t> context);

// Why the last run did not start the engine, as one line for the user (the path tried, the
// reason and where the engine was looked for); empty when the engine started. An engine that
// started and then exited with 128 is not a failure to start here.
const std::string& EngineStartFailure();
// Looks for the engine as ExecuteCommand will start it (GetFullExePath, then the folders of PATH
// as execvp searches them for a bare name) without starting it: true when a file is there that
// can be run. When not, EngineStartFailure says why, in the words of a failed start.
bool EngineCanStart();
// What the program ends with when a game's engine could not be started: 127 when it was not
// found, 126 when it was found but could not be run, as a shell answers.
int EngineStartFailureStatus();

// The engine in the program's own folder when the program was started by a path, else the bare
// name for a PATH lookup.
std::string GetFullExePath(const char* program);
int ExecuteCommand(const char* program, const char* argument);

// The bit mask of installed IWADs, as the engine reports it; 0 when it cannot tell.
int FindInstalledIWADs();
