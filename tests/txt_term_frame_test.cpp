// The terminal frame writer, checked by replaying its bytes into a small VT100-style screen:
// what the screen shows after each frame must be the cells, colours included, and the bytes
// must stay few (only changed cells, moves and colour changes only where needed).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "term_cp437.h"
#include "term_frame.h"

namespace {

// The part of a terminal the writer may use: cursor positioning (CUP, CUF), SGR 0, 1, 5,
// 30-37, 40-47 and 90-97, erase in display (2J), the G0 character set (ESC ( 0 / B) and
// printed characters. Auto-wrap is off. Anything else fails the test.
class VtScreen {
 public:
  // The defaults are values the writer cannot produce, so a cell it forgot to write fails the
  // comparison instead of passing by luck.
  struct Cell {
    char32_t ch = U'?';
    int fg = -2;  // -1: the terminal's default, -2: never written
    int bg = -2;
    bool bold = false;
    bool blink = false;
  };

  // Returns void because the ASSERT macros leave the function with a plain return. Cursor, colours
  // and character set persist between calls, so successive frames are replayed as one stream, as
  // on a real terminal.
  void Feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        i = Escape(bytes, i);
        continue;
      }
      // Even carriage return and line feed are refused, so the writer has to position the cursor
      // with escape sequences alone.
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

  // Cells are stored row by row, the same order as the cell buffer handed to the writer.
  const Cell& At(int x, int y) const { return cells_[y * TXT_SCREEN_W + x]; }
  // These count since the last time a test set them to zero. Colour changes are counted per
  // sequence, so one that sets both foreground and background counts once.
  int printed = 0;
  int moves = 0;
  int colour_changes = 0;
  // Stays set once a code from 90 to 97 has been seen, whatever follows.
  bool saw_bright_codes = false;

 private:
  void Put(char32_t cp) {
    Cell& cell = cells_[y_ * TXT_SCREEN_W + x_];
    cell = {line_set_ ? LineGlyph(cp) : cp, fg_, bg_, bold_, blink_};
    ++printed;
    // At the last column the cursor stays put and the next character would overwrite it. A writer
    // that relied on wrapping to reach the next row would therefore spoil the right edge and fail
    // the comparison.
    if (x_ < TXT_SCREEN_W - 1) ++x_;
  }


 public:
  // Public and static because the comparison needs the same mapping to work out what a line-set
  // letter should look like. Characters without an entry come back unchanged.
  static char32_t LineGlyph(char32_t c) {
    switch (c) {
      case 'q': return U'─'; case 'x': return U'│'; case 'l': return U'┌'; case 'k': return U'┐';
      case 'm': return U'└'; case 'j': return U'┘'; case 't': return U'├'; case 'u': return U'┤';
      case 'w': return U'┬'; case 'v': return U'┴'; case 'n': return U'┼'; case 'a': return U'▒';
      case '0': return U'█'; default: return c;
    }
  }

