// The window scale: its choice from TEXTSCREEN_SCALE and the desktop's size, the window's
// size, every font pixel drawn as a k x k block, partial refreshes and the mouse's cell at
// every scale.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sdl_scale.h"
#include "support/headless_screen.h"
#include "txt_sdl.h"

namespace {

// The table pins one rule: without a usable named value, the scale is the largest k up to 4 for
// which 640k x 400k stays within three quarters of the desktop in both directions, and 1 when none
// fits or the size is unknown. For 1707x1067 the limits are 1280.25 and 800.25, so 1280x800 fits
// and k is 2; at 1706 the width limit drops to 1279.5 and k is 1. A valid named value skips the
// size check.
TEST(ScaleChoice, FromTheEnvironmentAndTheDesktopSize) {
  struct Case {
    const char* name;
    const char* env;
    int desktop_w, desktop_h;
    int scale;
    bool rejected;
  };
  static constexpr Case kCases[] = {
      {"unknown desktop", nullptr, 0, 0, 1, false},
      {"unknown height", nullptr, 2560, 0, 1, false},
      {"negative size", nullptr, -1, -1, 1, false},
      {"1024x768", nullptr, 1024, 768, 1, false},
      {"smaller than the window", nullptr, 640, 480, 1, false},
      {"1280x800: 1280 is not within 960", nullptr, 1280, 800, 1, false},
      {"1707x1067: 1280x800 just fits", nullptr, 1707, 1067, 2, false},
      {"1706 wide: 1280 is over three quarters", nullptr, 1706, 1067, 1, false},
      {"1920x1080", nullptr, 1920, 1080, 2, false},
      {"2560x1440: 1200 rows are over 1080", nullptr, 2560, 1440, 2, false},
      {"2560x1600: exactly 1920x1200", nullptr, 2560, 1600, 3, false},
      {"3840x2160", nullptr, 3840, 2160, 4, false},
      {"7680x4320: at most 4", nullptr, 7680, 4320, 4, false},
      {"wide and low: the height decides", nullptr, 7680, 1080, 2, false},
      {"named 1 on a large desktop", "1", 3840, 2160, 1, false},
      {"named 2 over three quarters", "2", 1024, 768, 2, false},
      {"named 4, desktop unknown", "4", 0, 0, 4, false},
      {"named 3", "3", 2560, 1600, 3, false},
      {"empty: as if unset", "", 2560, 1600, 3, false},
      {"0", "0", 2560, 1600, 3, true},
      {"5", "5", 2560, 1600, 3, true},
      {"-1", "-1", 1024, 768, 1, true},
      {"22", "22", 1024, 768, 1, true},
      {"2x", "2x", 0, 0, 1, true},
      {"leading space", " 2", 1920, 1080, 2, true},
      {"trailing newline", "3\n", 1024, 768, 1, true},
      {"a word", "large", 3840, 2160, 4, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const txt_scale_choice_t got = TXT_ChooseScale(c.env, c.desktop_w, c.desktop_h);
    // A rejected value still gets the desktop's choice, not a fixed 1: "0" on 2560x1600 expects 3
    // together with the rejected flag.
    EXPECT_EQ(got.scale, c.scale);
    EXPECT_EQ(got.value_rejected, c.rejected);
  }
}

// The screen opened under the dummy driver with a font and a TEXTSCREEN_SCALE value.
class ScaledScreen {
 public:
  // The variables are set before TXT_Init because the opening takes the font and scale from them;
  // the last argument 1 replaces a value already in the environment.
  ScaledScreen(const char* font, const char* scale) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("TEXTSCREEN_FONT", font, 1);
    setenv("TEXTSCREEN_SCALE", scale, 1);
    // The result is kept rather than asserted, since a fatal googletest assertion cannot be used
    // in a constructor; each test asserts opened() before it touches the surface.
    opened_ = TXT_Init() == 1;
    // As a program does: the toolkit hands back what it has to say and prints nothing itself.
    for (const std::string& line : TXT_InitWarnings()) std::fprintf(stderr, "%s\n", line.c_str());
  }
  // Runs at the end of each loop pass, so one screen is closed before the next opens with another
  // font or scale. Font and scale are unset for the tests that follow; the dummy driver stays set.
  ~ScaledScreen() {
    if (opened_) {
      TXT_Shutdown();
    }
    unsetenv("TEXTSCREEN_FONT");
    unsetenv("TEXTSCREEN_SCALE");
  }
  bool opened() const { return opened_; }

 private:
  bool opened_;
};

// Any name but "small" gives the main font, which is how "normal" in the tables is resolved.
const txt_font_t& FontNamed(const std::string& name) {
  return name == "small" ? small_font : main_font;
}

// Every cell a different glyph and colour pair, no cell blinking.
void FillWithGlyphs() {
  unsigned char* data = TXT_GetScreenData();
  for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
    // 7 and 256 share no factor, so 256 cells in a row show each glyph once and a block drawn from
    // a neighbouring cell is likely to be noticed.
    data[i * 2] = static_cast<unsigned char>((i * 7 + 3) % 256);
    // The background takes bits 4 to 6 and i % 8 never reaches bit 7, the blink bit, so the
    // picture does not depend on the clock. Cell 10 gets glyph 73 and attribute 0x21.
    data[i * 2 + 1] = static_cast<unsigned char>((i % 8) << 4 | ((i / 8) % 16));
  }
}

