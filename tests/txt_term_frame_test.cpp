// The terminal frame writer, checked by replaying its bytes into a small VT100-style screen:
// what the screen shows after each frame must be the cells, colours included, and the bytes
// must stay few (only changed cells, moves and colour changes only where needed).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/terminal_type.h"
#include "support/vt_screen.h"
#include "term_cp437.h"
#include "term_frame.h"
#include "term_style.h"

namespace {

using Cells = std::array<unsigned char, TXT_SCREEN_BYTES>;

// Fields not set here, such as the text attributes and the shorter sequences, keep the struct's
// own defaults, so a case that needs others changes them on the result. The three flags in a row
// are all bool, so a swapped pair still compiles.
constexpr txt_term_caps_t Caps(int colors, bool utf8, bool terminal_blinks, bool direct = false) {
  txt_term_caps_t caps;
  caps.colors = colors;
  caps.utf8 = utf8;
  caps.terminal_blinks = terminal_blinks;
  caps.direct_color = direct;
  return caps;
}

// ANSI's number for each of the toolkit's colours 0-7 (blue, green, cyan, red, magenta, brown,
// grey after black).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The standard 256-colour palette's entry nearest to each of the window's colours, worked out
// by hand from the cube levels (0, 95, 135, 175, 215, 255) and the greys (8 + 10 k).
constexpr int kXterm256Of[16] = {16, 19, 34, 37, 124, 127, 130, 248,
                                 240, 63, 83, 87, 203, 207, 227, 231};

// A toolkit colour as the screen keeps it for a terminal of these capabilities.
int Written(int color, const txt_term_caps_t& caps, bool background) {
  // Tested before the colour count because a 24-bit case carries 256 colours as well. The offset
  // keeps a packed colour apart from a palette entry or a plain ANSI number; grey, 168 in each
  // channel, becomes kDirect + 0xA8A8A8.
  if (caps.direct_color) {
    const txt_rgb_t& c = ega_colors[color];
    return VtScreen::kDirect + (c.r << 16 | c.g << 8 | c.b);
  }
  // Colour 7, the grey, is expected as entry 248 and colour 15 as entry 231, for text and
  // background alike.
  if (caps.colors >= 256) return VtScreen::kPalette + kXterm256Of[color];
  // The toolkit and ANSI order the eight colours differently but agree on bit 3 for brightness.
  // Bright blue, 9, gives 8 + 4 = 12 and plain blue, 1, gives 4. Backgrounds come in as 0-7, so
  // they gain no bright bit here even on eight colours.
  if (background || caps.colors >= 16) return (color & 8) + kAnsiOf[color & 7];
  return kAnsiOf[color & 7];  // bright as bold, checked by the caller
}

// Whether the screen shows the cells: each character through the mapping, each colour as the
// toolkit's colour (bright foregrounds as 90-97, or bold on eight colours), black explicit.
::testing::AssertionResult Shows(const VtScreen& vt, const Cells& cells, const txt_term_caps_t& caps,
                                 bool glyphs_shown = true) {
  // Stops at the first cell that differs and reports what is shown beside what is held, so a
  // failing frame names one place and not two thousand.
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      // A cell is two bytes, the character and then its attribute, stored row after row. On 80
      // columns, column 5 of row 2 is cell 165, with its character at byte 330 and its attribute
      // at 331.
      const unsigned char ch = cells[2 * (y * TXT_SCREEN_W + x)];
      const unsigned char attr = cells[2 * (y * TXT_SCREEN_W + x) + 1];
      const VtScreen::Cell& got = vt.At(x, y);
      // Bit 7 of the attribute means blinking and not a bright background, which is why the
      // background below is cut to three bits. 0x9E is yellow on blue, blinking.
      const bool blinks = attr & 0x80;
      // Only a cell that the program blinks by itself can be hidden. Where the terminal does the
      // blinking, the phase passed to Frame must make no difference.
      const bool hidden = blinks && !caps.terminal_blinks && !glyphs_shown;
      const int bg = (attr >> 4) & 7;
      // Where the terminal's own palette shows eight or sixteen colours, the selection's text
      // (bright white on grey) is black.
      const bool selection_recoloured =
          (attr & 0x7F) == 0x7F && caps.colors < 256 && !caps.direct_color;
      const int fg = selection_recoloured ? 0 : attr & 15;
      const int want_bg = Written(bg, caps, true);
      // A hidden cell is expected with its text colour equal to its background as well as with a
      // blank character, so both are compared in the off phase too.
      const int want_fg = Written(hidden ? bg : fg, caps, false);
      // Below sixteen colours the bright half of the foregrounds has no number of its own, so bold
      // carries it. The recoloured selection has fg 0 and is therefore expected without bold.
      const bool want_bold = caps.colors < 16 && !hidden && (fg & 8) != 0;
      const txt_plain_glyph_t plain = TXT_CP437ToPlain(ch);
      // The order matters: hiding wins over the character, then UTF-8 over the line set. Without
      // UTF-8, 0xC4 is sent as the letter q in the line-drawing set, and the model's glyph for
      // that letter is what must show.
      const char32_t want_ch = hidden ? U' '
                               : caps.utf8        ? TXT_CP437ToUnicode(ch)
                               : plain.line_drawing ? VtScreen::LineGlyph(plain.ch)
                                                    : static_cast<char32_t>(plain.ch);
      // Blinking is compared as well: a cell with bit 7 set must blink in the model only if the
      // terminal does it, and must be steady where the program hides and shows it.
      if (got.ch != want_ch || got.fg != want_fg || got.bg != want_bg || got.bold != want_bold ||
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

// A linear congruential generator: the unsigned product wraps at 32 bits, which is well defined,
// and the shift drops the low bits, which repeat soonest. A fixed seed gives the same screens in
// each run, so a failing frame number can be reproduced.
struct Random {
  uint32_t state;
  uint32_t Next() { state = state * 1664525u + 1013904223u; return state >> 8; }
};

// Takes the generator by reference so that a second call continues the sequence and gives another
// screen. Characters and attributes cover the whole byte range, control codes and blinking
// included.
Cells RandomCells(Random& rng) {
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = static_cast<unsigned char>(rng.Next());
    cells[i + 1] = static_cast<unsigned char>(rng.Next());
  }
  return cells;
}

// Chosen so that both values of UTF-8 and of terminal blinking meet the different colour depths.
// The last case has 24-bit colour on top of 256 colours.
constexpr txt_term_caps_t kCapsCases[] = {
    Caps(16, true, true),
    Caps(256, true, false),
    Caps(8, false, true),
    Caps(8, true, false),
    Caps(256, true, true, true),
};

// Writer and model live through all thirty frames of a case. A wrong idea in the writer of what is
// on the terminal or of the current colour therefore stays on the model and is caught by a later
// comparison.
TEST(TermFrame, EverySuccessiveFrameLeavesTheTerminalShowingTheCells) {
  for (const txt_term_caps_t& caps : kCapsCases) {
    SCOPED_TRACE(testing::Message() << "colors " << caps.colors << " utf8 " << caps.utf8
                                    << " terminal blinks " << caps.terminal_blinks);
    TermFrameWriter writer(caps, ega_colors);
    VtScreen vt;
    Random rng{7};
    Cells cells = RandomCells(rng);
    for (int frame = 0; frame < 30; ++frame) {
      // The off phase comes on frames 0, 3, 6 and so on, the first full frame included, so cells
      // go from hidden to shown while other cells change around them.
      const bool shown = frame % 3 != 0;
      vt.Feed(writer.Frame(cells.data(), shown));
      ASSERT_TRUE(Shows(vt, cells, caps, shown)) << "frame " << frame;
      // A few scattered changes, a run of changes and now and then a whole new screen.
      const int changes = frame % 7 == 6 ? TXT_SCREEN_BYTES : static_cast<int>(rng.Next() % 40);
      // Frames 6, 13, 20 and 27 make as many random writes as the screen has bytes. Positions can
      // repeat, so some bytes keep their value. The other frames make 0 to 39 writes.
      for (int k = 0; k < changes; ++k) {
        // The right side of an assignment is evaluated first since C++17, so the value is drawn
        // before the position and the sequence is the same with each compiler.
        cells[rng.Next() % TXT_SCREEN_BYTES] = static_cast<unsigned char>(rng.Next());
      }
      // The start leaves at least 40 bytes to the end, enough for the 30 written below. It may be
      // odd, in which case the pattern begins on an attribute and not on a character.
      const int run = static_cast<int>(rng.Next() % (TXT_SCREEN_BYTES - 40));
      for (int k = 0; k < 30; ++k) cells[run + k] = static_cast<unsigned char>(k * 37);
    }
  }
}

TEST(TermFrame, ARepaintRestoresATerminalThatWasWrittenOver) {
  const txt_term_caps_t caps = Caps(16, true, true);
  TermFrameWriter writer(caps, ega_colors);
  VtScreen vt;
  Random rng{11};
  const Cells cells = RandomCells(rng);
  vt.Feed(writer.Frame(cells.data(), true));
  // This goes to the model alone. The writer still believes its last frame is on the terminal, and
  // that is why the same cells give no bytes until a repaint is requested.
  vt.Feed("\x1b[0m\x1b[2Jsomething else printed here");
  EXPECT_EQ(writer.Frame(cells.data(), true), "") << "unchanged cells are not written again";
  writer.RequestRepaint();
  vt.Feed(writer.Frame(cells.data(), true));
  EXPECT_TRUE(Shows(vt, cells, caps));
}

TEST(TermFrame, OnlyChangedCellsAreWrittenWithMovesAndColoursOnlyWhereNeeded) {
  const txt_term_caps_t caps = Caps(16, true, true);
  TermFrameWriter writer(caps, ega_colors);
  VtScreen vt;
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x17;
  }
  vt.Feed(writer.Frame(cells.data(), true));
  // The counters of the model start with its first bytes, so the reset that opens a repaint is
  // counted here. The later checks set them to zero first.
  EXPECT_EQ(vt.colour_changes, 2) << "the reset of a repaint, then one colour for a whole screen of one colour";

  struct Case {
    const char* name;
    std::vector<int> changed;  // cell indexes
    // A move is expected for each separate run. In the two-run case the eight unchanged cells
    // between 401 and 410 must be jumped over and not printed again.
    int printed, moves;
  };
  const Case kCases[] = {
      {"nothing", {}, 0, 0},
      {"one cell", {85}, 1, 1},
      {"a run of five", {200, 201, 202, 203, 204}, 5, 1},
      {"two runs on one row", {400, 401, 410, 411}, 4, 2},
      {"runs on two rows", {500, 501, 580, 581}, 4, 2},
  };
  // Runs on through the cases, so the fourteen changed cells get the letters a to n. Their
  // positions do not overlap and each was blank before, so none of them is left unchanged by
  // chance.
  unsigned char next_char = 'a';
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (int i : c.changed) cells[2 * i] = next_char++;
    // The counters add up over all bytes fed, so they are cleared before each frame that is to be
    // measured.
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
  // Cells 330 to 349 are columns 10 to 29 of row 4, so the whole bar is one run on one row. Their
  // characters are still blanks; the changed attribute alone must cause them to be printed.
  vt.printed = vt.moves = vt.colour_changes = 0;
  const std::string bar = writer.Frame(cells.data(), true);
  vt.Feed(bar);
  EXPECT_EQ(vt.printed, 20);
  EXPECT_EQ(vt.colour_changes, 1);
  // With 20 bytes taken by the characters, the move and the colour change together have at most
  // 19.
  EXPECT_LT(bar.size(), 40u) << bar.size() << " bytes for one changed run of 20 cells";
}

TEST(TermFrame, BrightForegroundsFollowTheColourCount) {
  struct Case { int colors; bool bright_codes; };
  static constexpr Case kCases[] = {{16, true}, {256, false}, {8, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.colors);
    const txt_term_caps_t caps = Caps(c.colors, true, true);
    TermFrameWriter writer(caps, ega_colors);
    VtScreen vt;
    Cells cells{};
    for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
      cells[i] = 'x';
      // Division and remainder bind before the mask, so the attributes count 0 to 127 and start
      // again: cell 127 has 0x7F and cell 128 has 0. All pairs of text and background colour
      // occur, and none blinks.
      cells[i + 1] = static_cast<unsigned char>(i / 2 % 256 & 0x7F);
    }
    vt.Feed(writer.Frame(cells.data(), true));
    EXPECT_TRUE(Shows(vt, cells, caps));
    // The 90-97 codes are expected at sixteen colours alone. At 256 a bright colour is a palette
    // entry, and at eight it is the plain colour with bold.
    EXPECT_EQ(vt.saw_bright_codes, c.bright_codes);
  }
}

