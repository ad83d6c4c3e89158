// The window's glyph renderer: cells drawn into the 8-bit surface at the window's integer scale
// k (1 to 4), every pixel of a glyph a k x k block. The glyphs of the font are spread once, each
// glyph row to its k * w bytes (0xFF where the glyph is set), so that drawing one row of a cell
// is a few 64-bit logic operations and stores, bg ^ ((fg ^ bg) & mask); each surface row drawn
// is then copied to the k - 1 below it. Scale 1 is the same code with k = 1.
#pragma once

#include "platform_only.h"

#include <cstdint>
#include <vector>

#include "txt_sdl.h"

// The colours a cell is drawn in, after blinking.
struct txt_cell_colors_t {
  uint8_t fg;
  uint8_t bg;
};

class SdlGlyphRenderer {
 public:
  // Spreads the glyphs of `font` for drawing at `scale`. False, and nothing drawn later, for a
  // font size or scale it has no drawing for (it has one for the 8 x 16 and 4 x 8 fonts at
  // every scale from 1 to 4).
  bool Build(const txt_font_t& font, int scale);

  // Draws n cells of one text row: glyph codes at cells[0], cells[2], ... (the screen buffer's
  // layout) in colors[0 .. n-1]; `out` is the top left pixel of the first cell.
  void DrawRow(const unsigned char* cells, const txt_cell_colors_t* colors, int n, uint8_t* out,
               int pitch) const;

  using DrawFn = void (*)(const uint64_t* masks, const unsigned char* cells,
                          const txt_cell_colors_t* colors, int n, uint8_t* out, int pitch);

 private:
  std::vector<uint64_t> masks_;  // per glyph, per glyph row, the words of its spread pixels
  DrawFn draw_ = nullptr;
};