// The colour of surface pixel (px, py) if every font pixel of the buffer's cells were a k x k
// block, and blinking cells showed their glyph.
int ExpectedPixel(const txt_font_t& font, int k, int px, int py) {
  // Works backwards from the surface: window pixel to font pixel to cell. With the 8x16 font at k
  // = 3, pixel (50, 100) is font pixel (16, 33), which is column 0 of row 1 in cell (2, 2). The
  // cell is read from the live buffer, so the buffer must not change between the refresh and the
  // check.
  const int fx = px / k;
  const int fy = py / k;
  const int cx = fx / static_cast<int>(font.w);
  const int cy = fy / static_cast<int>(font.h);
  const unsigned char* cell = TXT_GetScreenData() + (cy * TXT_SCREEN_W + cx) * 2;
  // A glyph is font.h bytes, one for each row, with the leftmost pixel in the top bit.
  const uint8_t bits = font.data[cell[0] * font.h + static_cast<uint32_t>(fy) % font.h];
  const bool set = bits & (0x80 >> (static_cast<uint32_t>(fx) % font.w));
  // The result is a palette index, comparable with a byte of the 8-bit surface. The mask 0x07
  // drops the blink bit from the background.
  return set ? (cell[1] & 0x0F) : ((cell[1] >> 4) & 0x07);
}

// The first pixel of the surface that differs from ExpectedPixel within the pixel rectangle,
// as text; empty when all agree.
std::string FirstWrongPixel(const txt_font_t& font, int k, int x1, int y1, int x2, int y2) {
  const SDL_Surface* s = SDL_GetVideoSurface();
  for (int py = y1; py < y2; ++py) {
    // Rows are stepped by pitch, not by width, because SDL may pad the end of a row.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + py * s->pitch;
    for (int px = x1; px < x2; ++px) {
      const int want = ExpectedPixel(font, k, px, py);
      if (row[px] != want) {
        return "pixel (" + std::to_string(px) + "," + std::to_string(py) + ") is " +
               std::to_string(row[px]) + ", want " + std::to_string(want);
      }
    }
  }
  return "";
}

