// The settings the display dialog edits: full screen or a window, its size, the colour depth and
// the display options. What the dialog offers for them is decided in display_modes.h.
#pragma once

#include "display_modes.h"

extern int autoadjust_video_settings;
extern int fullscreen;
extern int aspect_ratio_correct;
extern int startup_delay;
extern int screen_width;
extern int screen_height;
extern int screen_bpp;
extern int show_enbrask;

// The heading of the dialog's list of sizes, in full screen and in a window.
inline constexpr const char* kScreenModeHeading = "Screen mode";
inline constexpr const char* kWindowSizeHeading = "Window size";

// The window sizes the display dialog offers with the aspect correction configured now.
std::span<const screen_mode_t> WindowSizes();

// What the display dialog does when its list of sizes changes: the shown mode nearest to
// `wanted` becomes the configured size. Answers its index in `modes`, or -1 when no mode is
// shown (the size then stays).
int SelectNearestMode(std::span<const screen_mode_t> modes, std::span<const int> shown, screen_mode_t wanted);
