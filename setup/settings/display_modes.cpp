/*
 * Answers the display dialog's questions from plain tables and lists, without calling the video
 * system itself. Depths flow from IdentifyPixelDepths into SetSelectedBPP, which settles on one of
 * them. Full-screen modes are put in ascending order, filtered by ShownModes into indices, and
 * searched by FindBestMode or FindExactMode. Those indices refer to the full mode list, so the
 * list and its indices must be passed on together.
 */
#include "display_modes.h"

#include <algorithm>
#include <cstdlib>

const pixel_depth_t pixel_depths[4] = {
    {"8-bit", 8},
    {"16-bit", 16},
    {"24-bit", 24},
    {"32-bit", 32},
};

const screen_mode_t screen_modes_scaled[10] = {
    {256, 200}, {320, 240},  {512, 400},  {640, 480},   {800, 600},
    {960, 720}, {1024, 800}, {1280, 960}, {1280, 1000}, {1600, 1200},
};

const screen_mode_t screen_modes_unscaled[5] = {
    {320, 200}, {640, 400}, {960, 600}, {1280, 800}, {1600, 1000},
};

std::vector<const pixel_depth_t*> IdentifyPixelDepths(const ModeListQuery& list_modes) {
  std::vector<const pixel_depth_t*> supported;
  for (const pixel_depth_t& depth : pixel_depths) {
    if (list_modes(depth.bpp).kind != mode_list_kind_t::none) {
      supported.push_back(&depth);
    }
  }
  // SetSelectedBPP takes the front of this list as its last resort, so the list must not be empty.
  if (supported.empty()) {
    supported.push_back(&pixel_depths[0]);
  }
  return supported;
}

int TrySetSelectedBPP(int screen_bpp, std::span<const pixel_depth_t* const> supported,
                      int* selected_bpp) {
  for (const pixel_depth_t& depth : pixel_depths) {
    if (depth.bpp != screen_bpp) {
      continue;
    }
    // Compares addresses, not depths: `supported` must hold pointers into pixel_depths itself, not
    // to copies. With 8 and 32 bits supported, 32 gives index 1 and 16 gives -1.
    const auto found = std::find(supported.begin(), supported.end(), &depth);
    if (found == supported.end()) {
      *selected_bpp = -1;
      return 0;
    }
    *selected_bpp = static_cast<int>(found - supported.begin());
    return 1;
  }
  return 0;
}

void SetSelectedBPP(int* screen_bpp, int* selected_bpp,
                    std::span<const pixel_depth_t* const> supported, const int* display_bpp) {
  if (TrySetSelectedBPP(*screen_bpp, supported, selected_bpp)) {
    return;
  }
  // The configured depth is overwritten even if the display's depth is not offered either; the
  // first offered depth then replaces both.
  if (display_bpp != nullptr) {
    *screen_bpp = *display_bpp;
    if (TrySetSelectedBPP(*screen_bpp, supported, selected_bpp)) {
      return;
    }
  }
  *selected_bpp = 0;
  *screen_bpp = supported.front()->bpp;
}

std::vector<screen_mode_t> BuildFullscreenModesList(const mode_list_t& answer) {
  if (answer.kind != mode_list_kind_t::list) {
    return {};
  }
  return std::vector<screen_mode_t>(answer.modes.rbegin(), answer.modes.rend());
}

int GoodFullscreenMode(screen_mode_t mode, int aspect_ratio_correct) {
  for (const low_fullscreen_mode_t& low : kLowFullscreenModes) {
    // A listed mode is decided here and never reaches the size test: 640x400 passes although 400
    // is below 480, and 320x240 fails once the aspect ratio is corrected.
    if (mode.w == low.mode.w && mode.h == low.mode.h) return low.with_aspect_correction || !aspect_ratio_correct;
  }
  // Both sides must be large enough, so 800x400 is refused.
  return (mode.w >= kLeastLargeFullscreenMode.w && mode.h >= kLeastLargeFullscreenMode.h) ? 1 : 0;
}

std::string FullscreenRuleText(int aspect_ratio_correct) {
  std::string text;
  for (const low_fullscreen_mode_t& low : kLowFullscreenModes) {
    // With aspect correction 320x240 drops out, leaving "320x200, 640x400, or at least 640x480".
    if (low.with_aspect_correction || !aspect_ratio_correct) text += ModeLabel(low.mode) + ", ";
  }
  return text + "or at least " + ModeLabel(kLeastLargeFullscreenMode);
}

std::vector<int> ShownModes(std::span<const screen_mode_t> modes, int fullscreen,
                            int aspect_ratio_correct) {
  std::vector<int> shown;
  for (std::size_t i = 0; i < modes.size(); ++i) {
    if (!fullscreen || GoodFullscreenMode(modes[i], aspect_ratio_correct)) {
      shown.push_back(static_cast<int>(i));
    }
  }
  return shown;
}

int FindBestMode(std::span<const screen_mode_t> modes, std::span<const int> shown, int width,
                 int height) {
  // The remembered size comes from the configuration file and may be any 32-bit value, while
  // mode sizes fit in 16 bits (the video system's are unsigned 16-bit), so each difference is
  // at most 2^31 + 2^16 in magnitude and the sum of the two squares fits in 64 unsigned bits.
  int best = -1;
  uint64_t best_distance = 0;
  for (int i : shown) {
    const screen_mode_t& mode = modes[static_cast<std::size_t>(i)];
    const uint64_t dw = static_cast<uint64_t>(std::llabs(int64_t{width} - mode.w));
    const uint64_t dh = static_cast<uint64_t>(std::llabs(int64_t{height} - mode.h));
    const uint64_t distance = dw * dw + dh * dh;
    // The strict comparison keeps the earlier of two equally near modes. For 700x500, 640x480
    // scores 3600 + 400 = 4000 and beats 800x600 at 20000.
    if (best < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

int FindExactMode(std::span<const screen_mode_t> modes, std::span<const int> shown, int width,
                  int height) {
  for (int i : shown) {
    const screen_mode_t& mode = modes[static_cast<std::size_t>(i)];
    if (mode.w == width && mode.h == height) return i;
  }
  return -1;
}

std::string ModeLabel(screen_mode_t mode) {
  return std::to_string(mode.w) + "x" + std::to_string(mode.h);
}

int ModesTableColumns(int num_modes) {
  if (num_modes <= 24) return 3;
  if (num_modes <= 40) return 4;
  return 5;
}

int DisplayWindowTopRow(int num_modes, int columns, bool depth_section_shown) {
  // Rounds up so that a partly filled row counts, and needs at least one column. 25 modes in 4
  // columns take 7 rows; the depth section makes 9, and the window starts on row 8 - 5 = 3.
  int rows = std::max((num_modes + columns - 1) / columns, 4);
  if (depth_section_shown) rows += 2;
  return rows <= 13 ? 8 - (rows + 1) / 2 : 1;
}
