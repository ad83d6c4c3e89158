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

// How a probe ended.
enum class probe_end_t {
  answered,          // the display answered
  no_display,        // none could be opened (or SDL would only draw text art, or nothing)
  no_answer_in_time, // the display did not answer within a few seconds: no display either
  quit_requested,    // the user asked to quit meanwhile (SIGTERM): the probe gave up at once
};

// The answers of the display the window would use, or none (with why in `how`, when given). The
// child process that asks the display ends with the program, however the program ends, and
// never outlives the probe: a probe that gives up kills it.
std::optional<display_answers_t> ProbeDisplay(probe_end_t* how = nullptr);

// The answers as the child sends them, and back: numbers in the machine's own byte order.
std::vector<int> EncodeDisplayAnswers(const display_answers_t& answers);
std::optional<display_answers_t> DecodeDisplayAnswers(const std::vector<int>& numbers);
