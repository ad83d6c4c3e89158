/*
 * Opens the text screen on SDL's dummy video driver and gives tests both ends of it: input goes in
 * as SDL events, and output is read back from the cell buffer or the surface's pixels. SetUp fixes
 * the environment before TXT_Init and empties the event queue, so that a test starts without
 * leftovers. Pushed events wait in SDL's queue until ReadCodes or the toolkit translates them.
 * Pixel checks see only what a refresh has drawn, so buffer changes need a TXT_UpdateScreen or
 * RefreshInBlinkPhase first. The state is SDL's and the toolkit's own, which is why the helpers
 * need an open screen.
 */
#include "headless_screen.h"

#include <cstdlib>
#include <cstring>

#include "txt_gui.h"

namespace txt_test {

namespace {

// A cell is two bytes, character then attribute. With 80 columns, cell (3, 2) starts at (2 * 80 +
// 3) * 2 = 326. Coordinates are not range-checked.
unsigned char* Cell(int x, int y) {
  return TXT_GetScreenData() + (y * TXT_SCREEN_W + x) * 2;
}

void PushKey(Uint8 type, SDLKey sym, Uint16 unicode, SDLMod mod) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.type = type;
  ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = sym;
  ev.key.keysym.unicode = unicode;
  ev.key.keysym.mod = mod;
  // A failed ASSERT returns from this helper only; the test is marked failed but its caller runs
  // on.
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
}

void PushButton(Uint8 type, int x, int y, int button) {
  const txt_font_t& font = HeadlessScreen::Font();
  // Aims at the middle of the cell, so that rounding cannot land in a neighbour: with an 8 x 16
  // font, cell (4, 7) gives pixel (36, 120).
  const int px = x * static_cast<int>(font.w) + static_cast<int>(font.w) / 2;
  const int py = y * static_cast<int>(font.h) + static_cast<int>(font.h) / 2;
  // The pointer is warped before the button event is pushed, so a position query made while
  // handling the button agrees with the event's own coordinates.
  SDL_WarpMouse(static_cast<Uint16>(px), static_cast<Uint16>(py));
  SDL_Event ev{};
  ev.type = type;
  ev.button.type = type;
  ev.button.button = static_cast<Uint8>(button);
  ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.button.x = static_cast<Uint16>(px);
  ev.button.y = static_cast<Uint16>(py);
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
}

}  // namespace

void HeadlessScreen::SetUp() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (const char* font = FontEnv()) {
    setenv("TEXTSCREEN_FONT", font, 1);
  } else {
    // Removed when the fixture names no font, so that a value from the surrounding environment
    // cannot change the expected pixels.
    unsetenv("TEXTSCREEN_FONT");
  }
  if (const char* scale = ScaleEnv()) {
    setenv("TEXTSCREEN_SCALE", scale, 1);
  } else {
    unsetenv("TEXTSCREEN_SCALE");
  }
  // If this fails, GoogleTest skips the test body but still calls TearDown.
  ASSERT_EQ(TXT_Init(), 1) << SDL_GetError();
  TXT_InitClipArea();
  // Opening the window can queue events of its own, which would otherwise show up in a test's
  // first ReadCodes.
  DiscardEvents();
}

void HeadlessScreen::TearDown() {
  DiscardEvents();
  TXT_Shutdown();
  unsetenv("TEXTSCREEN_FONT");
  unsetenv("TEXTSCREEN_SCALE");
}

std::string HeadlessScreen::Row(int y) {
  return Text(0, y, TXT_SCREEN_W);
}

std::string HeadlessScreen::Text(int x, int y, int w) {
  std::string s;
  for (int i = x; i < x + w; ++i) {
    s.push_back(static_cast<char>(Char(i, y)));
  }
  return s;
}

int HeadlessScreen::Char(int x, int y) {
  return Cell(x, y)[0];
}

int HeadlessScreen::Attr(int x, int y) {
  return Cell(x, y)[1];
}

void HeadlessScreen::SetCell(int x, int y, int ch, int attr) {
  Cell(x, y)[0] = static_cast<unsigned char>(ch);
  Cell(x, y)[1] = static_cast<unsigned char>(attr);
}

void HeadlessScreen::FillScreen(int ch, int attr) {
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      SetCell(x, y, ch, attr);
    }
  }
}

void HeadlessScreen::PushKeyDown(SDLKey sym, Uint16 unicode, SDLMod mod) {
  PushKey(SDL_KEYDOWN, sym, unicode, mod);
}

void HeadlessScreen::PushKeyUp(SDLKey sym, SDLMod mod) {
  PushKey(SDL_KEYUP, sym, 0, mod);
}

void HeadlessScreen::PushKeyPress(SDLKey sym, Uint16 unicode, SDLMod mod) {
  PushKeyDown(sym, unicode, mod);
  PushKeyUp(sym, mod);
}

void HeadlessScreen::MoveMouseToPixel(int px, int py) {
  SDL_WarpMouse(static_cast<Uint16>(px), static_cast<Uint16>(py));
}

