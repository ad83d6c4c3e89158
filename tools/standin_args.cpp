/*
 * Splits response file text into arguments and sums up a folder's known files as a bit mask; the
 * two functions are independent and keep no state.
 */
#include "standin_args.h"

#include <sys/stat.h>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::vector<std::string> SplitResponseFile(std::string_view text) {
  std::vector<std::string> args;
  std::size_t pos = 0;
  while (true) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos >= text.size()) break;
    std::string arg;
    if (text[pos] == '"') {
      const std::size_t close = text.find('"', pos + 1);
      // An unclosed quote runs to the end of the text.
      const std::size_t stop = close == std::string_view::npos ? text.size() : close;
      arg = text.substr(pos + 1, stop - pos - 1);
      pos = close == std::string_view::npos ? text.size() : close + 1;
    } else {
      const std::size_t start = pos;
      while (pos < text.size() && !IsSpace(text[pos])) ++pos;
      arg = text.substr(start, pos - start);
    }
    // Empty arguments are kept: a bare pair of quotes adds one.
    args.push_back(std::move(arg));
  }
  return args;
}

int FindIwadMask(const std::string& dir) {
  int mask = 0;
  for (const StandinIwad& iwad : kStandinIwads) {
    struct stat st {};
    const std::string path = dir + "/" + iwad.filename;
    // Only regular files count; brask.wad and krag.wad together give 8 | 4 = 12.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mask |= iwad.mask;
  }
  return mask;
}
