/*
 * Holds the display dialog's settings, started from the settings table, and ties them to the mode
 * tables: the aspect setting picks the window sizes, and the nearest shown mode overwrites the
 * configured size.
 */
#include "display_settings.h"

#include "settings_table.h"

int autoadjust_video_settings = BuiltinInt("autoadjust_video_settings");
int fullscreen = BuiltinInt("fullscreen");
int aspect_ratio_correct = BuiltinInt("aspect_ratio_correct");
int startup_delay = BuiltinInt("startup_delay");
int screen_width = BuiltinInt("screen_width");
int screen_height = BuiltinInt("screen_height");
int screen_bpp = BuiltinInt("screen_bpp");
int show_enbrask = BuiltinInt("show_enbrask");

std::span<const screen_mode_t> WindowSizes() {
  if (aspect_ratio_correct) return screen_modes_scaled;
  return screen_modes_unscaled;
}

int SelectNearestMode(std::span<const screen_mode_t> modes, std::span<const int> shown, screen_mode_t wanted) {
  const int best = FindBestMode(modes, shown, wanted.w, wanted.h);
  // -1 must be caught before the cast, which would turn it into a huge index.
  if (best >= 0) {
    screen_width = modes[static_cast<std::size_t>(best)].w;
    screen_height = modes[static_cast<std::size_t>(best)].h;
  }
  return best;
}