TEST(TermFrame, BlinkIsSgr5OrTheProgramsOwnPhase) {
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = 'b';
    // 0x9E is 0x1E with the blink bit set, so the two kinds of cell differ in nothing else.
    cells[i + 1] = (i / 2) % 3 == 0 ? 0x9E : 0x1E;  // every third cell blinks
  }
  {
    const txt_term_caps_t caps = Caps(16, true, true);
    TermFrameWriter writer(caps, ega_colors);
    VtScreen vt;
    vt.Feed(writer.Frame(cells.data(), false));
    EXPECT_TRUE(Shows(vt, cells, caps)) << "the terminal blinks: the phase changes nothing";
    // The first frame was written in the off phase, so an empty second one shows that changing the
    // phase alone gives the terminal nothing to do.
    EXPECT_EQ(writer.Frame(cells.data(), true), "");
  }
  {
    const txt_term_caps_t caps = Caps(16, true, false);
    TermFrameWriter writer(caps, ega_colors);
    VtScreen vt;
    vt.Feed(writer.Frame(cells.data(), true));
    EXPECT_TRUE(Shows(vt, cells, caps, true));
    vt.printed = 0;
    vt.Feed(writer.Frame(cells.data(), false));
    EXPECT_TRUE(Shows(vt, cells, caps, false));
    // Blinking cells are 0, 3, 6 up to 1998. That is 1998 / 3 + 1 = 667, one more than the
    // rounded-down 2000 / 3 = 666.
    EXPECT_EQ(vt.printed, TXT_SCREEN_W * TXT_SCREEN_H / 3 + 1) << "only the blinking cells";
  }
}