 private:
  // Takes the index of the ESC byte and returns the index just past the sequence, where Feed goes
  // on. It returns a value, so failures are reported with EXPECT and parsing continues.
  size_t Escape(const std::string& s, size_t i) {
    if (s.compare(i, 3, "\x1b(0") == 0) { line_set_ = true; return i + 3; }
    if (s.compare(i, 3, "\x1b(B") == 0) { line_set_ = false; return i + 3; }
    EXPECT_EQ(s[i + 1], '[') << "unexpected escape at " << i;
    size_t j = i + 2;
    std::vector<int> params;
    int value = 0;
    bool any = false;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) {
      // An omitted parameter reads as 0, as in "ESC[;5H", which gives 0 and 5.
      if (s[j] == ';') { params.push_back(any ? value : 0); value = 0; any = false; }
      else { value = value * 10 + (s[j] - '0'); any = true; }
      ++j;
    }
    // The last number has no semicolon after it and is stored here. It also guarantees at least
    // one entry, so params[0] below is always valid, even for a bare "ESC[m".
    params.push_back(any ? value : 0);
    const char final_byte = s[j];
    switch (final_byte) {
      case 'H':
        // Positions count from 1 on the wire and from 0 in the array; a missing or zero value
        // means 1.
        y_ = std::max(1, params[0]) - 1;
        x_ = params.size() > 1 ? std::max(1, params[1]) - 1 : 0;
        ++moves;
        break;
      case 'C':
        x_ = std::min(TXT_SCREEN_W - 1, x_ + std::max(1, params[0]));
        ++moves;
        break;
      case 'J':
        EXPECT_EQ(params[0], 2);
        // Erased cells get the terminal's default colours, -1, while the comparison expects
        // explicit ones. A repaint therefore cannot leave blank cells to the erase but has to
        // print them.
        cells_.fill(Cell{U' ', -1, -1, false, false});
        break;
      case 'm':
        ++colour_changes;
        // Parameters apply from left to right, so a leading 0 clears everything and the rest build
        // on that. Bright foregrounds are kept as 8 to 15, the numbering the comparison uses.
        for (int p : params) {
          if (p == 0) { fg_ = bg_ = -1; bold_ = blink_ = false; }
          else if (p == 1) bold_ = true;
          else if (p == 5) blink_ = true;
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
  bool bold_ = false, blink_ = false, line_set_ = false;
};

using Cells = std::array<unsigned char, TXT_SCREEN_BYTES>;

// ANSI's number for each of the toolkit's colours 0-7 (blue, green, cyan, red, magenta, brown,
// grey after black).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Whether the screen shows the cells: each character through the mapping, each colour as the
// toolkit's colour (bright foregrounds as 90-97, or bold on eight colours), black explicit.
::testing::AssertionResult Shows(const VtScreen& vt, const Cells& cells, const txt_term_caps_t& caps,
                                 bool glyphs_shown = true) {
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      // Each cell is two bytes, the character and then its attribute: bits 0-2 colour, bit 3
      // bright, bits 4-6 background, bit 7 blink. For 0x1E the background is toolkit colour 1,
      // ANSI 4, and the foreground is 8 + ANSI 3 = 11.
      const unsigned char ch = cells[2 * (y * TXT_SCREEN_W + x)];
      const unsigned char attr = cells[2 * (y * TXT_SCREEN_W + x) + 1];
      const VtScreen::Cell& got = vt.At(x, y);
      const bool blinks = attr & 0x80;
      // A blinking cell is blank only when the program does the blinking itself and is in its off
      // phase. A terminal that blinks on its own gets the glyph in both phases.
      const bool hidden = blinks && !caps.terminal_blinks && !glyphs_shown;
      const int want_bg = kAnsiOf[(attr >> 4) & 7];
      const int want_fg = hidden ? want_bg
                                 : (attr & 8 ? 8 : 0) + kAnsiOf[attr & 7];
      const txt_plain_glyph_t plain = TXT_CP437ToPlain(ch);
      const char32_t want_ch = hidden ? U' '
                               : caps.utf8        ? TXT_CP437ToUnicode(ch)
                               : plain.line_drawing ? VtScreen::LineGlyph(plain.ch)
                                                    : static_cast<char32_t>(plain.ch);
      // On eight colours a bright foreground arrives as bold plus a base colour, so bold with 3 is
      // read as 11. The test for fg >= 0 keeps the default colour out of this: -1 + 8 would be 7
      // and pass for grey.
      const int got_fg = (caps.colors < 16 && got.bold && got.fg >= 0) ? got.fg + 8 : got.fg;
      if (got.ch != want_ch || got_fg != want_fg || got.bg != want_bg ||
          got.blink != (blinks && caps.terminal_blinks)) {
        return ::testing::AssertionFailure()
               << "cell " << x << "," << y << ": shows char " << static_cast<long>(got.ch) << " fg "
               << got.fg << (got.bold ? " bold" : "") << " bg " << got.bg << (got.blink ? " blink" : "")
               << ", cell holds char " << int{ch} << " attr " << int{attr};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A small generator with a fixed start, so a failing frame number can be reproduced. Arithmetic
// wraps at 32 bits, and the low 8 bits are dropped because in such a generator they repeat after
// very few steps.
struct Random {
  uint32_t state;
  uint32_t Next() { state = state * 1664525u + 1013904223u; return state >> 8; }
};

Cells RandomCells(Random& rng) {
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = static_cast<unsigned char>(rng.Next());
    cells[i + 1] = static_cast<unsigned char>(rng.Next());
  }
  return cells;
}

// The values are the colour count, UTF-8 and whether the terminal blinks. The third entry is the
// only one without UTF-8, so it alone exercises the line set and the ASCII fallback in the frame
// sequence below.
constexpr txt_term_caps_t kCapsCases[] = {
    {16, true, true},
    {256, true, false},
    {8, false, true},
    {8, true, false},
};

TEST(TermFrame, EverySuccessiveFrameLeavesTheTerminalShowingTheCells) {
  for (const txt_term_caps_t& caps : kCapsCases) {
    SCOPED_TRACE(testing::Message() << "colors " << caps.colors << " utf8 " << caps.utf8
                                    << " terminal blinks " << caps.terminal_blinks);
    // One writer and one screen live through all 30 frames. A cell wrongly taken as unchanged
    // stays wrong on the screen and is caught by the next comparison.
    TermFrameWriter writer(caps);
    VtScreen vt;
    Random rng{7};
    Cells cells = RandomCells(rng);
    for (int frame = 0; frame < 30; ++frame) {
      // The off phase falls on frames 0, 3, 6 and so on, so blinking cells switch both ways while
      // other cells change too.
      const bool shown = frame % 3 != 0;
      vt.Feed(writer.Frame(cells.data(), shown));
      ASSERT_TRUE(Shows(vt, cells, caps, shown)) << "frame " << frame;
      // A few scattered changes, a run of changes and now and then a whole new screen.
      const int changes = frame % 7 == 6 ? TXT_SCREEN_BYTES : static_cast<int>(rng.Next() % 40);
      for (int k = 0; k < changes; ++k) {
        cells[rng.Next() % TXT_SCREEN_BYTES] = static_cast<unsigned char>(rng.Next());
      }
      // The run starts early enough that its 30 bytes stay inside the buffer. It covers characters
      // and attributes alike, about 15 neighbouring cells, and the values wrap to a byte.
      const int run = static_cast<int>(rng.Next() % (TXT_SCREEN_BYTES - 40));
      for (int k = 0; k < 30; ++k) cells[run + k] = static_cast<unsigned char>(k * 37);
    }
  }
}

TEST(TermFrame, ARepaintRestoresATerminalThatWasWrittenOver) {
  const txt_term_caps_t caps{16, true, true};
  TermFrameWriter writer(caps);
  VtScreen vt;
  Random rng{11};
  const Cells cells = RandomCells(rng);
  vt.Feed(writer.Frame(cells.data(), true));
  // Goes to the screen behind the writer's back, so the text, the colour and the cursor position
  // all differ from what the writer last left.
  vt.Feed("\x1b[0m\x1b[2Jsomething else printed here");
  // The writer compares with its own record of the last frame and cannot see the damage, which is
  // why a repaint has to be requested explicitly.
  EXPECT_EQ(writer.Frame(cells.data(), true), "") << "unchanged cells are not written again";
  writer.RequestRepaint();
  vt.Feed(writer.Frame(cells.data(), true));
  EXPECT_TRUE(Shows(vt, cells, caps));
}

TEST(TermFrame, OnlyChangedCellsAreWrittenWithMovesAndColoursOnlyWhereNeeded) {
  const txt_term_caps_t caps{16, true, true};
  TermFrameWriter writer(caps);
  VtScreen vt;
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x17;
  }
  vt.Feed(writer.Frame(cells.data(), true));
  // Later frames build on this state: the colour 0x17 stays active on the terminal, and the writer
  // must remember that.
  EXPECT_EQ(vt.colour_changes, 2) << "the reset of a repaint, then one colour for a whole screen of one colour";

  struct Case {
    const char* name;
    std::vector<int> changed;  // cell indexes
    int printed, moves;
  };
  // In the two-runs case cells 402 to 409 lie between the runs. Skipping them with a second move
  // must be preferred to printing eight unchanged cells, hence 4 printed and 2 moves.
  const Case kCases[] = {
      {"nothing", {}, 0, 0},
      {"one cell", {85}, 1, 1},
      {"a run of five", {200, 201, 202, 203, 204}, 5, 1},
      {"two runs on one row", {400, 401, 410, 411}, 4, 2},
      {"runs on two rows", {500, 501, 580, 581}, 4, 2},
  };
  // Carries on across the cases, so each write differs from the space it replaces and counts as a
  // change.
  unsigned char next_char = 'a';
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (int i : c.changed) cells[2 * i] = next_char++;
    vt.printed = vt.moves = vt.colour_changes = 0;
    const std::string bytes = writer.Frame(cells.data(), true);
    vt.Feed(bytes);
    EXPECT_EQ(vt.printed, c.printed);
    EXPECT_EQ(vt.moves, c.moves);
    EXPECT_EQ(vt.colour_changes, 0) << "the colour did not change";
    EXPECT_TRUE(Shows(vt, cells, caps));
  }

  // A selection bar moving: a run changes colour and a second run changes back.
  for (int i = 330; i < 350; ++i) cells[2 * i + 1] = 0x70;
  vt.printed = vt.moves = vt.colour_changes = 0;
  const std::string bar = writer.Frame(cells.data(), true);
  vt.Feed(bar);
  EXPECT_EQ(vt.printed, 20);
  // One change to the bar's colour and none back: the writer leaves the colour active at the end
  // of a frame until another is needed.
  EXPECT_EQ(vt.colour_changes, 1);
  // The 20 cells hold spaces, one byte each, so less than 20 bytes remain for the move and the
  // colour.
  EXPECT_LT(bar.size(), 40u) << bar.size() << " bytes for one changed run of 20 cells";
}

TEST(TermFrame, BrightForegroundsFollowTheColourCount) {
  struct Case { int colors; bool bright_codes; };
  static constexpr Case kCases[] = {{16, true}, {256, true}, {8, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.colors);
    const txt_term_caps_t caps{c.colors, true, true};
    TermFrameWriter writer(caps);
    VtScreen vt;
    Cells cells{};
    for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
      cells[i] = 'x';
      // Runs through attributes 0 to 127 again and again, which pairs each of the 16 foregrounds
      // with each of the 8 backgrounds. Bit 7 is masked off so that blinking plays no part.
      cells[i + 1] = static_cast<unsigned char>(i / 2 % 256 & 0x7F);
    }
    vt.Feed(writer.Frame(cells.data(), true));
    EXPECT_TRUE(Shows(vt, cells, caps));
    EXPECT_EQ(vt.saw_bright_codes, c.bright_codes);
  }
}

