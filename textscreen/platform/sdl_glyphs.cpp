#include "sdl_glyphs.h"

#include <bit>
#include <cstring>

namespace {

// The stores below write pixel i of a row at the lowest address first.
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t kSpread = 0x0101010101010101ull;
typedef uint64_t WordPair __attribute__((vector_size(16)));

// Draws each glyph row of a cell into the first of its k rows of the surface, cell by cell with
// the cell's colours held in registers, then copies each of those rows to the k - 1 below it:
// the copies, most of the bytes at larger scales, run at memcpy's speed. kCellBytes is the
// width of a cell in pixels (w * k), kGlyphRows the font's height. Two cells narrower than a
// word are drawn with one 8-byte store, two cells of one word with one 16-byte store.
template <uint32_t kCellBytes, uint32_t kGlyphRows, uint32_t kScale>
void DrawRowAtScale(const uint64_t* masks, const unsigned char* cells,
                    const txt_cell_colors_t* colors, int n, uint8_t* out, int pitch) {
  constexpr uint32_t kWords = (kCellBytes + 7) / 8;
  constexpr size_t kGlyphWords = static_cast<size_t>(kGlyphRows) * kWords;
  // From one glyph row to the next in the surface.
  const ptrdiff_t row_step = static_cast<ptrdiff_t>(pitch) * kScale;
  auto glyph = [&](int i) { return masks + cells[i * 2] * kGlyphWords; };
  auto spread = [&](int i, bool fg_xor_bg) {
    const unsigned c = fg_xor_bg ? colors[i].fg ^ colors[i].bg : colors[i].bg;
    return c * kSpread;
  };
  uint8_t* p = out;
  int i = 0;
  if constexpr (kCellBytes == 4) {
    for (; i + 1 < n; i += 2, p += 8) {
      const uint64_t bg = (spread(i, false) & 0xFFFFFFFFu) | spread(i + 1, false) << 32;
      const uint64_t fx = (spread(i, true) & 0xFFFFFFFFu) | spread(i + 1, true) << 32;
      const uint64_t* left = glyph(i);
      const uint64_t* right = glyph(i + 1);
      uint8_t* row = p;
      for (uint32_t r = 0; r < kGlyphRows; ++r, row += row_step) {
        const uint64_t pixels = bg ^ (fx & (left[r] | right[r] << 32));
        std::memcpy(row, &pixels, 8);
      }
    }
  } else if constexpr (kCellBytes == 8) {
    for (; i + 1 < n; i += 2, p += 16) {
      const WordPair bg = {spread(i, false), spread(i + 1, false)};
      const WordPair fx = {spread(i, true), spread(i + 1, true)};
      const uint64_t* left = glyph(i);
      const uint64_t* right = glyph(i + 1);
      uint8_t* row = p;
      for (uint32_t r = 0; r < kGlyphRows; ++r, row += row_step) {
        const WordPair mask = {left[r], right[r]};
        const WordPair pixels = bg ^ (fx & mask);
        std::memcpy(row, &pixels, 16);
      }
    }
  }
  for (; i < n; ++i, p += kCellBytes) {
    const uint64_t bg = spread(i, false);
    const uint64_t fx = spread(i, true);
    const uint64_t* g = glyph(i);
    uint8_t* row = p;
    for (uint32_t r = 0; r < kGlyphRows; ++r, row += row_step, g += kWords) {
      // Whole words where a cell is: a wider store could straddle two cache lines.
      for (uint32_t j = 0; j < kCellBytes / 8; ++j) {
        const uint64_t pixels = bg ^ (fx & g[j]);
        std::memcpy(row + j * 8, &pixels, 8);
      }
      if constexpr (kCellBytes % 8 != 0) {
        const auto pixels = static_cast<uint32_t>(bg ^ (fx & g[kWords - 1]));
        std::memcpy(row + kCellBytes - 4, &pixels, 4);
      }
    }
  }
  if constexpr (kScale > 1) {
    const size_t line_bytes = static_cast<size_t>(n) * kCellBytes;
    uint8_t* line = out;
    for (uint32_t r = 0; r < kGlyphRows; ++r, line += row_step) {
      for (uint32_t s = 1; s < kScale; ++s) {
        std::memcpy(line + static_cast<ptrdiff_t>(s) * pitch, line, line_bytes);
      }
    }
  }
}

struct Drawing {
  uint32_t glyph_w;
  uint32_t glyph_h;
  int scale;
  SdlGlyphRenderer::DrawFn draw;
};

constexpr Drawing kDrawings[] = {
    {8, 16, 1, DrawRowAtScale<8, 16, 1>},  {8, 16, 2, DrawRowAtScale<16, 16, 2>},
    {8, 16, 3, DrawRowAtScale<24, 16, 3>}, {8, 16, 4, DrawRowAtScale<32, 16, 4>},
    {4, 8, 1, DrawRowAtScale<4, 8, 1>},    {4, 8, 2, DrawRowAtScale<8, 8, 2>},
    {4, 8, 3, DrawRowAtScale<12, 8, 3>},   {4, 8, 4, DrawRowAtScale<16, 8, 4>},
};

}  // namespace

bool SdlGlyphRenderer::Build(const txt_font_t& font, int scale) {
  draw_ = nullptr;
  masks_.clear();
  const Drawing* found = nullptr;
  for (const Drawing& d : kDrawings) {
    if (d.glyph_w == font.w && d.glyph_h == font.h && d.scale == scale) {
      found = &d;
    }
  }
  if (found == nullptr) {
    return false;
  }
  const auto k = static_cast<uint32_t>(scale);
  const uint32_t row_bytes = font.w * k;
  const uint32_t words = (row_bytes + 7) / 8;
  masks_.assign(static_cast<size_t>(256) * font.h * words, 0);
  for (uint32_t i = 0; i < 256 * font.h; ++i) {
    const uint8_t bits = font.data[i];
    unsigned char spread[32] = {};  // at most 8 pixels x 4
    for (uint32_t x = 0; x < row_bytes; ++x) {
      if (bits & (0x80 >> (x / k))) {
        spread[x] = 0xFF;
      }
    }
    std::memcpy(&masks_[static_cast<size_t>(i) * words], spread, words * 8);
  }
  draw_ = found->draw;
  return true;
}

void SdlGlyphRenderer::DrawRow(const unsigned char* cells, const txt_cell_colors_t* colors,
                               int n, uint8_t* out, int pitch) const {
  draw_(masks_.data(), cells, colors, n, out, pitch);
}
