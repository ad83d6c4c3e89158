// quelix-config's command line: the sub-commands, their options and their exit statuses.
//
//   0  success
//   1  a refused key or value, a file that cannot be read, or a failed save; nothing is written
//   2  bad usage
#pragma once

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line `argv` (the program's own, entry 0 its name). Data goes to standard
// output, each message as one line to standard error.
int RunConfigCommand(int argc, char** argv);
