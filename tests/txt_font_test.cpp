// The two built-in fonts hold the real code page 437 glyphs, and box-drawing glyphs join their
// neighbours in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <utility>
#include <vector>

#include "txt_sdl.h"

namespace {

struct Glyph {
  const txt_font_t* font;
  int code;

  uint8_t Row(uint32_t r) const { return font->data[code * font->h + r]; }
  bool Pixel(uint32_t i, uint32_t r) const { return (Row(r) & (0x80 >> i)) != 0; }
  int Count() const {
    int n = 0;
    for (uint32_t r = 0; r < font->h; ++r) {
      n += std::popcount(Row(r));
    }
    return n;
  }
  std::vector<uint8_t> Rows() const {
    return std::vector<uint8_t>(font->data + code * font->h, font->data + (code + 1) * font->h);
  }
  // The top and bottom edge rows, the left and right edge columns.
  std::vector<bool> Top() const { return EdgeRow(0); }
  std::vector<bool> Bottom() const { return EdgeRow(font->h - 1); }
  std::vector<bool> Left() const { return EdgeColumn(0); }
  std::vector<bool> Right() const { return EdgeColumn(font->w - 1); }
  std::vector<bool> EdgeRow(uint32_t r) const {
    std::vector<bool> v;
    for (uint32_t i = 0; i < font->w; ++i) v.push_back(Pixel(i, r));
    return v;
  }
  std::vector<bool> EdgeColumn(uint32_t i) const {
    std::vector<bool> v;
    for (uint32_t r = 0; r < font->h; ++r) v.push_back(Pixel(i, r));
    return v;
  }
};

const std::vector<std::pair<const char*, const txt_font_t*>> kFonts = {
    {"8 x 16", &main_font}, {"4 x 8", &small_font}};

bool Empty(const std::vector<bool>& v) {
  return std::none_of(v.begin(), v.end(), [](bool b) { return b; });
}

TEST(Fonts, HaveTheirSizes) {
  EXPECT_EQ(main_font.w, 8u);
  EXPECT_EQ(main_font.h, 16u);
  EXPECT_EQ(main_font.data, main_font_data);
  EXPECT_EQ(small_font.w, 4u);
  EXPECT_EQ(small_font.h, 8u);
  EXPECT_EQ(small_font.data, small_font_data);
  for (uint8_t b : small_font_data) {
    ASSERT_EQ(b & 0x0F, 0) << "a 4-pixel glyph uses the low bits";
  }
}

TEST(Fonts, BlanksAndTheFullBlock) {
  for (const auto& [name, font] : kFonts) {
    SCOPED_TRACE(name);
    for (int code : {0x00, 0x20, 0xFF}) {
      EXPECT_EQ((Glyph{font, code}.Count()), 0) << code;
    }
    EXPECT_EQ((Glyph{font, 219}.Count()), static_cast<int>(font->w * font->h));
    // The half blocks split the cell between them without a gap or an overlap.
    for (uint32_t r = 0; r < font->h; ++r) {
      SCOPED_TRACE(r);
      const uint8_t full = Glyph{font, 219}.Row(r);
      EXPECT_EQ((Glyph{font, 220}.Row(r) ^ Glyph{font, 223}.Row(r)), full);
      EXPECT_EQ((Glyph{font, 221}.Row(r) ^ Glyph{font, 222}.Row(r)), full);
    }
  }
}

TEST(Fonts, EveryPrintableGlyphIsDrawnAndDistinct) {
  // Pairs the 4 x 8 cell cannot tell apart: a double vertical line on its first column leaves
  // no room for a stub on the left, and the source font draws 0 like Theta.
  const std::set<std::pair<int, int>> kSmallAlike = {
      {0xD0, 0xD3}, {0xD2, 0xD6}, {0xC7, 0xD7}, {0x30, 0xE9}, {0x04, 0xF9}};
  for (const auto& [name, font] : kFonts) {
    SCOPED_TRACE(name);
    for (int a = 1; a < 255; ++a) {
      if (a == 0x20) continue;
      ASSERT_GT((Glyph{font, a}.Count()), 0) << "glyph " << a << " is blank";
      for (int b = a + 1; b < 255; ++b) {
        if (b == 0x20 || (font == &small_font && kSmallAlike.count({a, b}))) continue;
        EXPECT_NE((Glyph{font, a}.Rows()), (Glyph{font, b}.Rows())) << a << " and " << b;
      }
    }
  }
}

TEST(Fonts, ShadesGrowDarker) {
  for (const auto& [name, font] : kFonts) {
    SCOPED_TRACE(name);
    const int cell = static_cast<int>(font->w * font->h);
    const int light = Glyph{font, 176}.Count();
    const int medium = Glyph{font, 177}.Count();
    const int dark = Glyph{font, 178}.Count();
    EXPECT_LT(0, light);
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, dark);
    EXPECT_LT(dark, cell);
    EXPECT_NEAR(medium, cell / 2, cell / 8);
  }
}

