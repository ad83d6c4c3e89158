// The frame writer of the terminal back end: turns the 80 x 25 cell buffer into the bytes
// that bring a terminal from what it shows to what the buffer holds. It keeps a copy of the
// cells it wrote last, writes only the runs of cells that changed, moves the cursor only where
// a run does not follow on from the last one, and emits a colour change only where the colour
// changes. The caller sends each frame with one write().
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "txt_sdl.h"
#include "term_caps.h"

class TermFrameWriter {
 public:
  explicit TermFrameWriter(const txt_term_caps_t& caps) : caps_(caps) {}

  // The bytes for the cells (TXT_SCREEN_BYTES of them), drawn at the top left of the terminal.
  // glyphs_shown is the blink phase, used when the program draws the blink itself. After a
  // repaint was asked for, every cell is written, on a cleared screen.
  std::string Frame(const unsigned char* cells, bool glyphs_shown);

  // The next frame writes everything: the terminal's contents are no longer known (at start,
  // after a resize, after another program used the terminal).
  void RequestRepaint() { repaint_ = true; }

 private:
  struct Pen {
    int fg = -1;  // -1: unknown
    int bg = -1;
    bool blink = false;
    bool bold = false;
  };

  void MoveTo(std::string& out, int x, int y);
  void SetColors(std::string& out, unsigned attr);
  void PutGlyph(std::string& out, uint8_t ch);

  txt_term_caps_t caps_;
  std::array<uint16_t, TXT_SCREEN_W * TXT_SCREEN_H> shown_{};
  bool repaint_ = true;
  Pen pen_;
  int cursor_x_ = -1;  // -1: unknown
  int cursor_y_ = -1;
  bool line_set_ = false;  // the VT100 line-drawing set is selected
};

// SGR colour number (0-7) of a toolkit colour (0-7): the PC keeps red in bit 2 and blue in
// bit 0, ANSI the other way round.
constexpr int TXT_AnsiColor(int pc_color) {
  return ((pc_color & 1) << 2) | (pc_color & 2) | ((pc_color & 4) >> 2);
}