// Writes straight to SDL's surface, without the toolkit knowing. A pixel that still has this
// colour after a refresh shows that the refresh did not draw it.
void PaintSurface(int c) {
  SDL_Surface* s = SDL_GetVideoSurface();
  std::memset(s->pixels, c, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
}

struct FontAndScale {
  const char* font;
  int k;
};

constexpr FontAndScale kEveryFontAndScale[] = {
    {"normal", 1}, {"normal", 2}, {"normal", 3}, {"normal", 4},
    {"small", 1},  {"small", 2},  {"small", 3},  {"small", 4},
};

TEST(ScaledWindow, IsTheFontsWindowTimesKWithEveryFontPixelAKByKBlock) {
  for (const FontAndScale& c : kEveryFontAndScale) {
    SCOPED_TRACE(std::string(c.font) + " at " + std::to_string(c.k));
    const std::string k = std::to_string(c.k);
    ScaledScreen screen(c.font, k.c_str());
    ASSERT_TRUE(screen.opened()) << SDL_GetError();
    const txt_font_t& font = FontNamed(c.font);
    const SDL_Surface* s = SDL_GetVideoSurface();
    EXPECT_EQ(TXT_GetScreenScale(), c.k);
    EXPECT_EQ(s->w, 80 * static_cast<int>(font.w) * c.k);
    EXPECT_EQ(s->h, 25 * static_cast<int>(font.h) * c.k);
    EXPECT_EQ(s->format->BitsPerPixel, 8);
    FillWithGlyphs();
    // Painted before the first refresh, so that a cell the refresh misses does not pass on what
    // the surface held earlier.
    PaintSurface(TXT_COLOR_BRIGHT_MAGENTA);
    TXT_UpdateScreen();
    EXPECT_EQ(FirstWrongPixel(font, c.k, 0, 0, s->w, s->h), "");
  }
}

TEST(ScaledWindow, AnAreaRefreshRedrawsExactlyItsCellsBlocks) {
  // x, y, w, h are passed to the call; x1, y1, x2, y2 are the cells expected to be redrawn, with
  // the end excluded. They differ where the area leaves the screen: 75 + 10 is cut to 80 and 20 +
  // 10 to 25.
  struct Area { const char* name; int x, y, w, h, x1, y1, x2, y2; };
  static constexpr Area kAreas[] = {
      {"one cell at an odd column", 7, 3, 1, 1, 7, 3, 8, 4},
      {"a rectangle", 10, 5, 13, 4, 10, 5, 23, 9},
      {"over the bottom right", 75, 20, 10, 10, 75, 20, 80, 25},
  };
  for (const FontAndScale& c : kEveryFontAndScale) {
    if (c.k == 1) {
      continue;
    }
    const std::string k = std::to_string(c.k);
    ScaledScreen screen(c.font, k.c_str());
    ASSERT_TRUE(screen.opened()) << SDL_GetError();
    const txt_font_t& font = FontNamed(c.font);
    const int cw = static_cast<int>(font.w) * c.k;
    const int ch = static_cast<int>(font.h) * c.k;
    FillWithGlyphs();
    for (const Area& a : kAreas) {
      SCOPED_TRACE(std::string(c.font) + " at " + k + ": " + a.name);
      // Painted again for each area, otherwise the blocks drawn for the previous area would count
      // as drawn by this one.
      PaintSurface(TXT_COLOR_BRIGHT_MAGENTA);
      TXT_UpdateScreenArea(a.x, a.y, a.w, a.h);
      EXPECT_EQ(FirstWrongPixel(font, c.k, a.x1 * cw, a.y1 * ch, a.x2 * cw, a.y2 * ch), "");
      // Every pixel outside the cells' blocks is left as it was.
      const SDL_Surface* s = SDL_GetVideoSurface();
      int untouched = 0;
      int outside = 0;
      for (int py = 0; py < s->h; ++py) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + py * s->pitch;
        for (int px = 0; px < s->w; ++px) {
          // In pixels, the end again excluded: with the 8x16 font at k = 2, cell (7, 3) covers
          // columns 112 to 127 and rows 96 to 127.
          const bool in = px >= a.x1 * cw && px < a.x2 * cw && py >= a.y1 * ch && py < a.y2 * ch;
          if (!in) {
            ++outside;
            untouched += row[px] == TXT_COLOR_BRIGHT_MAGENTA;
          }
        }
      }
      // Comparing two counts gives one failure for an area instead of one for each wrong pixel.
      EXPECT_EQ(untouched, outside);
    }
  }
}