TEST(Fonts, ArrowsPointTheirWays) {
  for (const auto& [name, font] : kFonts) {
    SCOPED_TRACE(name);
    // <- and -> are mirror images, up to a shift.
    auto columns = [&](int code, bool mirrored) {
      std::vector<std::vector<bool>> cols;
      for (uint32_t i = 0; i < font->w; ++i) {
        auto col = Glyph{font, code}.EdgeColumn(mirrored ? font->w - 1 - i : i);
        if (!Empty(col)) cols.push_back(col);
      }
      return cols;
    };
    EXPECT_EQ(columns(27, true), columns(26, false));
    auto rows = [&](int code, bool flipped) {
      std::vector<uint8_t> v;
      for (uint32_t r = 0; r < font->h; ++r) {
        const uint8_t row = Glyph{font, code}.Row(flipped ? font->h - 1 - r : r);
        if (row != 0) v.push_back(row);
      }
      return v;
    };
    EXPECT_EQ(rows(24, true), rows(25, false));
    // The up arrow is widest near its top: its point is above its shaft.
    const std::vector<uint8_t> up = rows(24, false);
    ASSERT_GE(up.size(), 3u);
    EXPECT_GT(std::popcount(up[1]), std::popcount(up.back()));
    // The right arrow's point is right of its shaft.
    const auto right = columns(26, false);
    EXPECT_GT(std::count(right[right.size() - 2].begin(), right[right.size() - 2].end(), true),
              std::count(right[0].begin(), right[0].end(), true));
  }
}

TEST(Fonts, BulletAndInverseBullet) {
  for (const auto& [name, font] : kFonts) {
    SCOPED_TRACE(name);
    const Glyph bullet{font, 7};
    EXPECT_GT(bullet.Count(), 0);
    EXPECT_TRUE(Empty(bullet.Top()));
    EXPECT_TRUE(Empty(bullet.Bottom()));
    for (uint32_t r = 0; r < font->h; ++r) {
      const uint8_t used = Glyph{font, 219}.Row(r);
      EXPECT_EQ((Glyph{font, 8}.Row(r)), static_cast<uint8_t>(~bullet.Row(r) & used)) << r;
    }
    // The white smiling face has fewer set pixels than the black one.
    EXPECT_LT((Glyph{font, 1}.Count()), (Glyph{font, 2}.Count()));
  }
}

// Each box-drawing glyph meets the cell edges exactly where its arms leave: a single arm where
// a plain line (179 or 196) crosses that edge, a double arm where a double line (186 or 205)
// does, and no pixel on an edge without an arm.
TEST(Fonts, BoxDrawingGlyphsJoinTheirNeighbours) {
  struct Arms { int code, up, down, left, right; };
  static constexpr Arms kBoxes[] = {
      {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
      {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
      {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
      {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
      {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
      {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
      {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
      {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
      {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
      {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
  };
  for (const auto& [name, font] : kFonts) {
    SCOPED_TRACE(name);
    const std::vector<bool> none_h(font->w, false);
    const std::vector<bool> none_v(font->h, false);
    const std::vector<bool> vert[3] = {none_h, Glyph{font, 0xB3}.Top(), Glyph{font, 0xBA}.Top()};
    const std::vector<bool> horiz[3] = {none_v, Glyph{font, 0xC4}.Left(),
                                        Glyph{font, 0xCD}.Left()};
    EXPECT_FALSE(Empty(vert[1]));
    EXPECT_FALSE(Empty(horiz[1]));
    EXPECT_NE(vert[1], vert[2]);
    EXPECT_NE(horiz[1], horiz[2]);
    for (const Arms& box : kBoxes) {
      SCOPED_TRACE(box.code);
      const Glyph g{font, box.code};
      EXPECT_EQ(g.Top(), vert[box.up]);
      EXPECT_EQ(g.Bottom(), vert[box.down]);
      // In the 4-pixel cell a double vertical line runs on the first column itself.
      if (font != &small_font || std::max(box.up, box.down) < 2) {
        EXPECT_EQ(g.Left(), horiz[box.left]);
      }
      EXPECT_EQ(g.Right(), horiz[box.right]);
    }
  }
}

}  // namespace
