#include "sdl_scaled_glyphs.h"

#include <bit>
#include <cstring>

namespace {

// The stores below write pixel i of a row at the lowest address first.
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t kSpread = 0x0101010101010101ull;
typedef uint64_t WordPair __attribute__((vector_size(16)));

// Draws each pixel row of the text row once, into the first of its k rows of the surface, and
// copies that row to the other k - 1: the copies, most of the bytes, run at memcpy's speed.
template <uint32_t kCellBytes, uint32_t kGlyphRows, uint32_t kScale>
void DrawScaledRow(const uint64_t* masks, const unsigned char* cells,
                   const txt_cell_colors_t* colors, int n, uint8_t* out, int pitch) {
  constexpr uint32_t kWords = (kCellBytes + 7) / 8;
  uint64_t bg[TXT_SCREEN_W];
  uint64_t fg_xor_bg[TXT_SCREEN_W];
  const uint64_t* glyphs[TXT_SCREEN_W];
  for (int i = 0; i < n; ++i) {
    bg[i] = colors[i].bg * kSpread;
    fg_xor_bg[i] = (colors[i].fg ^ colors[i].bg) * kSpread;
    glyphs[i] = masks + static_cast<size_t>(cells[i * 2]) * kGlyphRows * kWords;
  }
  const size_t line_bytes = static_cast<size_t>(n) * kCellBytes;
  for (uint32_t r = 0; r < kGlyphRows; ++r) {
    uint8_t* p = out;
    int i = 0;
    if constexpr (kCellBytes == 8) {
      // Two cells of a word each make one 16-byte store.
      for (; i + 1 < n; i += 2, p += 16) {
        const WordPair pixels = {bg[i] ^ (fg_xor_bg[i] & glyphs[i][r]),
                                 bg[i + 1] ^ (fg_xor_bg[i + 1] & glyphs[i + 1][r])};
        std::memcpy(p, &pixels, 16);
      }
    }
    for (; i < n; ++i, p += kCellBytes) {
      const uint64_t* glyph = glyphs[i] + r * kWords;
      // Whole words where a cell is: a wider store could straddle two cache lines.
      for (uint32_t j = 0; j < kCellBytes / 8; ++j) {
        const uint64_t pixels = bg[i] ^ (fg_xor_bg[i] & glyph[j]);
        std::memcpy(p + j * 8, &pixels, 8);
      }
      if constexpr (kCellBytes % 8 != 0) {
        const auto pixels = static_cast<uint32_t>(bg[i] ^ (fg_xor_bg[i] & glyph[kWords - 1]));
        std::memcpy(p + kCellBytes - 4, &pixels, 4);
      }
    }
    const uint8_t* first = out;
    out += pitch;
    for (uint32_t s = 1; s < kScale; ++s, out += pitch) {
      std::memcpy(out, first, line_bytes);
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
