// The two arguments that ask about the program instead of running it: --help and --version.
// They are answered on standard output before anything else happens, and never reach the
// engine; every other argument is left to the rest of the program.
#pragma once

#include <optional>
#include <string>

// The text to print when the command line holds --help or --version (the first of the two
// wins), else nothing. Entry 0, the program's own path, is not looked at.
std::optional<std::string> InformationRequested(int argc, const char* const* argv);

std::string UsageText();
std::string VersionText();
