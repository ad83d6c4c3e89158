// How a cell's attribute appears on a terminal: its colours in the terminal's own terms, or,
// on a terminal without colours, the attributes that set the cell apart.
//
// Colours are the cell's own, with one exception: at 8 and 16 colours, where the terminal's
// palette shows them, the selection (bright white on grey) is written black on grey, which
// reads in xterm's palette and the Linux console's alike (at least 9:1).
//
// The monochrome rule. A cell's colours say what it is (the selection is on grey, the hover on
// cyan, title bars and the desktop's bars on grey, a window's frame and the text inside in
// bright colours on blue, a shadow dark grey on black), so one rule turns them into
// attributes:
//   - on grey, green, red, magenta or brown: reverse video (the selection, title bars, bars,
//     scroll bars);
//   - on cyan, or on black with a foreground that is neither black nor dark grey: underline
//     (the hover, a hovered window action, an input box being edited);
//   - a bright foreground (colours 9-15): bold (a window's frame against the desktop, a
//     widget's text against its window's frame); dark grey (8): dim (a disabled item, a
//     shadow);
//   - blue or black backgrounds otherwise, and foregrounds 0-7: nothing;
//   - blinking cells blink as they do in colour.
// An attribute the terminal lacks is replaced: reverse by underline, underline by reverse; when
// both are missing, bold marks those cells instead (and no longer bright foregrounds); a missing
// dim or bold is left out.
#pragma once

#include "platform_only.h"

#include <cstdint>

#include "term_caps.h"
#include "txt_sdl.h"

struct txt_term_style_t {
  int fg = -1;  // the toolkit's colour (0-15); -1: no colour sent
  int bg = -1;  // 0-7; -1: no colour sent
  bool bold = false;
  bool dim = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const txt_term_style_t&, const txt_term_style_t&) = default;
};

// The style of a cell attribute (bits 0-3 foreground, 4-6 background, 7 blink).
txt_term_style_t TXT_TermStyle(unsigned attr, const txt_term_caps_t& caps);

// The entry of the standard 256-colour palette (16-255: the 6 x 6 x 6 cube and the 24 greys;
// 0-15 are left out, as every terminal has its own) nearest to a colour.
constexpr int TXT_Nearest256(txt_rgb_t c) {
  constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  auto square = [](int v) { return v * v; };
  auto distance = [&](int r, int g, int b) {
    return square(r - c.r) + square(g - c.g) + square(b - c.b);
  };
  int best = 16;
  int best_distance = distance(0, 0, 0);
  for (int i = 0; i < 216; ++i) {
    const int d = distance(kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]);
    if (d < best_distance) {
      best = 16 + i;
      best_distance = d;
    }
  }
  for (int i = 0; i < 24; ++i) {
    const int grey = 8 + 10 * i;
    const int d = distance(grey, grey, grey);
    if (d < best_distance) {
      best = 232 + i;
      best_distance = d;
    }
  }
  return best;
}