TEST(TermFrame, EachColourDepthWritesTheSelectionAsItsOwnBytes) {
  // Bright white on grey, the selection, over a whole screen: after the repaint's reset, one
  // colour change and the characters.
  struct Case {
    const char* name;
    txt_term_caps_t caps;
    const char* sgr;
  };
  // The same attribute takes a different form at each depth: the window's own colours in 24-bit,
  // the nearest entries at 256, black on grey at 16 and 8, and bold with reverse where there are
  // no colours.
  const Case kCases[] = {
      {"24-bit", Caps(256, true, true, true), "\x1b[0;38;2;254;254;254;48;2;168;168;168m"},
      {"256", Caps(256, true, true), "\x1b[0;38;5;231;48;5;248m"},
      {"16", Caps(16, true, true), "\x1b[0;30;47m"},
      {"8", Caps(8, true, true), "\x1b[0;30;47m"},
      {"none", Caps(0, true, true), "\x1b[0;1;7m"},
  };
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = 'x';
    cells[i + 1] = 0x7F;
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TermFrameWriter writer(c.caps, ega_colors);
    // A first frame is a repaint and starts from a known state: attributes reset, ASCII as the
    // character set, cursor home, screen cleared and cursor hidden. The colour must come after the
    // reset, or the reset would undo it.
    std::string want = std::string("\x1b[0m\x1b(B\x1b[H\x1b[2J\x1b[?25l") + c.sgr;
    for (int row = 0; row < TXT_SCREEN_H; ++row) {
      // Each later row is addressed by its number alone, the column then being the first. The text
      // thus does not depend on where a terminal leaves the cursor after the last column.
      if (row > 0) want += "\x1b[" + std::to_string(row + 1) + "H";
      want += std::string(TXT_SCREEN_W, 'x');
    }
    EXPECT_EQ(writer.Frame(cells.data(), true), want);
  }
}

TEST(TermFrame, TheNearest256ColoursAreTheHandWorkedOnes) {
  for (int color = 0; color < 16; ++color) {
    SCOPED_TRACE(color);
    EXPECT_EQ(TXT_Nearest256(ega_colors[color]), kXterm256Of[color]);
  }
  // The greys start at entry 232 with level 8 and rise by 10, so 168 is step 16, entry 248, an
  // exact match. The nearest cube level, 175, would be off by 7.
  EXPECT_EQ(TXT_Nearest256({168, 168, 168, 0}), 248) << "the window's grey is a grey of the palette";
}

TEST(TermFrame, WithoutColoursNoColourIsSentAndEveryCellStillShows) {
  const txt_term_caps_t caps = Caps(0, true, true);
  TermFrameWriter writer(caps, ega_colors);
  VtScreen vt;
  Random rng{3};
  for (int frame = 0; frame < 10; ++frame) {
    const Cells cells = RandomCells(rng);
    vt.Feed(writer.Frame(cells.data(), true));
    for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
      const VtScreen::Cell& got = vt.At(i % TXT_SCREEN_W, i / TXT_SCREEN_W);
      // The model keeps -1 for a colour that was not set, so any colour code sent would show up
      // here.
      ASSERT_EQ(got.fg, -1) << "cell " << i;
      ASSERT_EQ(got.bg, -1) << "cell " << i;
      // The expected attributes come from the same rule the writer uses. This checks that they
      // reach the terminal correctly; whether the rule itself is right is left to the TermStyle
      // tests.
      const txt_term_style_t want = TXT_TermStyle(cells[2 * i + 1], caps);
      ASSERT_EQ(got.bold, want.bold) << "cell " << i;
      ASSERT_EQ(got.dim, want.dim) << "cell " << i;
      ASSERT_EQ(got.underline, want.underline) << "cell " << i;
      ASSERT_EQ(got.reverse, want.reverse) << "cell " << i;
      ASSERT_EQ(got.blink, want.blink) << "cell " << i;
      ASSERT_EQ(got.ch, TXT_CP437ToUnicode(cells[2 * i]));
    }
  }
}