TEST(TermFrame, BlinkIsSgr5OrTheProgramsOwnPhase) {
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = 'b';
    // The two attributes differ only in bit 7, so any difference between the cells comes from the
    // blinking.
    cells[i + 1] = (i / 2) % 3 == 0 ? 0x9E : 0x1E;  // every third cell blinks
  }
  {
    const txt_term_caps_t caps{16, true, true};
    TermFrameWriter writer(caps);
    VtScreen vt;
    vt.Feed(writer.Frame(cells.data(), false));
    EXPECT_TRUE(Shows(vt, cells, caps)) << "the terminal blinks: the phase changes nothing";
    // The phase flips from off to on here, yet no bytes may follow, or the screen would be
    // rewritten at each phase change for nothing.
    EXPECT_EQ(writer.Frame(cells.data(), true), "");
  }
  {
    const txt_term_caps_t caps{16, true, false};
    TermFrameWriter writer(caps);
    VtScreen vt;
    vt.Feed(writer.Frame(cells.data(), true));
    EXPECT_TRUE(Shows(vt, cells, caps, true));
    vt.printed = 0;
    vt.Feed(writer.Frame(cells.data(), false));
    EXPECT_TRUE(Shows(vt, cells, caps, false));
    // Cells 0, 3, 6 and so on blink. The division rounds down, so the 1 is for the last partial
    // group: 2000 cells would give 666 + 1 = 667.
    EXPECT_EQ(vt.printed, TXT_SCREEN_W * TXT_SCREEN_H / 3 + 1) << "only the blinking cells";
  }
}

}  // namespace
