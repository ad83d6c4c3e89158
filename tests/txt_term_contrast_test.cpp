// The selection reads on the palettes terminal users have: for each terminal type of eight and
// sixteen colours, as terminfo describes it, the frame writer's bytes are replayed into a
// terminal model, and the colours the model ends up showing are looked up in xterm's default
// palette and the Linux console's. The selected item's text must have a WCAG contrast of at
// least 4.5:1 there, and the selected item must stay apart from the unselected ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "support/terminal_type.h"
#include "support/vt_screen.h"
#include "term_caps.h"
#include "term_frame.h"

namespace {

struct Rgb {
  int r, g, b;
};
using Palette = std::array<Rgb, 16>;

// ANSI order: black, red, green, yellow, blue, magenta, cyan, white, then the bright ones.
constexpr Palette kXtermPalette = {{{0x00, 0x00, 0x00}, {0xcd, 0x00, 0x00}, {0x00, 0xcd, 0x00},
                                    {0xcd, 0xcd, 0x00}, {0x00, 0x00, 0xee}, {0xcd, 0x00, 0xcd},
                                    {0x00, 0xcd, 0xcd}, {0xe5, 0xe5, 0xe5}, {0x7f, 0x7f, 0x7f},
                                    {0xff, 0x00, 0x00}, {0x00, 0xff, 0x00}, {0xff, 0xff, 0x00},
                                    {0x5c, 0x5c, 0xff}, {0xff, 0x00, 0xff}, {0x00, 0xff, 0xff},
                                    {0xff, 0xff, 0xff}}};
constexpr Palette kConsolePalette = {{{0x00, 0x00, 0x00}, {0xaa, 0x00, 0x00}, {0x00, 0xaa, 0x00},
                                      {0xaa, 0x55, 0x00}, {0x00, 0x00, 0xaa}, {0xaa, 0x00, 0xaa},
                                      {0x00, 0xaa, 0xaa}, {0xaa, 0xaa, 0xaa}, {0x55, 0x55, 0x55},
                                      {0xff, 0x55, 0x55}, {0x55, 0xff, 0x55}, {0xff, 0xff, 0x55},
                                      {0x55, 0x55, 0xff}, {0xff, 0x55, 0xff}, {0x55, 0xff, 0xff},
                                      {0xff, 0xff, 0xff}}};

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, TheWcagRatioOfKnownPairs) {
  EXPECT_NEAR(Contrast({0, 0, 0}, {255, 255, 255}), 21.0, 0.01);
  EXPECT_NEAR(Contrast({255, 255, 255}, {0xe5, 0xe5, 0xe5}), 1.26, 0.01);
  EXPECT_NEAR(Contrast({0x77, 0x77, 0x77}, {255, 255, 255}), 4.48, 0.01);
}

// The looks of the items of a menu, as the toolkit draws them.
struct Look {
  const char* name;
  unsigned char attr;
};
constexpr Look kSelected = {"selected", 0x7F};
constexpr Look kUnselected[] = {
    {"unselected", 0x1F},
    {"hovered", 0x3F},
    {"being edited", 0x0F},
};

// One cell of each look in a row, written by the frame writer and replayed into the model; the
// colours the model shows, in the palette.
struct Shown {
  Rgb fg, bg;
};

std::array<Shown, 4> ShowLooks(const txt_term_caps_t& caps, const Palette& palette) {
  std::array<unsigned char, TXT_SCREEN_BYTES> cells{};
  const unsigned char attrs[4] = {kSelected.attr, kUnselected[0].attr, kUnselected[1].attr,
                                  kUnselected[2].attr};
  for (int i = 0; i < 4; ++i) {
    cells[2 * i] = 'x';
    cells[2 * i + 1] = attrs[i];
  }
  TermFrameWriter writer(caps, ega_colors);
  VtScreen vt(caps);
  vt.Feed(writer.Frame(cells.data(), true));
  std::array<Shown, 4> shown{};
  for (int i = 0; i < 4; ++i) {
    const VtScreen::Cell& cell = vt.At(i, 0);
    EXPECT_TRUE(cell.fg >= 0 && cell.fg < 16 && cell.bg >= 0 && cell.bg < 8)
        << "a colour of the terminal's sixteen: fg " << cell.fg << " bg " << cell.bg;
    if (cell.fg < 0 || cell.bg < 0 || cell.fg >= 16 || cell.bg >= 16) continue;
    // Both xterm (its default boldColors) and the console show bold text in the bright colour.
    const int fg = cell.bold && cell.fg < 8 ? cell.fg + 8 : cell.fg;
    shown[i] = cell.reverse ? Shown{palette[cell.bg], palette[fg]}
                            : Shown{palette[fg], palette[cell.bg]};
  }
  return shown;
}

TEST(SelectionContrast, TheSelectionReadsAndStandsApartOnEveryPalette) {
  struct Type {
    const char* term;
    int colors;
  };
  static constexpr Type kTypes[] = {
      {"xterm", 8},          // Debian's xterm
      {"xterm-16color", 16},
      {"linux", 8},          // the console
      {"screen", 8},
      {"rxvt", 8},
  };
  struct NamedPalette {
    const char* name;
    const Palette* palette;
  };
  const NamedPalette kPalettes[] = {{"xterm", &kXtermPalette}, {"Linux console", &kConsolePalette}};
  for (const Type& type : kTypes) {
    const TerminalType terminal(type.term);
    ASSERT_EQ(terminal.caps().colors, type.colors) << type.term << ": terminfo's colours";
    for (const NamedPalette& p : kPalettes) {
      SCOPED_TRACE(testing::Message() << "TERM=" << type.term << ", " << p.name << " palette");
      const std::array<Shown, 4> shown = ShowLooks(terminal.caps(), *p.palette);
      const Shown& selected = shown[0];
      EXPECT_GE(Contrast(selected.fg, selected.bg), 4.5) << "the selected item's text";
      for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(kUnselected[i - 1].name);
        // Apart by its bar or by its text, as clearly as a control is from what is around it.
        const double by_bar = Contrast(selected.bg, shown[i].bg);
        const double by_text = Contrast(selected.fg, shown[i].fg);
        EXPECT_GE(std::max(by_bar, by_text), 3.0)
            << "bar " << by_bar << ":1, text " << by_text << ":1";
      }
    }
  }
}

TEST(SelectionContrast, TheWindowsPaletteKeepsTheWindowsSelection) {
  // At 256 colours and in 24-bit colour the terminal shows the window's own palette: the
  // selection is bright white on grey there, as in the window.
  txt_term_caps_t caps;
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "24-bit" : "256 colours");
    caps.colors = 256;
    caps.direct_color = direct;
    const txt_term_style_t style = TXT_TermStyle(kSelected.attr, caps);
    EXPECT_EQ(style.fg, TXT_COLOR_BRIGHT_WHITE);
    EXPECT_EQ(style.bg, TXT_COLOR_GREY);
  }
  // Other cells on grey keep their colours at every depth: a title bar, the desktop's bars.
  for (const int colors : {8, 16, 256}) {
    caps.colors = colors;
    caps.direct_color = false;
    EXPECT_EQ(TXT_TermStyle(0x71, caps).fg, TXT_COLOR_BLUE) << colors;
    EXPECT_EQ(TXT_TermStyle(0x70, caps).fg, TXT_COLOR_BLACK) << colors;
  }
}

}  // namespace