// The cells the toolkit colours to set them apart, as the desktop, windows and widgets draw them.
struct Looks {
  const char* name;
  unsigned char attr;
  // What the cell must carry on a terminal without colours, where these four are all that is left
  // to tell the states apart.
  bool bold, dim, underline, reverse;
};
// The style depends only on the attribute byte and the capabilities, so entries with the same byte
// must expect the same flags. 0x70 and 0x0F each stand here twice, and those looks cannot be told
// apart without colours.
constexpr Looks kLooks[] = {
    {"desktop", 0x17, false, false, false, false},
    {"desktop bar", 0x70, false, false, false, true},
    {"window frame", 0x1B, true, false, false, false},
    {"window title bar", 0x71, false, false, false, true},
    {"widget text", 0x1F, true, false, false, false},
    {"selection", 0x7F, true, false, false, true},
    {"hover", 0x3F, true, false, true, false},
    {"hovered window action", 0x0F, true, false, true, false},
    {"input box being edited", 0x0F, true, false, true, false},
    {"shadow", 0x08, false, true, false, false},
    {"disabled item", 0x18, false, true, false, false},
    {"scroll bar", 0x70, false, false, false, true},
    {"separator", 0x1A, true, false, false, false},
};

TEST(TermStyle, TheMonochromeRuleSetsEachStateApart) {
  const txt_term_caps_t caps = Caps(0, true, true);
  for (const Looks& l : kLooks) {
    SCOPED_TRACE(l.name);
    const txt_term_style_t style = TXT_TermStyle(l.attr, caps);
    EXPECT_EQ(style.fg, -1);
    EXPECT_EQ(style.bg, -1);
    EXPECT_EQ(style.bold, l.bold);
    EXPECT_EQ(style.dim, l.dim);
    EXPECT_EQ(style.underline, l.underline);
    EXPECT_EQ(style.reverse, l.reverse);
  }
  // What must read apart, on a terminal with every attribute and on a VT100 (no dim).
  struct Pair { unsigned char a, b; const char* why; };
  // Each pair must differ in the style as a whole, whichever attribute does it: the hover has
  // underline where the selection has reverse, and the disabled item is dim where the enabled one
  // is bold.
  static constexpr Pair kApart[] = {
      {0x7F, 0x1F, "the selection from the other entries"},
      {0x3F, 0x1F, "the hover from the other entries"},
      {0x3F, 0x7F, "the hover from the selection"},
      {0x71, 0x1F, "a title bar from the window's body"},
      {0x1B, 0x17, "a window's frame from the desktop"},
      {0x18, 0x1F, "a disabled item from an enabled one"},
  };
  // A copy that differs in one attribute. Without dim, a disabled item must still differ from an
  // enabled one.
  txt_term_caps_t vt100 = caps;
  vt100.attrs.dim = false;
  for (const txt_term_caps_t& c : {caps, vt100}) {
    for (const Pair& p : kApart) {
      SCOPED_TRACE(p.why);
      EXPECT_NE(TXT_TermStyle(p.a, c), TXT_TermStyle(p.b, c)) << "dim " << c.attrs.dim;
    }
  }
}