void HeadlessScreen::PushMouseDown(int x, int y, int button) {
  PushButton(SDL_MOUSEBUTTONDOWN, x, y, button);
}

void HeadlessScreen::PushMouseUp(int x, int y, int button) {
  PushButton(SDL_MOUSEBUTTONUP, x, y, button);
}

void HeadlessScreen::PushQuit() {
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&ev), 0);
}

std::vector<int> HeadlessScreen::ReadCodes() {
  std::vector<int> codes;
  // Only -1 ends the loop; a 0 is a code like the others and is kept in the result.
  for (int c = TXT_GetChar(); c != -1; c = TXT_GetChar()) {
    codes.push_back(c);
  }
  return codes;
}

void HeadlessScreen::DiscardEvents() {
  SDL_Event ev;
  // Polls SDL directly, so the toolkit never sees these events and its own input state does not
  // change.
  while (SDL_PollEvent(&ev)) {
  }
}

SDL_Surface* HeadlessScreen::Surface() {
  return SDL_GetVideoSurface();
}

const txt_font_t& HeadlessScreen::Font() {
  // The window is 80 x 25 cells of the font in use, scaled.
  return Surface()->w == TXT_SCREEN_W * static_cast<int>(small_font.w) * TXT_GetScreenScale()
             ? small_font
             : main_font;
}

::testing::AssertionResult HeadlessScreen::CellShows(int x, int y, int ch, int fg, int bg) {
  SDL_Surface* s = Surface();
  const txt_font_t& font = Font();
  const SDL_Palette* palette = s->format->palette;
  // The palette is checked first, because the pixels below are compared as palette indices and
  // would match even if the indices showed other colours.
  for (int c : {fg, bg}) {
    const SDL_Color& got = palette->colors[c];
    const txt_rgb_t& want = ega_colors[c];
    if (got.r != want.r || got.g != want.g || got.b != want.b) {
      return ::testing::AssertionFailure() << "palette entry " << c << " is " << int(got.r) << ","
                                           << int(got.g) << "," << int(got.b);
    }
  }
  for (uint32_t r = 0; r < font.h; ++r) {
    // A glyph row is one byte and glyphs follow one another: with 16 rows each, glyph 65 starts at
    // byte 1040.
    const uint8_t bits = font.data[ch * font.h + r];
    // Rows are stepped by pitch, since SDL may pad them beyond the width. One font pixel is
    // compared with one surface pixel, so this fits scale 1.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + (y * font.h + r) * s->pitch +
                      x * font.w;
    for (uint32_t i = 0; i < font.w; ++i) {
      // The top bit is the leftmost pixel: i = 2 tests 0x20.
      const int want = (bits & (0x80 >> i)) ? fg : bg;
      if (row[i] != want) {
        return ::testing::AssertionFailure()
               << "cell (" << x << "," << y << ") pixel (" << i << "," << r << ") is colour "
               << int(row[i]) << ", want " << want << " for glyph " << ch << " in " << fg
               << " on " << bg;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessScreen::CellIsBlank(int x, int y, int c) {
  SDL_Surface* s = Surface();
  const txt_font_t& font = Font();
  for (uint32_t r = 0; r < font.h; ++r) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + (y * font.h + r) * s->pitch +
                      x * font.w;
    for (uint32_t i = 0; i < font.w; ++i) {
      if (row[i] != c) {
        return ::testing::AssertionFailure() << "cell (" << x << "," << y << ") pixel (" << i
                                             << "," << r << ") is colour " << int(row[i])
                                             << ", want " << c;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult HeadlessScreen::CellShowsBuffer(int x, int y) {
  const int a = Attr(x, y);
  // Attribute 0x1F means colour 15 on 1. Bit 7 is masked off, so 0x9F expects the same pixels.
  return CellShows(x, y, Char(x, y), a & 0x0F, (a >> 4) & 0x07);
}

void HeadlessScreen::PaintSurface(int c) {
  SDL_Surface* s = Surface();
  for (int r = 0; r < s->h; ++r) {
    // Fills one byte per pixel, which relies on the 8-bit surface, and leaves the padding of each
    // row alone.
    std::memset(static_cast<uint8_t*>(s->pixels) + r * s->pitch, c, static_cast<size_t>(s->w));
  }
}

void RefreshInBlinkPhase(bool odd) {
  for (;;) {
    const Uint32 before = SDL_GetTicks();
    // A phase lasts 250 ms: at 1300 ms the index is 5, an odd phase. Waits in 1 ms steps until the
    // wanted one comes.
    if (((before / 250) % 2 == 1) != odd) {
      SDL_Delay(1);
      continue;
    }
    TXT_UpdateScreen();
    // Compares the phase index rather than its parity, so a refresh that ran across two changes is
    // caught and repeated too.
    if (SDL_GetTicks() / 250 == before / 250) {
      return;
    }
  }
}

}  // namespace txt_test
