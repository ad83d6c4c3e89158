// Drawing cells at an integer scale k > 1: every pixel of a glyph becomes a k x k block of the
// 8-bit surface. The glyphs of the font are spread once, each glyph row to its k * w bytes
// (0xFF where the glyph is set), so that drawing one row of a cell is a few 64-bit logic
// operations and stores; each surface row drawn is then copied to the k - 1 below it.
#pragma once

#include <cstdint>
#include <vector>

#include "txt_sdl.h"

// The colours a cell is drawn in, after blinking.
struct txt_cell_colors_t {
  uint8_t fg;
  uint8_t bg;
};

class txt_scaled_glyphs_t {
 public:
  // Spreads the glyphs of `font` (8 x 16 or 4 x 8) for drawing at `scale` (2 to 4).
  void Build(const txt_font_t& font, int scale);

  // Draws n cells of one text row: glyph codes at cells[0], cells[2], ... (the screen buffer's
  // layout) in colors[0 .. n-1]; `out` is the top left pixel of the first cell.
  void DrawRow(const unsigned char* cells, const txt_cell_colors_t* colors, int n, uint8_t* out,
               int pitch) const;

 private:
  std::vector<uint64_t> masks_;  // per glyph, per glyph row, words_ words
  uint32_t glyph_w_ = 0;
  uint32_t glyph_h_ = 0;
  uint32_t scale_ = 0;
  uint32_t words_ = 0;
};
