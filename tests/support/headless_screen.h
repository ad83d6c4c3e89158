// A GoogleTest fixture that opens the real text screen on its SDL back end under SDL's dummy
// video driver, for the SDL back end's own tests: they drive it through pushed SDL events and
// check what it shows, the cells of the buffer as text and attributes, and the rendered pixels
// of a cell against the font and the palette. The toolkit's and the dialogs' tests use the
// scripted back end instead (scripted_screen.h).
//
//   class MyWidget : public txt_test::HeadlessScreen {};
//   TEST_F(MyWidget, DrawsItsLabel) {
//     ...draw...
//     EXPECT_EQ(Text(2, 3, 5), "Hello");
//     EXPECT_EQ(Attr(2, 3), 0x1F);
//     PushKeyPress(SDLK_RETURN);
//     EXPECT_EQ(ReadCodes(), (std::vector<int>{KEY_ENTER}));
//   }
//
// A fixture that needs the 4 x 8 font overrides FontEnv() to answer "small"; one that needs a
// scaled window overrides ScaleEnv().
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "txt_sdl.h"

namespace txt_test {

class HeadlessScreen : public ::testing::Test {
 public:
  // The surface and the font the screen was opened with.
  static SDL_Surface* Surface();
  static const txt_font_t& Font();

 protected:
  void SetUp() override;
  void TearDown() override;

  // The TEXTSCREEN_FONT value the screen opens with; none by default.
  virtual const char* FontEnv() const { return nullptr; }
  // The TEXTSCREEN_SCALE value the screen opens with; none by default (the dummy driver
  // reports no desktop size, so the scale is then 1).
  virtual const char* ScaleEnv() const { return nullptr; }

  // The buffer. Row answers all 80 character bytes of row y; Text a part of a row.
  static std::string Row(int y);
  static std::string Text(int x, int y, int w);
  static int Char(int x, int y);
  static int Attr(int x, int y);
  static void SetCell(int x, int y, int ch, int attr);
  static void FillScreen(int ch, int attr);

  // Events, pushed onto SDL's queue as the real devices would put them there.
  static void PushKeyDown(SDLKey sym, Uint16 unicode = 0, SDLMod mod = KMOD_NONE);
  static void PushKeyUp(SDLKey sym, SDLMod mod = KMOD_NONE);
  static void PushKeyPress(SDLKey sym, Uint16 unicode = 0, SDLMod mod = KMOD_NONE);
  // Moves the pointer to pixel (px, py); SDL queues one motion event for it.
  static void MoveMouseToPixel(int px, int py);
  // Moves the pointer to the middle of cell (x, y) and pushes a press of an SDL button.
  static void PushMouseDown(int x, int y, int button);
  static void PushMouseUp(int x, int y, int button);
  static void PushQuit();
  // Every input code TXT_GetChar gives until the queue is empty.
  static std::vector<int> ReadCodes();
  // Empties SDL's queue without translating anything.
  static void DiscardEvents();

  // Whether the pixels of cell (x, y) show glyph ch in colour fg on colour bg, pixel by pixel,
  // and the window's palette holds the toolkit's colours for both.
  static ::testing::AssertionResult CellShows(int x, int y, int ch, int fg, int bg);
  // Whether the pixels of cell (x, y) are all colour c.
  static ::testing::AssertionResult CellIsBlank(int x, int y, int c);
  // Whether the pixels of cell (x, y) show what its buffer cell holds, its blink bit ignored.
  static ::testing::AssertionResult CellShowsBuffer(int x, int y);
  // Paints every pixel of the surface with colour c, to see what a refresh redraws.
  static void PaintSurface(int c);
};

// Refreshes the whole screen while the blink clock is in the wanted phase (odd: blinking cells
// show their glyph), retrying when the phase changed while drawing, so that every pixel drawn
// belongs to one phase.
void RefreshInBlinkPhase(bool odd);

}  // namespace txt_test
