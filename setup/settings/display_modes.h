// The decisions of the display dialog, kept apart from the video system so that they can be
// checked against any list of modes: which colour depths are offered, which depth is chosen,
// which full-screen modes the game can use, which offered mode is nearest to the user's last
// choice, and how the dialog's window is shaped around its modes table.
//
// Everything here works on plain data. The dialog gathers that data from SDL (display.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct screen_mode_t {
  int32_t w;
  int32_t h;
};

struct pixel_depth_t {
  const char* description;
  int32_t bpp;
};

// The depths the game can draw in, in the order the dialog offers them.
extern const pixel_depth_t pixel_depths[4];

// The window sizes offered when the game runs in a window, with and without aspect correction.
extern const screen_mode_t screen_modes_scaled[10];
extern const screen_mode_t screen_modes_unscaled[5];

// What the video system answers when asked for its full-screen modes at one depth.
enum class mode_list_kind_t {
  none,  // no mode at all: the depth is not available
  any,   // any size is possible; there is no list to offer
  list,  // the modes below, which may be empty
};

struct mode_list_t {
  mode_list_kind_t kind = mode_list_kind_t::none;
  std::vector<screen_mode_t> modes;  // largest first, as the video system lists them
};

// Asks the video system for its full-screen modes at a depth in bits per pixel.
using ModeListQuery = std::function<mode_list_t(int bpp)>;

// The entries of pixel_depths the video system has full-screen modes for, in table order; a
// depth counts as available unless the answer is "no mode at all". Never empty: with no depth
// available the list is the 8-bit entry alone.
std::vector<const pixel_depth_t*> IdentifyPixelDepths(const ModeListQuery& list_modes);

// Points `selected_bpp` at the entry of `supported` for `screen_bpp` and answers 1. A depth of
// the table that is not supported sets `selected_bpp` to -1 and answers 0; a depth outside the
// table leaves `selected_bpp` alone and answers 0.
int TrySetSelectedBPP(int screen_bpp, std::span<const pixel_depth_t* const> supported,
                      int* selected_bpp);

// Chooses the depth when the dialog opens: the configured one if it is offered, else the
// display's current depth (when the video system reports one; it then replaces the configured
// one), else the first offered depth.
void SetSelectedBPP(int* screen_bpp, int* selected_bpp,
                    std::span<const pixel_depth_t* const> supported, const int* display_bpp);

// The full-screen modes to offer, smallest first. "No mode", "any mode" and an empty list all
// give an empty list.
std::vector<screen_mode_t> BuildFullscreenModesList(const mode_list_t& answer);

// The full-screen modes the game can use: its own low resolutions (320x240 only when it is not
// stretched to 4:3), and anything of at least kLeastLargeFullscreenMode.
struct low_fullscreen_mode_t {
  screen_mode_t mode;
  bool with_aspect_correction;  // usable when the aspect ratio is corrected, too
};
inline constexpr low_fullscreen_mode_t kLowFullscreenModes[] = {
    {{320, 200}, true},
    {{640, 400}, true},
    {{320, 240}, false},
};
inline constexpr screen_mode_t kLeastLargeFullscreenMode = {640, 480};

// Whether the game can use a full-screen mode, by the rule above.
int GoodFullscreenMode(screen_mode_t mode, int aspect_ratio_correct);

// The same rule in words: "320x200, 640x400, 320x240, or at least 640x480".
std::string FullscreenRuleText(int aspect_ratio_correct);

// The indices of `modes` that get a button: all of them in a window, the usable ones in full
// screen.
std::vector<int> ShownModes(std::span<const screen_mode_t> modes, int fullscreen,
                            int aspect_ratio_correct);

// The index of the shown mode nearest to width x height (squared distance), the earliest of
// equally near ones; -1 when no mode is shown.
int FindBestMode(std::span<const screen_mode_t> modes, std::span<const int> shown, int width,
                 int height);

// The index of the shown mode of exactly width x height; -1 when none is.
int FindExactMode(std::span<const screen_mode_t> modes, std::span<const int> shown, int width,
                  int height);

// The mode's label, "<w>x<h>".
std::string ModeLabel(screen_mode_t mode);

// Columns of the modes table for a list of n full-screen modes: 3, 4 from 25 modes, 5 above 40.
int ModesTableColumns(int num_modes);

// The top row of the display dialog: it grows downwards from a fixed line with the rows of its
// modes table (at least four) and the two rows of the depth section, and starts on row 1 once
// it is too tall to fit.
int DisplayWindowTopRow(int num_modes, int columns, bool depth_section_shown);