TEST(TermStyle, AMissingAttributeIsReplacedSoTheSelectionStillShows) {
  struct Case {
    const char* name;
    txt_term_attrs_t attrs;
    // Expected as a chain of replacements: reverse if there is one, otherwise underline, and with
    // neither only bold is left.
    bool underline, reverse, bold;  // of the selection, bright white on grey
  };
  static constexpr Case kCases[] = {
      {"all", {true, true, true, true}, false, true, true},
      {"no reverse", {false, true, true, true}, true, false, true},
      {"neither reverse nor underline", {false, true, false, true}, false, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_term_caps_t caps = Caps(0, true, true);
    caps.attrs = c.attrs;
    const txt_term_style_t style = TXT_TermStyle(0x7F, caps);
    EXPECT_EQ(style.underline, c.underline);
    EXPECT_EQ(style.reverse, c.reverse);
    EXPECT_EQ(style.bold, c.bold);
    // This is hardest in the last case. The selection has nothing but bold there, so the ordinary
    // text, bold when all attributes exist, must come out differently.
    EXPECT_NE(style, TXT_TermStyle(0x1F, caps)) << "the selection differs from the others";
  }
  // Black on grey, a title bar's text, with neither: bold marks it.
  txt_term_caps_t bare = Caps(0, true, true);
  // The values are positional: the first is reverse and the third underline, as the cases above
  // show. A new order of the struct's fields would change what these lists mean without an error.
  bare.attrs = {false, true, false, false};
  EXPECT_TRUE(TXT_TermStyle(0x70, bare).bold);
}

TEST(TermCaps, TheColourDepthFollowsTerminfoColortermAndNoColor) {
  struct Case {
    const char* name;
    txt_term_color_env_t env;
    int colors;
    bool direct;
  };
  // The environment holds COLORTERM, NO_COLOR and terminfo's colour count, in that order. A
  // NO_COLOR that is not empty wins over the rest. A count of -1 gives no colours even with
  // truecolor, while -2, no entry at all, falls back to eight. With 24bit set, a count of 16 is
  // raised to 256.
  static constexpr Case kCases[] = {
      {"xterm", {nullptr, nullptr, 8}, 8, false},
      {"xterm-256color", {nullptr, nullptr, 256}, 256, false},
      {"truecolor over 256", {"truecolor", nullptr, 256}, 256, true},
      {"24bit over 16", {"24bit", nullptr, 16}, 256, true},
      {"another COLORTERM", {"yes", nullptr, 16}, 16, false},
      {"vt100: no colours in terminfo", {nullptr, nullptr, -1}, 0, false},
      {"vt100 in a truecolor terminal", {"truecolor", nullptr, -1}, 0, false},
      {"no terminfo entry", {nullptr, nullptr, -2}, 8, false},
      {"NO_COLOR=1", {"truecolor", "1", 256}, 0, false},
      {"NO_COLOR empty", {nullptr, "", 256}, 256, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_term_caps_t caps;
    TXT_ApplyColorEnvironment(c.env, &caps);
    EXPECT_EQ(caps.colors, c.colors);
    EXPECT_EQ(caps.direct_color, c.direct);
  }
}

TEST(TermFrame, TheCursorRestsOnTheFocusEvenWhenNoCellChanged) {
  const txt_term_caps_t caps = Caps(16, true, true);
  TermFrameWriter writer(caps, ega_colors);
  VtScreen vt;
  Random rng{5};
  Cells cells = RandomCells(rng);
  vt.Feed(writer.Frame(cells.data(), true));
  EXPECT_FALSE(vt.cursor_shown) << "no focus: hidden";

  struct Step {
    const char* name;
    int focus_x, focus_y;
    bool focus_shown;
    int changed;  // a cell index changed before the frame, or -1
    bool shown;
  };
  // The steps depend on their order, since each starts with the cursor where the one before left
  // it. Moving or removing one changes what the next really tests, for example whether the cursor
  // has to be hidden again or was hidden already.
  static constexpr Step kSteps[] = {
      {"a focus appears", 4, 3, false, -1, false},
      {"it moves down with no cell changed", 4, 4, false, -1, false},
      {"it moves back up", 4, 3, false, -1, false},
      {"a cell changes far from it", 4, 3, false, 1900, false},
      {"the last column of the last row", 79, 24, false, 10, false},
      {"an edit point is shown", 20, 7, true, -1, true},
      {"it stays shown while it moves", 21, 7, true, 40, true},
      {"a focus not being edited hides it again", 4, 3, false, -1, false},
      {"shown once more", 4, 3, true, -1, true},
      {"no focus hides it", -1, -1, true, -1, false},
      {"outside the screen is none", 80, 3, true, -1, false},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    // Flipping the lowest bit of the character changes the cell whatever it held, which a fixed
    // new character would not guarantee on random cells.
    if (step.changed >= 0) cells[2 * step.changed] ^= 1;
    writer.SetFocus(step.focus_x, step.focus_y, step.focus_shown);
    vt.Feed(writer.Frame(cells.data(), true));
    EXPECT_TRUE(Shows(vt, cells, caps));
    EXPECT_EQ(vt.cursor_shown, step.shown);
    // Without a focus, or with one at column 80, only the hidden cursor is checked; its position
    // is then left open.
    if (step.focus_x >= 0 && step.focus_x < TXT_SCREEN_W) {
      EXPECT_EQ(vt.CursorX(), step.focus_x);
      EXPECT_EQ(vt.CursorY(), step.focus_y);
    }
  }
  writer.SetFocus(10, 12, true);
  vt.Feed(writer.Frame(cells.data(), true));
  EXPECT_EQ(writer.Frame(cells.data(), true), "") << "nothing to write once the cursor is there";
  writer.RequestRepaint();
  // Hides and moves the cursor behind the writer's back, as another program's output might.
  // Without the repaint the writer would take the cursor to be at 10,12 already and send nothing.
  vt.Feed("\x1b[?25l\x1b[H");
  vt.Feed(writer.Frame(cells.data(), true));
  EXPECT_TRUE(vt.cursor_shown) << "a repaint shows the cursor again";
  EXPECT_EQ(vt.CursorX(), 10);
  EXPECT_EQ(vt.CursorY(), 12);
}

// ---------------------------------------------------------------------------------------------
// The shorter ways of writing the same screen, where terminfo offers them.

txt_term_caps_t Offering(txt_term_caps_t caps, bool repeat, bool column, bool rows,
                         bool line_set_with_utf8 = false) {
  // Works on its own copy and sets these four whatever they were before, so two variants of the
  // same capabilities can be made from one base.
  caps.repeats_character = repeat;
  caps.moves_to_column = column;
  caps.moves_rows = rows;
  caps.line_set_with_utf8 = line_set_with_utf8;
  return caps;
}

// The line-drawing set shifted out to as G1, and a reverse index, as terminfo may offer them.
txt_term_caps_t Shifting(txt_term_caps_t caps) {
  // Leaves the four flags of Offering alone, so the two can be nested.
  caps.line_set_by_shift = true;
  caps.reverse_index = true;
  return caps;
}

TEST(TermCaps, TheShorterSequencesAreThoseTerminfoOffers) {
  struct Case {
    const char* term;
    bool repeat, column, rows, line_set;
    bool shift = false;  // the line-drawing set is G1, shifted out to
  };
  // An entry that leaves out the last value expects no shifting. An unknown terminal type must
  // offer none of the five, so that only the basic sequences are sent to it.
  static constexpr Case kCases[] = {
      {"xterm-256color", true, true, true, true},
      {"xterm", true, true, true, true},
      {"tmux-256color", false, true, true, false},  // "U8": Unicode lines in a UTF-8 locale
      {"screen", false, true, true, false},
      {"linux", false, true, true, false, true},  // and shifting out in any other
      {"vte-256color", true, true, true, true, true},
      {"konsole", false, true, true, true, true},
      {"vt100", false, false, false, true, true},  // a scroll region, no rows inserted or deleted
      {"no-such-terminal-type", false, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.term);
    const TerminalType type(c.term);
    EXPECT_EQ(type.caps().repeats_character, c.repeat);
    EXPECT_EQ(type.caps().moves_to_column, c.column);
    EXPECT_EQ(type.caps().moves_rows, c.rows);
    EXPECT_EQ(type.caps().line_set_with_utf8, c.line_set);
    EXPECT_EQ(type.caps().line_set_by_shift, c.shift);
  }
}

// A screen like a dialog over the desktop: the desktop's pattern, a window's frame and a pane
// of `rows` lines of text of its own, from line `first` of a longer list.
Cells PaneScreen(int first, int rows = 15) {
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
    cells[2 * i] = 0xB1;
    cells[2 * i + 1] = 0x17;
  }
  auto put = [&](int x, int y, unsigned char ch, unsigned char attr) {
    cells[2 * (y * TXT_SCREEN_W + x)] = ch;
    cells[2 * (y * TXT_SCREEN_W + x) + 1] = attr;
  };
  // The pane's borders stand in columns 20 and 59, with 38 columns of text between them, beginning
  // on row 4. Rows above and below it, and the columns beside it, keep the desktop's pattern.
  for (int y = 4; y < 4 + rows; ++y) {
    put(20, y, 0xB3, 0x1B);
    put(59, y, 0xB3, 0x1B);
    // Each line of the list its own text, unlike its neighbours'.
    const int n = first + y - 4;
    std::string line = std::to_string(n) + " ";
    // Seeded by the line's number, so a line has the same text wherever it stands. PaneScreen(10)
    // and PaneScreen(11) therefore share fourteen rows, one row apart, which is what the writer
    // has to notice.
    Random letters{static_cast<uint32_t>(n)};
    // A negative number works too. The cast wraps it to a large seed, and n % 9 is then zero or
    // negative, so line -3 gets 17 letters.
    for (int k = 0; k < 20 + n % 9; ++k) line += static_cast<char>('a' + letters.Next() % 26);
    for (int x = 21; x < 59; ++x) {
      const size_t k = static_cast<size_t>(x - 21);
      put(x, y, k < line.size() ? static_cast<unsigned char>(line[k]) : ' ', 0x1F);
    }
  }
  return cells;
}

TEST(TermFrame, WithTheShorterSequencesEverySuccessiveFrameStillShowsTheCells) {
  const txt_term_caps_t kOffered[] = {
      Offering(Caps(256, true, true), true, true, true, true),
      Offering(Caps(256, true, true), true, false, true, false),
      Offering(Caps(8, false, true), true, true, true),
      Offering(Caps(16, true, false), true, false, true, true),
      Offering(Caps(256, true, true, true), false, true, true),
      Shifting(Offering(Caps(256, true, true), false, true, true, true)),  // as VTE's entry
      Shifting(Offering(Caps(8, false, false), false, true, true)),       // the Linux console
  };
  for (const txt_term_caps_t& caps : kOffered) {
    SCOPED_TRACE(testing::Message() << "colors " << caps.colors << " utf8 " << caps.utf8
                                    << " rep " << caps.repeats_character);
    TermFrameWriter writer(caps, ega_colors);
    VtScreen vt(caps);
    Random rng{13};
    Cells cells = PaneScreen(0);
    // Each change is made after a frame has been checked and is written by the next one, so the
    // first frame is the untouched pane.
    for (int frame = 0; frame < 40; ++frame) {
      vt.Feed(writer.Frame(cells.data(), true));
      ASSERT_TRUE(Shows(vt, cells, caps)) << "frame " << frame;
      switch (frame % 4) {
        case 0: {  // a pane scrolled by a few lines either way, the rest as it was
          // Gives -3 to 3. After frame 8 the cells hold PaneScreen(7), so the pane then scrolls by
          // -2 to 4 lines, a move of none included.
          const int by = static_cast<int>(rng.Next() % 7) - 3;
          const Cells moved = PaneScreen(frame + by);
          // Copies rows 4 to 18 at their full width, which is the height of the pane; the other
          // rows keep whatever the earlier frames left there.
          std::copy(moved.begin() + 2 * 4 * TXT_SCREEN_W, moved.begin() + 2 * 19 * TXT_SCREEN_W,
                    cells.begin() + 2 * 4 * TXT_SCREEN_W);
          break;
        }
        case 1:  // runs of one cell, and scattered changes
          for (int k = 0; k < 5; ++k) {
            const int at = static_cast<int>(rng.Next() % (TXT_SCREEN_W * TXT_SCREEN_H - 30));
            const unsigned char ch = static_cast<unsigned char>(rng.Next());
            const unsigned char attr = static_cast<unsigned char>(rng.Next());
            // The limit is drawn anew at each step, so a run has at least 3 and at most 29 cells.
            // It starts at cell 1969 at the latest and so ends by cell 1997, within the screen.
            for (int i = at; i < at + 3 + static_cast<int>(rng.Next() % 27); ++i) {
              cells[2 * i] = ch;
              cells[2 * i + 1] = attr;
            }
          }
          for (int k = 0; k < 20; ++k) {
            cells[rng.Next() % TXT_SCREEN_BYTES] = static_cast<unsigned char>(rng.Next());
          }
          break;
        case 2: {  // whole rows moved up or down, by any amount
          const int shift = static_cast<int>(rng.Next() % 23) - 11;
          // The rows are read from a copy because source and target overlap. Copying in place
          // would read rows that this loop had already replaced.
          const Cells before = cells;
          const int top = static_cast<int>(rng.Next() % 10);
          for (int y = top; y < TXT_SCREEN_H; ++y) {
            // Rows that would come from outside the screen repeat its edge row: with a shift of
            // 11, row 20 asks for row 31 and gets row 24.
            const int from = std::clamp(y + shift, 0, TXT_SCREEN_H - 1);
            std::copy(before.begin() + 2 * from * TXT_SCREEN_W,
                      before.begin() + 2 * (from + 1) * TXT_SCREEN_W,
                      cells.begin() + 2 * y * TXT_SCREEN_W);
          }
          break;
        }
        default:
          // Frames 3, 11, 19, 27 and 35 give a random screen, and 7, 15, 23, 31 and 39 a new pane,
          // so rows are moved both on orderly and on random contents.
          cells = frame % 8 == 3 ? RandomCells(rng) : PaneScreen(frame);
      }
    }
    // Counted over all forty frames. The comparisons above would also pass if the writer sent each
    // row in full, so this proves that the shorter way was taken at all.
    EXPECT_GT(vt.rows_moved, 0) << "rows were moved";
    if (caps.repeats_character) {
      EXPECT_GT(vt.repeats, 0) << "characters were repeated";
    }
  }
}

TEST(TermFrame, AScrollingPaneMovesItsRowsAndWritesOnlyTheLinesThatCameIn) {
  struct Case {
    const char* name;
    int from, to;  // the pane's first line before and after
    bool repeat;   // the rows that come in, the desktop's pattern beside the pane included, are
                   // cheap enough to move five lines only where a run can be repeated
  };
  static constexpr Case kCases[] = {
      {"one line down", 10, 11, false},
      {"one line up", 10, 9, false},
      {"five lines down", 10, 15, true},
      {"five lines up", 15, 10, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The repeat flag also turns on the line set. In UTF-8 the desktop's shade is three bytes and
    // cannot be repeated, but in the line set it is the single letter a.
    const txt_term_caps_t caps = Offering(Caps(256, true, true), c.repeat, false, true, c.repeat);
    TermFrameWriter writer(caps, ega_colors);
    // The same capabilities except for moving rows. It is given the same first frame, so its
    // second frame is a fair measure of what the change costs without a move.
    TermFrameWriter writing_all(Offering(caps, c.repeat, false, false, c.repeat), ega_colors);
    VtScreen vt(caps);
    Cells cells = PaneScreen(c.from);
    vt.Feed(writer.Frame(cells.data(), true));
    writing_all.Frame(cells.data(), true);
    cells = PaneScreen(c.to);
    vt.printed = vt.rows_moved = 0;
    const std::string moved = writer.Frame(cells.data(), true);
    vt.Feed(moved);
    EXPECT_TRUE(Shows(vt, cells, caps));
    EXPECT_EQ(vt.rows_moved, 1);
    const int lines_in = std::min(std::abs(c.to - c.from), 15);
    // The terminal moves whole rows, the desktop beside the pane included, so the rows that come
    // in are empty over all 80 columns. Five lines make 400 cells, repeated ones counted.
    EXPECT_EQ(vt.printed, lines_in * TXT_SCREEN_W) << "the rows that came in, and no more";
    EXPECT_LT(moved.size(), writing_all.Frame(cells.data(), true).size());
  }
}

TEST(TermFrame, ARunOfOneCellIsWrittenOnceAndRepeated) {
  Cells cells{};
  for (int i = 0; i < TXT_SCREEN_BYTES; i += 2) {
    cells[i] = 0xB1;  // the desktop's shade
    cells[i + 1] = 0x17;
  }
  for (int x = 10; x < 14; ++x) cells[2 * (3 * TXT_SCREEN_W + x)] = 'a';  // too short to pay
  for (int x = 20; x < 40; ++x) cells[2 * (4 * TXT_SCREEN_W + x)] = 0xC4;  // a line
  cells[2 * (4 * TXT_SCREEN_W + 40)] = 0xB4;  // and its end
  struct Case {
    const char* name;
    txt_term_caps_t caps;
    std::vector<std::string> written;  // bytes found in the frame
    size_t at_most;
  };
  // The repeat count leaves out the cell already printed: 79 after one a fills a row. Row 3 is 10
  // shades, four letters and 66 shades. Without the line set, the cells alone take 5,992 bytes,
  // hence the much higher limit.
  const Case kCases[] = {
      {"UTF-8 with the line set", Offering(Caps(16, true, true), true, false, false, true),
       {"\x1b(0a\x1b[79b", "a\x1b[9b\x1b(Baaaa\x1b(0a\x1b[65b", "a\x1b[19bq\x1b[19bu"},
       900},
      // Only characters of one byte are repeated: the shade in UTF-8 is three.
      {"UTF-8 alone", Offering(Caps(16, true, true), true, false, false, false),
       {"\xe2\x96\x92\xe2\x96\x92", "aaaa\xe2\x96\x92"}, 7000},
      {"the C locale", Offering(Caps(16, false, true), true, false, false, false),
       {"\x1b(0a\x1b[79b", "a\x1b[9b\x1b(Baaaa\x1b(0a\x1b[65b"}, 900},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TermFrameWriter writer(c.caps, ega_colors);
    VtScreen vt(c.caps);
    const std::string frame = writer.Frame(cells.data(), true);
    vt.Feed(frame);
    EXPECT_TRUE(Shows(vt, cells, c.caps));
    for (const std::string& bytes : c.written) {
      EXPECT_NE(frame.find(bytes), std::string::npos) << bytes;
    }
    EXPECT_LE(frame.size(), c.at_most);
  }

  // A change inside a run already shown: the run is written from the first changed cell to
  // the last, the cells around it left alone.
  const txt_term_caps_t caps = Offering(Caps(16, true, true), true, false, false, true);
  TermFrameWriter writer(caps, ega_colors);
  VtScreen vt(caps);
  vt.Feed(writer.Frame(cells.data(), true));
  for (int x = 30; x < 50; ++x) cells[2 * (10 * TXT_SCREEN_W + x)] = ' ';
  vt.printed = 0;
  const std::string change = writer.Frame(cells.data(), true);
  vt.Feed(change);
  EXPECT_TRUE(Shows(vt, cells, caps));
  EXPECT_EQ(vt.printed, 20);
  // Rows and columns count from 1 on the terminal, so row 10, column 30 is 11;31. The switch to
  // ASCII is needed because the shades before it were written in the line set, and one blank
  // repeated 19 times makes the 20 cells.
  EXPECT_EQ(change, "\x1b[11;31H\x1b(B \x1b[19b");

  // Without the capability, every cell is written.
  TermFrameWriter plain(Caps(16, true, true), ega_colors);
  // A repeat ends in the letter b, and no cell holds that letter, so a b directly before a shade's
  // first byte could only come from a repeat.
  EXPECT_EQ(plain.Frame(cells.data(), true).find("b\xe2"), std::string::npos);
}

TEST(TermFrame, TheCursorTakesTheShortestWayToTheFocus) {
  struct Step {
    int x, y;
    const char* bytes;        // with the terminal's moves alone,
    const char* with_column;  // with the column address,
    const char* with_ri;      // and with the reverse index too
  };
  // Each step starts where the last one ended. A return is one byte for column 0, and home is
  // shorter than going up and back. A count of one is left out. In these steps the column address
  // saves nothing: \x1b[25G is as long as \x1b[31D, and the relative move is expected.
  static constexpr Step kSteps[] = {
      {55, 7, "\x1b[8;56H", "\x1b[8;56H", "\x1b[8;56H"},
      {24, 7, "\x1b[31D", "\x1b[31D", "\x1b[31D"},
      {23, 7, "\x1b[D", "\x1b[D", "\x1b[D"},
      {23, 8, "\x1b[B", "\x1b[B", "\x1b[B"},
      {23, 20, "\x1b[12B", "\x1b[12B", "\x1b[12B"},
      {23, 11, "\x1b[9A", "\x1b[9A", "\x1b[9A"},
      {70, 11, "\x1b[47C", "\x1b[47C", "\x1b[47C"},
      {0, 11, "\r", "\r", "\r"},
      {9, 11, "\x1b[9C", "\x1b[9C", "\x1b[9C"},
      {4, 11, "\x1b[5D", "\x1b[5D", "\x1b[5D"},
      {4, 10, "\x1b[A", "\x1b[A", "\x1bM"},
      {0, 0, "\x1b[H", "\x1b[H", "\x1b[H"},
  };
  for (const int variant : {0, 1, 2}) {
    SCOPED_TRACE(variant == 0 ? "moves alone" : variant == 1 ? "column address" : "and RI");
    txt_term_caps_t caps = Offering(Caps(16, true, true), false, variant > 0, false);
    // The variants build on each other: the last has both the column address and the reverse
    // index, which saves one byte when going up a single row.
    caps.reverse_index = variant == 2;
    TermFrameWriter writer(caps, ega_colors);
    VtScreen vt(caps);
    Random rng{17};
    const Cells cells = RandomCells(rng);
    vt.Feed(writer.Frame(cells.data(), true));
    for (const Step& step : kSteps) {
      SCOPED_TRACE(testing::Message() << step.x << "," << step.y);
      writer.SetFocus(step.x, step.y, false);
      // The cells are the same in each step and the cursor stays hidden, so the bytes are the
      // cursor's move and nothing else.
      const std::string bytes = writer.Frame(cells.data(), true);
      vt.Feed(bytes);
      EXPECT_EQ(bytes, variant == 0 ? step.bytes : variant == 1 ? step.with_column : step.with_ri);
      EXPECT_EQ(vt.CursorX(), step.x);
      EXPECT_EQ(vt.CursorY(), step.y);
    }
  }
}

TEST(TermFrame, WhereRowsAwayFromTheFocusChangeTheCursorMovesOntoItOnItsOwnAfterwards) {
  const txt_term_caps_t caps = Caps(16, true, true);
  TermFrameWriter writer(caps, ega_colors);
  VtScreen vt(caps);
  Cells cells = PaneScreen(0);
  writer.SetFocus(22, 6, false);
  const TermFrameWriter::Parts first = writer.FrameInParts(cells.data(), true);
  vt.Feed(first.cells);
  EXPECT_EQ(first.onto_focus, "") << "the first frame is one part, read whole";
  EXPECT_EQ(vt.CursorY(), 6);

  // The cells and the focus carry over from step to step. What decides is whether characters
  // change on rows other than the focus's own, and whether the focus's row has anything to read.
  struct Step {
    const char* name;
    int focus_x, focus_y;
    bool editing;
    std::vector<int> text_rows;  // rows whose characters change
    int colour_row;              // a row whose colours change, or -1
    bool in_parts;
  };
  const Step kSteps[] = {
      {"the selection moves: colours only", 22, 7, false, {}, 7, false},
      {"typing on the focus's row", 30, 7, true, {7}, -1, false},
      {"a window closes: other rows change", 22, 9, false, {12}, -1, true},
      {"the focus on the row written last", 22, 12, false, {3, 12}, -1, true},
      {"the same while typing: the cursor hidden meanwhile", 25, 12, true, {3}, -1, true},
      {"the focus's row and others change", 22, 5, false, {5, 10}, -1, true},
      // An empty box without a label: the reader reads the window that opened, its title
      // first, and not a row of borders and blanks.
      {"the focus on a row with nothing to read", 22, 20, false, {12}, -1, false},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    for (const int row : step.text_rows) {
      // Adding one gives each of these 18 cells a different character, whatever earlier steps made
      // of it.
      for (int x = 22; x < 40; ++x) ++cells[2 * (row * TXT_SCREEN_W + x)];
    }
    if (step.colour_row >= 0) {
      // Turns 0x1F into 0x7F, the look of the selection, and leaves the characters as they are.
      for (int x = 22; x < 40; ++x) cells[2 * (step.colour_row * TXT_SCREEN_W + x) + 1] ^= 0x60;
    }
    writer.SetFocus(step.focus_x, step.focus_y, step.editing);
    const TermFrameWriter::Parts parts = writer.FrameInParts(cells.data(), true);
    vt.Feed(parts.cells);
    EXPECT_TRUE(Shows(vt, cells, caps)) << "the first part holds every cell";
    if (step.in_parts) {
      // The cursor must arrive on the focus's row with the second part, as a move of its own, so
      // the first part has to leave it on another row, hidden even while editing.
      EXPECT_NE(vt.CursorY(), step.focus_y) << "the cursor waits off the focus's row";
      EXPECT_FALSE(vt.cursor_shown);
      EXPECT_NE(parts.onto_focus, "");
      vt.printed = 0;
      vt.Feed(parts.onto_focus);
      EXPECT_EQ(vt.printed, 0) << "the second part only moves the cursor";
    } else {
      EXPECT_EQ(parts.onto_focus, "");
    }
    // Holds in both cases: by now the model has been fed all there was, so the split must not
    // change where the cursor ends or whether it shows.
    EXPECT_EQ(vt.CursorX(), step.focus_x);
    EXPECT_EQ(vt.CursorY(), step.focus_y);
    EXPECT_EQ(vt.cursor_shown, step.editing);
  }
  // One part, as Frame gives it, for whoever does not split.
  for (int x = 22; x < 40; ++x) ++cells[2 * (15 * TXT_SCREEN_W + x)];
  writer.SetFocus(22, 8, false);
  vt.Feed(writer.Frame(cells.data(), true));
  EXPECT_TRUE(Shows(vt, cells, caps));
  EXPECT_EQ(vt.CursorY(), 8);
}

}  // namespace
