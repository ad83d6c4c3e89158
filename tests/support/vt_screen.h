// A small VT100-style screen of 80 x 25 cells for the terminal back end's tests: the frame
// writer's bytes are replayed into it, and the test reads back what a terminal would show.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "term_caps.h"
#include "txt_sdl.h"

// The part of a terminal the writer may use: cursor positioning (CUP, CUF, CUB, CUU, CUD),
// carriage return, showing and hiding the cursor (?25h, ?25l), SGR 0, 1, 2, 4, 5, 7, 30-37,
// 40-47, 90-97, 38;5;n, 48;5;n, 38;2;r;g;b and 48;2;r;g;b, erase in display (2J), the
// line-drawing set as G0 (ESC ( 0 / B) or, where the capabilities shift out to it, as G1
// (ESC ) 0, SO, SI), and printed characters; and, only when the capabilities it is made with
// offer them, repeating the character just printed (REP, CSI n b), the column (HPA, CSI n G),
// a reverse index (RI, ESC M; never on the top row, where it would scroll), a scroll region
// (DECSTBM, CSI t;b r) with rows inserted and deleted in it (IL, DL). Auto-wrap is off.
// Anything else fails the test. Colours are kept as written: 0-15 for the ANSI codes,
// 1000 + n for palette entry n, kDirect + 0xRRGGBB. Rows that a scroll region brings in hold a
// cell no frame may leave there (kUnwritten).
class VtScreen {
 public:
  struct Cell {
    char32_t ch = U'?';
    int fg = -2;  // -1: the terminal's default, -2: never written
    int bg = -2;
    bool bold = false;
    bool blink = false;
    bool dim = false;
    bool underline = false;
    bool reverse = false;
  };
  static constexpr int kPalette = 1000;
  static constexpr int kDirect = 1 << 24;
  static constexpr char32_t kUnwritten = U'\uFFFD';

  VtScreen() = default;
  explicit VtScreen(const txt_term_caps_t& offered)
      : repeat_(offered.repeats_character), column_(offered.moves_to_column),
        moves_rows_(offered.moves_rows), shifts_(offered.line_set_by_shift),
        reverse_index_(offered.reverse_index) {}

