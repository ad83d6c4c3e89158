// The window's integer scale: every pixel of a glyph drawn as a k x k block, k from 1 to 4.
#pragma once

inline constexpr int TXT_MIN_SCALE = 1;
inline constexpr int TXT_MAX_SCALE = 4;

// The unscaled window that the automatic choice scales: 80 x 25 cells of 8 x 16 pixels. The
// small font keeps its half-sized window at every scale: it is chosen for small screens, or
// asked for by name.
inline constexpr int TXT_SCALE_BASE_W = 640;
inline constexpr int TXT_SCALE_BASE_H = 400;

struct txt_scale_choice_t {
  int scale;
  bool value_rejected;  // the TEXTSCREEN_SCALE value was set and is not 1 to 4
};

// The scale from the TEXTSCREEN_SCALE value (null or empty when unset) and the size of the
// desktop before the window opens (0 or less when unknown). A value of exactly "1" to "4"
// wins. Otherwise the largest k up to 4 for which the 640 x 400 window scaled by k fits within
// three quarters of the desktop's width and of its height; 1 when even k = 1 does not fit or
// the desktop's size is unknown. A rejected value is chosen for as if unset.
txt_scale_choice_t TXT_ChooseScale(const char* scale_env, int desktop_w, int desktop_h);