TEST(ScaledWindow, AFullRefreshRedrawsOnlyTheBlocksOfTheCellsThatChanged) {
  for (const FontAndScale& c : kEveryFontAndScale) {
    if (c.k == 1) {
      continue;
    }
    const std::string k = std::to_string(c.k);
    SCOPED_TRACE(std::string(c.font) + " at " + k);
    ScaledScreen screen(c.font, k.c_str());
    ASSERT_TRUE(screen.opened());
    const txt_font_t& font = FontNamed(c.font);
    const int cw = static_cast<int>(font.w) * c.k;
    const int ch = static_cast<int>(font.h) * c.k;
    FillWithGlyphs();
    // This refresh makes the buffer's content the last one drawn. Without it the next full refresh
    // would find more than one changed cell. The paint that follows changes the surface but not
    // the buffer, so it must not cause a redraw.
    TXT_UpdateScreen();
    PaintSurface(TXT_COLOR_BRIGHT_MAGENTA);
    unsigned char* cell = TXT_GetScreenData() + (12 * TXT_SCREEN_W + 41) * 2;
    // The cell is number 1001, which the fill gave glyph 98 and attribute 0x1D, so both bytes
    // change. The new colours, 14 on 4, differ from the paint, so a pixel left undrawn in the
    // block is caught.
    cell[0] = 'Q';
    cell[1] = 0x4E;
    TXT_UpdateScreen();
    EXPECT_EQ(FirstWrongPixel(font, c.k, 41 * cw, 12 * ch, 42 * cw, 13 * ch), "");
    const SDL_Surface* s = SDL_GetVideoSurface();
    int redrawn_outside = 0;
    for (int py = 0; py < s->h; ++py) {
      const auto* row = static_cast<const uint8_t*>(s->pixels) + py * s->pitch;
      for (int px = 0; px < s->w; ++px) {
        const bool in = px >= 41 * cw && px < 42 * cw && py >= 12 * ch && py < 13 * ch;
        redrawn_outside += !in && row[px] != TXT_COLOR_BRIGHT_MAGENTA;
      }
    }
    EXPECT_EQ(redrawn_outside, 0);
  }
}

TEST(ScaledWindow, BlinkingCellsFollowTheClockAtScale) {
  ScaledScreen screen("normal", "3");
  ASSERT_TRUE(screen.opened());
  unsigned char* data = TXT_GetScreenData();
  // Cell (2, 2) of the 8x16 font at scale 3 covers columns 48 to 71 and rows 96 to 143, the bounds
  // used below.
  data[(2 * 80 + 2) * 2] = 'B';
  data[(2 * 80 + 2) * 2 + 1] = 0x9E;  // yellow on blue, blinking
  const SDL_Surface* s = SDL_GetVideoSurface();
  for (bool odd : {false, true}) {
    SCOPED_TRACE(odd ? "glyph phase" : "background phase");
    // The buffer is the same in both passes, so the glyph can appear in the second one only if the
    // refresh redraws a blinking cell for its phase and not just for changed bytes.
    txt_test::RefreshInBlinkPhase(odd);
    if (odd) {
      EXPECT_EQ(FirstWrongPixel(main_font, 3, 48, 96, 72, 144), "");
      continue;
    }
    for (int py = 96; py < 144; ++py) {
      for (int px = 48; px < 72; ++px) {
        // Fatal, so a wrong phase stops at its first pixel instead of reporting up to 1152 of
        // them.
        ASSERT_EQ(static_cast<const uint8_t*>(s->pixels)[py * s->pitch + px], TXT_COLOR_BLUE)
            << px << "," << py;
      }
    }
  }
}

