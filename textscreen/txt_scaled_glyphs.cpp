/*
 * Font rows are expanded once into masks of one byte per output pixel, and text is then drawn by
 * combining those masks with two colours, eight pixels at a time. Build must run before DrawRow,
 * and again whenever the font or the scale changes. Both sides must agree on the layout: 256
 * glyphs in order, each glyph's rows in order, each row rounded up to whole 64-bit words.
 */
#include "txt_scaled_glyphs.h"

#include <bit>
#include <cstring>

namespace {

// The stores below write pixel i of a row at the lowest address first.
static_assert(std::endian::native == std::endian::little);

// Multiplying a one-byte colour by this repeats it in all eight bytes: 0x1E becomes
// 0x1E1E1E1E1E1E1E1E.
constexpr uint64_t kSpread = 0x0101010101010101ull;

template <uint32_t kCellBytes, uint32_t kGlyphRows, uint32_t kScale>
void DrawScaledRow(const uint64_t* masks, const unsigned char* cells,
                   const txt_cell_colors_t* colors, int n, uint8_t* out, int pitch) {
  constexpr uint32_t kWords = (kCellBytes + 7) / 8;
  for (int i = 0; i < n; ++i, out += kCellBytes) {
    const uint64_t bg = colors[i].bg * kSpread;
    const uint64_t fg_xor_bg = (colors[i].fg ^ colors[i].bg) * kSpread;
    const uint64_t* glyph = masks + static_cast<size_t>(cells[i * 2]) * kGlyphRows * kWords;
    uint8_t* row = out;
    for (uint32_t r = 0; r < kGlyphRows; ++r, glyph += kWords) {
      uint64_t pixels[kWords];
      for (uint32_t j = 0; j < kWords; ++j) {
        // A mask byte of 0xFF turns bg into fg, since bg ^ fg ^ bg is fg; 0x00 leaves bg.
        pixels[j] = bg ^ (fg_xor_bg & glyph[j]);
      }
      for (uint32_t s = 0; s < kScale; ++s, row += pitch) {
        // Copies the cell's exact width: a 12-byte cell is computed as two words, but writing all
        // 16 bytes would run past its right edge.
        std::memcpy(row, pixels, kCellBytes);
      }
    }
  }
}

}  // namespace

void txt_scaled_glyphs_t::Build(const txt_font_t& font, int scale) {
  glyph_w_ = font.w;
  glyph_h_ = font.h;
  scale_ = static_cast<uint32_t>(scale);
  const uint32_t row_bytes = glyph_w_ * scale_;
  words_ = (row_bytes + 7) / 8;
  masks_.assign(static_cast<size_t>(256) * glyph_h_ * words_, 0);
  for (uint32_t i = 0; i < 256 * glyph_h_; ++i) {
    const uint8_t bits = font.data[i];
    unsigned char spread[32] = {};  // at most 8 pixels x 4
    for (uint32_t x = 0; x < row_bytes; ++x) {
      // At scale 3, x 0 to 2 test bit 0x80 and x 3 to 5 test 0x40, so the leftmost pixel is the
      // highest bit.
      if (bits & (0x80 >> (x / scale_))) {
        spread[x] = 0xFF;
      }
    }
    std::memcpy(&masks_[static_cast<size_t>(i) * words_], spread, words_ * 8);
  }
}

void txt_scaled_glyphs_t::DrawRow(const unsigned char* cells, const txt_cell_colors_t* colors,
                                  int n, uint8_t* out, int pitch) const {
  const uint64_t* m = masks_.data();
  // Width 8 at scale 2 gives 802. The height is not in the key: width 8 implies 16 rows and width
  // 4 implies 8. Any other pair draws nothing.
  const uint32_t key = glyph_w_ * 100 + scale_;
  switch (key) {
    case 802: return DrawScaledRow<16, 16, 2>(m, cells, colors, n, out, pitch);
    case 803: return DrawScaledRow<24, 16, 3>(m, cells, colors, n, out, pitch);
    case 804: return DrawScaledRow<32, 16, 4>(m, cells, colors, n, out, pitch);
    case 402: return DrawScaledRow<8, 8, 2>(m, cells, colors, n, out, pitch);
    case 403: return DrawScaledRow<12, 8, 3>(m, cells, colors, n, out, pitch);
    case 404: return DrawScaledRow<16, 8, 4>(m, cells, colors, n, out, pitch);
    default: return;
  }
}
