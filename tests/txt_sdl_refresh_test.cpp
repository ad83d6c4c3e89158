// The full refresh renders only the cells that look different from what the window shows;
// a restart or an exposure of the window draws it whole, and a partial refresh counts as shown.
// The surface is painted over between refreshes to see which cells a refresh drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/headless_screen.h"
#include "txt_sdl.h"

namespace {

class Refresh : public txt_test::HeadlessScreen {
 protected:
  // Whether every cell shows colour c except those for which `drawn` answers true, which
  // show their buffer cell.
  template <typename Drawn>
  static ::testing::AssertionResult OnlyDrawn(int c, Drawn drawn) {
    for (int y = 0; y < TXT_SCREEN_H; ++y) {
      for (int x = 0; x < TXT_SCREEN_W; ++x) {
        ::testing::AssertionResult ok = drawn(x, y) ? CellShowsBuffer(x, y) : CellIsBlank(x, y, c);
        if (!ok) {
          return ok << " at " << x << "," << y;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  static bool Nowhere(int, int) { return false; }
};

TEST_F(Refresh, DrawsOnlyTheCellsThatChanged) {
  FillScreen(177, 0x17);
  TXT_UpdateScreen();
  PaintSurface(TXT_COLOR_BRIGHT_MAGENTA);
  TXT_UpdateScreen();
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_BRIGHT_MAGENTA, Nowhere)) << "nothing changed";

  SetCell(0, 0, 'A', 0x1F);
  SetCell(79, 24, 'B', 0x4E);
  for (int x = 10; x < 20; ++x) {
    SetCell(x, 12, 'x', 0x70);
  }
  TXT_UpdateScreen();
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_BRIGHT_MAGENTA, [](int x, int y) {
    return (x == 0 && y == 0) || (x == 79 && y == 24) || (y == 12 && x >= 10 && x < 20);
  }));
}

TEST_F(Refresh, ACellChangedAndChangedBackIsNotRedrawn) {
  TXT_UpdateScreen();
  SetCell(5, 5, 'Q', 0x2F);
  SetCell(5, 5, 0, 0);
  PaintSurface(TXT_COLOR_YELLOW);
  TXT_UpdateScreen();
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_YELLOW, Nowhere));
}

TEST_F(Refresh, AnAreaRefreshCountsAsShown) {
  TXT_UpdateScreen();
  // Shown by an area refresh, then put back in the buffer: the window must follow.
  SetCell(7, 3, 'W', 0x1E);
  TXT_UpdateScreenArea(7, 3, 1, 1);
  EXPECT_TRUE(CellShows(7, 3, 'W', TXT_COLOR_YELLOW, TXT_COLOR_BLUE));
  SetCell(7, 3, 0, 0);
  TXT_UpdateScreen();
  EXPECT_TRUE(CellIsBlank(7, 3, TXT_COLOR_BLACK));
  // An area refresh draws its whole rectangle, changed or not.
  PaintSurface(TXT_COLOR_GREEN);
  TXT_UpdateScreenArea(2, 2, 3, 2);
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_GREEN,
                        [](int x, int y) { return x >= 2 && x < 5 && y >= 2 && y < 4; }));
}

TEST_F(Refresh, BlinkingCellsAreRedrawnWhenThePhaseChanges) {
  FillScreen('s', 0x1E);
  SetCell(3, 3, 'B', 0x9E);
  SetCell(60, 20, '_', 0x8F);
  txt_test::RefreshInBlinkPhase(false);
  EXPECT_TRUE(CellIsBlank(3, 3, TXT_COLOR_BLUE));
  PaintSurface(TXT_COLOR_RED);
  txt_test::RefreshInBlinkPhase(true);
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_RED,
                        [](int x, int y) { return (x == 3 && y == 3) || (x == 60 && y == 20); }));
  EXPECT_TRUE(CellShows(3, 3, 'B', TXT_COLOR_YELLOW, TXT_COLOR_BLUE));
  PaintSurface(TXT_COLOR_RED);
  txt_test::RefreshInBlinkPhase(true);
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_RED, Nowhere)) << "same phase again";
  txt_test::RefreshInBlinkPhase(false);
  EXPECT_TRUE(CellIsBlank(3, 3, TXT_COLOR_BLUE));
  EXPECT_TRUE(CellIsBlank(60, 20, TXT_COLOR_BLACK));
}

TEST_F(Refresh, RestartAndExposureDrawTheWholeScreen) {
  FillScreen('r', 0x2A);
  TXT_UpdateScreen();
  TXT_Shutdown();
  ASSERT_EQ(TXT_Init(), 1);
  PaintSurface(TXT_COLOR_BRIGHT_CYAN);
  TXT_UpdateScreen();
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_BRIGHT_CYAN, [](int, int) { return true; })) << "restart";

  PaintSurface(TXT_COLOR_BRIGHT_CYAN);
  SDL_Event expose{};
  expose.type = SDL_VIDEOEXPOSE;
  ASSERT_EQ(SDL_PushEvent(&expose), 0);
  EXPECT_EQ(ReadCodes(), std::vector<int>{});
  TXT_UpdateScreen();
  EXPECT_TRUE(OnlyDrawn(TXT_COLOR_BRIGHT_CYAN, [](int, int) { return true; })) << "exposure";
}

}  // namespace
