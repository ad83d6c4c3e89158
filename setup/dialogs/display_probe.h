// What the display the window would open on answers to the display dialog, asked from a
// screen shown in the terminal. There the program's own SDL runs on its dummy driver, which
// knows no display; the display (an X server named by DISPLAY, say) is asked in a short-lived
// child process instead, through the video driver SDL would pick for the window, so the program
// itself never opens it.
#pragma once

#include <array>
#include <optional>

#include "display_modes.h"

struct display_answers_t {
  // The full-screen modes at each depth of pixel_depths, in that order.
  std::array<mode_list_t, 4> modes;
  // The display's current depth in bits per pixel; none when it reports no format.
  std::optional<int> current_bpp;
};

// What SDL's video, open in this process, answers for the full-screen modes at a depth in bits
// per pixel (SDL_ListModes).
mode_list_t AskSdlForFullscreenModes(int bpp);

// The answers of the display the window would use, or none when no display is reachable within
// a few seconds (or SDL would only draw text art, or nothing at all).
std::optional<display_answers_t> ProbeDisplay();

// The answers as the child sends them, and back: numbers in the machine's own byte order.
std::vector<int> EncodeDisplayAnswers(const display_answers_t& answers);
std::optional<display_answers_t> DecodeDisplayAnswers(const std::vector<int>& numbers);
