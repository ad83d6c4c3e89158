// How the engine reads its command line from a response file, and what the stand-in engine
// reports; kept apart from its `main` so that the tests can check it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// White space outside double quotes separates arguments. An argument that begins with a double
// quote runs to the next double quote (both dropped), white space included; quotes elsewhere
// are part of the argument.
std::vector<std::string> SplitResponseFile(std::string_view text);

// The file names of the known IWADs and their bits in the mask that -findiwads reports.
struct StandinIwad {
  const char* filename;
  int mask;
};
inline constexpr StandinIwad kStandinIwads[] = {
    {"brask.wad", 8}, {"brask2.wad", 1}, {"krag.wad", 4}, {"ostrel.wad", 2}, {"brask1.wad", 16}, {"tumble.wad", 32},
};

// The status of the stand-in's own errors (a wrong invocation, a response file it cannot read):
// what the launcher takes for an engine that failed to start, above every IWAD mask, so that
// IWAD detection never mistakes an error for installed IWADs.
inline constexpr int kStandinErrorStatus = 128;

// The mask of the IWAD files present in `dir`.
int FindIwadMask(const std::string& dir);
