// A window that tells the user of a failure while the screen is open (a save that failed, an
// engine that could not be started): standard error is not seen by a player who started the
// program from the desktop. It closes with Escape or Enter and leaves the dialogs below it as
// they were.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct txt_window_t;

// The widest line a message window holds: the screen less the window's frame and margins.
inline constexpr std::size_t kMessageWidth = 72;

// Opens the window on top of the desktop: the lines, each wrapped to kMessageWidth, then, after
// an empty line, the advice.
txt_window_t* ShowMessageWindow(const char* title, const std::vector<std::string>& lines,
                                std::string_view advice);

// Splits a line into pieces of at most `width` characters: after the last space or "/" that
// fits, else at the width. Spaces at a break are dropped; nothing else is lost.
std::vector<std::string> WrapLine(std::string_view line, std::size_t width);