TEST(ScaledWindow, MousePixelsMapToTheirCellsAtEveryScale) {
  for (const FontAndScale& c : kEveryFontAndScale) {
    const std::string k = std::to_string(c.k);
    ScaledScreen screen(c.font, k.c_str());
    ASSERT_TRUE(screen.opened());
    const txt_font_t& font = FontNamed(c.font);
    const int cw = static_cast<int>(font.w) * c.k;
    const int ch = static_cast<int>(font.h) * c.k;
    struct Probe { int px, py, x, y; };
    // Both sides of a cell's edge, a cell's middle and the window's last pixel, where a wrong
    // divisor or rounding would show. With the 8x16 font at k = 4 the middle probe is (1200, 736),
    // and dividing by 32 and 64 gives cell (37, 11).
    const Probe probes[] = {
        {0, 0, 0, 0},
        {cw - 1, ch - 1, 0, 0},
        {cw, ch, 1, 1},
        {37 * cw + cw / 2, 11 * ch + ch / 2, 37, 11},
        {80 * cw - 1, 25 * ch - 1, 79, 24},
    };
    for (const Probe& p : probes) {
      SCOPED_TRACE(std::string(c.font) + " at " + k + ", pixel " + std::to_string(p.px) + "," +
                   std::to_string(p.py));
      SDL_WarpMouse(static_cast<Uint16>(p.px), static_cast<Uint16>(p.py));
      // Starts at -1, which no probe expects, so a call that leaves the values unwritten cannot
      // pass for cell 0.
      int x = -1;
      int y = -1;
      TXT_GetMousePosition(&x, &y);
      EXPECT_EQ(x, p.x);
      EXPECT_EQ(y, p.y);
    }
  }
}

TEST(ScaledWindow, ARejectedValueSaysSoInOneLineAndOpensAsIfUnset) {
  for (const char* value : {"0", "5", "2.5", "x", ""}) {
    SCOPED_TRACE(std::string("\"") + value + "\"");
    // The capture has to start before the screen is built, because the ScaledScreen constructor is
    // what prints the warnings.
    testing::internal::CaptureStderr();
    ScaledScreen screen("normal", value);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(screen.opened());
    // The dummy driver reports no desktop size: unset means 1.
    EXPECT_EQ(TXT_GetScreenScale(), 1);
    EXPECT_EQ(SDL_GetVideoSurface()->w, 640);
    if (value[0] == '\0') {
      EXPECT_EQ(err, "");
    } else {
      // Compares the whole output, so a second line or a repeated warning fails too. The newline
      // comes from the constructor's fprintf.
      EXPECT_EQ(err, "TEXTSCREEN_SCALE is not 1, 2, 3 or 4; ignored\n");
    }
  }
}

// Calls TXT_Init directly, as ScaledScreen would print the warnings itself and hide whether the
// toolkit had.
TEST(ScaledWindow, TheToolkitPrintsNothingAndHandsTheRejectedValueBack) {
  struct Case {
    const char* value;
    std::vector<std::string> warnings;
  };
  // The order matters: "2" is opened after "7" and expects an empty list, so a warning carried
  // over from the previous opening would fail.
  const Case cases[] = {
      {"7", {"TEXTSCREEN_SCALE is not 1, 2, 3 or 4; ignored"}},
      {"2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("TEXTSCREEN_SCALE", c.value, 1);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int opened = TXT_Init();
    // Both captures end before the first assertion, so that its message is not swallowed and no
    // capture is left running if it ends the test.
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
    EXPECT_EQ(TXT_InitWarnings(), c.warnings);
    EXPECT_EQ(TXT_InitFailureReason(), "");
    TXT_Shutdown();
    unsetenv("TEXTSCREEN_SCALE");
  }
}

}  // namespace