  void Feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = Escape(bytes, i);
        last_printed_ = false;
        continue;
      }
      if (b == '\r' || b == 0x0e || b == 0x0f) {
        Control(b);
        last_printed_ = false;
        ++i;
        continue;
      }
      ASSERT_GE(b, 0x20) << "control byte " << static_cast<int>(b) << " at " << i;
      ASSERT_NE(b, 0x7F);
      size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t cp = len == 1 ? b : b & (0x7F >> len);
      for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (bytes[i + k] & 0x3F);
      ASSERT_FALSE(cp >= 0x80 && cp < 0xA0) << "C1 control";
      Put(cp);
      i += len;
    }
  }

  const Cell& At(int x, int y) const { return cells_[y * TXT_SCREEN_W + x]; }
  int printed = 0;
  int moves = 0;
  int colour_changes = 0;
  int repeats = 0;      // REP sequences
  int rows_moved = 0;   // IL and DL sequences
  bool saw_bright_codes = false;
  bool cursor_shown = false;
  int CursorX() const { return x_; }
  int CursorY() const { return y_; }

  static char32_t LineGlyph(char32_t c) {
    switch (c) {
      case 'q': return U'─'; case 'x': return U'│'; case 'l': return U'┌'; case 'k': return U'┐';
      case 'm': return U'└'; case 'j': return U'┘'; case 't': return U'├'; case 'u': return U'┤';
      case 'w': return U'┬'; case 'v': return U'┴'; case 'n': return U'┼'; case 'a': return U'▒';
      case '0': return U'█'; default: return c;
    }
  }

 private:
  void Put(char32_t cp) {
    Cell& cell = cells_[y_ * TXT_SCREEN_W + x_];
    const bool line_set = shifted_out_ ? g1_line_set_ : line_set_;
    cell = {line_set ? LineGlyph(cp) : cp, fg_, bg_, bold_, blink_, dim_, underline_, reverse_};
    ++printed;
    last_ = cp;
    last_printed_ = true;
    if (x_ < TXT_SCREEN_W - 1) ++x_;
  }

  // Rows top..bottom of the scroll region, n of them deleted at row y (up) or inserted (down).
  void MoveRows(int y, int n, bool insert) {
    EXPECT_TRUE(y >= top_ && y <= bottom_) << "rows moved outside the scroll region";
    n = std::min(n, bottom_ - y + 1);
    auto row = [&](int r) { return cells_.begin() + r * TXT_SCREEN_W; };
    if (insert) {
      for (int r = bottom_; r - n >= y; --r) std::copy(row(r - n), row(r - n + 1), row(r));
      std::fill(row(y), row(y + n), Cell{kUnwritten, -3, -3});
    } else {
      for (int r = y; r + n <= bottom_; ++r) std::copy(row(r + n), row(r + n + 1), row(r));
      std::fill(row(bottom_ - n + 1), row(bottom_ + 1), Cell{kUnwritten, -3, -3});
    }
    x_ = 0;
    ++rows_moved;
  }

  void Control(unsigned char b) {
    switch (b) {
      case '\r':
        x_ = 0;
        ++moves;
        break;
      default:
        EXPECT_TRUE(shifts_) << "SO or SI where the line-drawing set is G0";
        EXPECT_TRUE(g1_line_set_) << "shifted out before G1 was made the line-drawing set";
        shifted_out_ = b == 0x0e;
    }
  }

  size_t Escape(const std::string& s, size_t i) {
    if (s.compare(i, 3, "\x1b(0") == 0) {
      EXPECT_FALSE(shifts_) << "G0 made the line-drawing set where G1 is shifted out to";
      line_set_ = true;
      return i + 3;
    }
    if (s.compare(i, 3, "\x1b(B") == 0) { line_set_ = false; return i + 3; }
    if (s.compare(i, 3, "\x1b)0") == 0) { g1_line_set_ = true; return i + 3; }
    if (s.compare(i, 2, "\x1bM") == 0) {
      EXPECT_TRUE(reverse_index_) << "RI where the terminal has none";
      EXPECT_GT(y_, 0) << "a reverse index on the top row scrolls the screen";
      y_ = std::max(0, y_ - 1);
      ++moves;
      return i + 2;
    }
    EXPECT_EQ(s[i + 1], '[') << "unexpected escape at " << i;
    if (s.compare(i, 6, "\x1b[?25h") == 0 || s.compare(i, 6, "\x1b[?25l") == 0) {
      cursor_shown = s[i + 5] == 'h';
      return i + 6;
    }
    size_t j = i + 2;
    std::vector<int> params;
    int value = 0;
    bool any = false;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) {
      if (s[j] == ';') { params.push_back(any ? value : 0); value = 0; any = false; }
      else { value = value * 10 + (s[j] - '0'); any = true; }
      ++j;
    }
    params.push_back(any ? value : 0);
    const char final_byte = s[j];
    const int count = std::max(1, params[0]);
    switch (final_byte) {
      case 'H':
        y_ = std::max(1, params[0]) - 1;
        x_ = params.size() > 1 ? std::max(1, params[1]) - 1 : 0;
        ++moves;
        break;
      case 'C':
        x_ = std::min(TXT_SCREEN_W - 1, x_ + count);
        ++moves;
        break;
      case 'D':
        x_ = std::max(0, x_ - count);
        ++moves;
        break;
      case 'A':
        y_ = std::max(0, y_ - count);
        ++moves;
        break;
      case 'B':
        y_ = std::min(TXT_SCREEN_H - 1, y_ + count);
        ++moves;
        break;
      case 'G':
        EXPECT_TRUE(column_) << "HPA where the terminal has none";
        x_ = std::min(TXT_SCREEN_W - 1, count - 1);
        ++moves;
        break;
      case 'b':
        EXPECT_TRUE(repeat_) << "REP where the terminal has none";
        EXPECT_TRUE(last_printed_) << "REP not right after a printed character, at " << i;
        EXPECT_LT(last_, 0x80u) << "REP of a character of more than one byte";
        for (int k = 0; k < count && last_printed_; ++k) Put(last_);
        ++repeats;
        break;
      case 'r':
        EXPECT_TRUE(moves_rows_) << "a scroll region where the terminal has none";
        top_ = std::max(1, params[0]) - 1;
        bottom_ = params.size() > 1 && params[1] > 0 ? params[1] - 1 : TXT_SCREEN_H - 1;
        EXPECT_LT(top_, bottom_);
        x_ = y_ = 0;
        break;
      case 'L':
      case 'M':
        EXPECT_TRUE(moves_rows_) << "rows inserted or deleted where the terminal has none";
        MoveRows(y_, count, final_byte == 'L');
        break;
      case 'J':
        EXPECT_EQ(params[0], 2);
        cells_.fill(Cell{U' ', -1, -1, false, false});
        break;
      case 'm':
        ++colour_changes;
        for (size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          if (p == 0) { fg_ = bg_ = -1; bold_ = blink_ = dim_ = underline_ = reverse_ = false; }
          else if (p == 1) bold_ = true;
          else if (p == 2) dim_ = true;
          else if (p == 4) underline_ = true;
          else if (p == 5) blink_ = true;
          else if (p == 7) reverse_ = true;
          else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            (p == 38 ? fg_ : bg_) = kPalette + params[k + 2];
            k += 2;
          } else if ((p == 38 || p == 48) && k + 4 < params.size() && params[k + 1] == 2) {
            (p == 38 ? fg_ : bg_) =
                kDirect + (params[k + 2] << 16 | params[k + 3] << 8 | params[k + 4]);
            k += 4;
          }
          else if (p >= 30 && p <= 37) fg_ = p - 30;
          else if (p >= 90 && p <= 97) { fg_ = p - 90 + 8; saw_bright_codes = true; }
          else if (p >= 40 && p <= 47) bg_ = p - 40;
          else ADD_FAILURE() << "SGR " << p;
        }
        break;
      default:
        ADD_FAILURE() << "CSI final " << final_byte;
    }
    return j + 1;
  }

  std::array<Cell, TXT_SCREEN_W * TXT_SCREEN_H> cells_{};
  int x_ = 0, y_ = 0, fg_ = -1, bg_ = -1;
  bool bold_ = false, blink_ = false, dim_ = false, underline_ = false, reverse_ = false;
  bool line_set_ = false;
  bool g1_line_set_ = false;
  bool shifted_out_ = false;
  bool repeat_ = false;
  bool column_ = false;
  bool moves_rows_ = false;
  bool shifts_ = false;
  bool reverse_index_ = false;
  char32_t last_ = 0;
  bool last_printed_ = false;
  int top_ = 0;
  int bottom_ = TXT_SCREEN_H - 1;
};
