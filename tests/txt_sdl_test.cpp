// The emulated screen: opening and restarting it, the font choice, the refresh of cells into
// the window's pixels, blinking, and the idle wait.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_screen.h"
#include "txt_backend.h"
#include "txt_keys.h"
#include "txt_sdl.h"

namespace {

using txt_test::HeadlessScreen;

// Checks the text screen by what ends up in SDL's surface. The fixture tests write character and
// attribute pairs into the screen buffer, call a full or area refresh, then compare pixels cell by
// cell, often painting the surface a marker colour first so that untouched cells can be told from
// drawn ones. The idle-wait tests watch the clock and the event queue instead. The ScreenStart
// tests have no fixture, so they open and shut the screen themselves, and those that change
// SDL_VIDEODRIVER put it back to dummy before their last open. The FontChoice tests call the
// selection functions directly and need no window.
class Screen : public HeadlessScreen {};

// The same 80 by 25 cells in the small font, where a cell is 4 by 8 pixels instead of 8 by 16.
class SmallScreen : public HeadlessScreen {
 protected:
  const char* FontEnv() const override { return "small"; }
};

// Looks at every byte of the buffer, attributes as well as characters, so a leftover colour on an
// empty cell counts as not zeroed.
bool BufferIsZero() {
  const unsigned char* data = TXT_GetScreenData();
  for (int i = 0; i < TXT_SCREEN_BYTES; ++i) {
    if (data[i] != 0) {
      return false;
    }
  }
  return true;
}

TEST_F(Screen, OpensAPalettisedWindowOfEightBySixteenCells) {
  SDL_Surface* s = Surface();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 400);
  EXPECT_EQ(s->format->BitsPerPixel, 8);
  // Stops the test here when there is no palette, since the loop below reads through the pointer.
  ASSERT_NE(s->format->palette, nullptr);
  for (int c = 0; c < 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(s->format->palette->colors[c].r, ega_colors[c].r);
    EXPECT_EQ(s->format->palette->colors[c].g, ega_colors[c].g);
    EXPECT_EQ(s->format->palette->colors[c].b, ega_colors[c].b);
  }
  EXPECT_TRUE(BufferIsZero());
}

// The levels are written out as numbers because the test above compares the palette with
// ega_colors itself and would follow a wrong entry in that table. Brown is the odd one: its green
// is 84, half of its red.
TEST_F(Screen, PaletteUsesTheEgaLevels) {
  struct Case { txt_color_t color; int r, g, b; };
  static constexpr Case kCases[] = {
      {TXT_COLOR_BLACK, 0, 0, 0},         {TXT_COLOR_BLUE, 0, 0, 168},
      {TXT_COLOR_BROWN, 168, 84, 0},      {TXT_COLOR_GREY, 168, 168, 168},
      {TXT_COLOR_DARK_GREY, 84, 84, 84},  {TXT_COLOR_BRIGHT_BLUE, 84, 84, 254},
      {TXT_COLOR_YELLOW, 254, 254, 84},   {TXT_COLOR_BRIGHT_WHITE, 254, 254, 254},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.color);
    const SDL_Color& got = Surface()->format->palette->colors[c.color];
    EXPECT_EQ(got.r, c.r);
    EXPECT_EQ(got.g, c.g);
    EXPECT_EQ(got.b, c.b);
  }
}

TEST_F(Screen, TurnsOnUnicodeAndKeyRepeat) {
  // An argument of -1 asks SDL for the current Unicode setting without changing it.
  EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
  int delay = 0;
  int interval = 0;
  SDL_GetKeyRepeat(&delay, &interval);
  EXPECT_EQ(delay, 500);
  EXPECT_EQ(interval, 30);
}

TEST_F(Screen, FreshScreenRefreshesAllBlack) {
  // Yellow rules out a pass on a surface that was black already. The buffer is still all zeros, so
  // the first refresh has to draw cells even though nobody has written to them.
  PaintSurface(TXT_COLOR_YELLOW);
  TXT_UpdateScreen();
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      ASSERT_TRUE(CellIsBlank(x, y, TXT_COLOR_BLACK));
    }
  }
}

// Text from before the restart must not survive it, and the new window must accept drawing. The
// second TXT_Init is an ASSERT because everything after it needs an open screen.
TEST_F(Screen, RestartGivesAZeroedBufferAndAWorkingWindow) {
  FillScreen('X', 0x1E);
  TXT_Shutdown();
  ASSERT_EQ(TXT_Init(), 1);
  EXPECT_TRUE(BufferIsZero());
  SetCell(3, 4, 'Q', 0x4F);
  TXT_UpdateScreen();
  EXPECT_TRUE(CellShows(3, 4, 'Q', TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_RED));
}

TEST_F(Screen, RendersGlyphsInForegroundAndBackground) {
  // An attribute holds the foreground in its low four bits and the background in the three above:
  // 0x1E is 14 on 1, 0x70 is 0 on 7.
  struct Case { int ch, attr, fg, bg; };
  static constexpr Case kCases[] = {
      {'A', 0x07, 7, 0}, {219, 0x1E, 14, 1}, {1, 0x4F, 15, 4}, {179, 0x3B, 11, 3},
      {177, 0x70, 0, 7}, {'g', 0x08, 8, 0},
  };
  // The column runs from 0 to 5 over the cases, which gives both even and odd positions for the
  // single-cell refresh below.
  int x = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ch);
    SetCell(x, 7, c.ch, c.attr);
    TXT_UpdateScreen();
    EXPECT_TRUE(CellShows(x, 7, c.ch, c.fg, c.bg));
    // Alone, at an odd or an even column.
    PaintSurface(TXT_COLOR_BRIGHT_MAGENTA);
    TXT_UpdateScreenArea(x, 7, 1, 1);
    EXPECT_TRUE(CellShows(x, 7, c.ch, c.fg, c.bg));
    // The right-hand neighbour keeps the marker colour, so a one-cell refresh may not spill past
    // its own width.
    EXPECT_TRUE(CellIsBlank(x + 1, 7, TXT_COLOR_BRIGHT_MAGENTA));
    ++x;
  }
}

TEST_F(Screen, UpdateAreaRedrawsOnlyTheClampedRectangle) {
  // x1, y1 to x2, y2 is the part expected to be drawn, ends excluded. From -5 a width of 10
  // reaches up to 5, leaving columns 0 to 4; from 75 it would reach 85 and is cut at 80. Four
  // zeros mean that nothing is drawn.
  struct Case { const char* name; int x, y, w, h, x1, y1, x2, y2; };
  static constexpr Case kCases[] = {
      {"whole screen", 0, 0, 80, 25, 0, 0, 80, 25},
      {"over the top left", -5, -5, 10, 10, 0, 0, 5, 5},
      {"over the bottom right", 75, 20, 10, 10, 75, 20, 80, 25},
      {"inside", 10, 3, 4, 2, 10, 3, 14, 5},
      {"wholly right and below", 100, 30, 5, 5, 0, 0, 0, 0},
      {"wholly left and above", -20, -20, 5, 5, 0, 0, 0, 0},
      {"no width", 10, 10, 0, 5, 0, 0, 0, 0},
      {"negative size", 10, 10, -3, -4, 0, 0, 0, 0},
  };
  // Character 219 fills its whole cell with the foreground, so a drawn cell can be checked as one
  // solid white block against the black paint.
  FillScreen(219, TXT_COLOR_BRIGHT_WHITE);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PaintSurface(TXT_COLOR_BLACK);
    TXT_UpdateScreenArea(c.x, c.y, c.w, c.h);
    for (int y = 0; y < TXT_SCREEN_H; ++y) {
      for (int x = 0; x < TXT_SCREEN_W; ++x) {
        const bool inside = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2;
        ASSERT_TRUE(CellIsBlank(x, y, inside ? TXT_COLOR_BRIGHT_WHITE : TXT_COLOR_BLACK))
            << "inside=" << inside;
      }
    }
  }
}

TEST_F(Screen, BlinkingCellShowsItsGlyphOnlyInOddPhases) {
  // 0x9E is 0x1E with the blink bit 0x80 added: the same yellow on blue as the steady cell beside
  // it, which must show in both phases.
  SetCell(2, 2, 'B', 0x9E);
  SetCell(3, 2, 'B', 0x1E);
  txt_test::RefreshInBlinkPhase(false);
  EXPECT_TRUE(CellIsBlank(2, 2, TXT_COLOR_BLUE));
  EXPECT_TRUE(CellShows(3, 2, 'B', TXT_COLOR_YELLOW, TXT_COLOR_BLUE));
  txt_test::RefreshInBlinkPhase(true);
  EXPECT_TRUE(CellShows(2, 2, 'B', TXT_COLOR_YELLOW, TXT_COLOR_BLUE));
  EXPECT_TRUE(CellShows(3, 2, 'B', TXT_COLOR_YELLOW, TXT_COLOR_BLUE));
}

TEST_F(Screen, ReportsBlinkingCellsAnywhere) {
  EXPECT_EQ(TXT_ScreenHasBlinkingChars(), 0);
  // 0x7F sets every attribute bit except the blink bit. The blinking cell that follows is the very
  // last one, so a scan that stops short would miss it.
  FillScreen('x', 0x7F);
  EXPECT_EQ(TXT_ScreenHasBlinkingChars(), 0);
  SetCell(79, 24, 'x', 0x80);
  EXPECT_EQ(TXT_ScreenHasBlinkingChars(), 1);
  SetCell(79, 24, 'x', 0x07);
  SetCell(0, 0, 0x80, 0x07);  // a character byte of 0x80 is not a blink bit
  EXPECT_EQ(TXT_ScreenHasBlinkingChars(), 0);
}

TEST_F(Screen, SleepReturnsForAQueuedEventAndLeavesItQueued) {
  for (int blinking : {0, 1}) {
    SCOPED_TRACE(blinking);
    SetCell(0, 1, 'x', blinking ? 0x87 : 0x07);
    // One key press serves both waits: had the first taken it off the queue, the second would sit
    // out its 100 seconds.
    PushKeyPress(SDLK_F5);
    TXT_Sleep(0);
    TXT_Sleep(100000);
    EXPECT_EQ(ReadCodes(), std::vector<int>{KEY_F5});
  }
}

TEST_F(Screen, SleepWithBlinkingCellsEndsJustAfterTheNextPhaseChange) {
  SetCell(0, 1, 'x', 0x87);
  for (int timeout : {0, 100000}) {
    SCOPED_TRACE(timeout);
    const Uint32 before = SDL_GetTicks();
    TXT_Sleep(timeout);
    // Dividing the ticks by 250 numbers the blink phases. A wait begun at 1130 ms is in phase 4
    // and may not end before 1250, where phase 5 starts. This holds for a timeout of 0 too, so 0
    // does not mean returning at once.
    EXPECT_GT(SDL_GetTicks() / 250, before / 250);
  }
}

TEST_F(Screen, SleepWaitsForItsTimeoutWhenNothingHappens) {
  // The buffer has no blinking cell here, as a phase change could end the wait before its 30 ms.
  // The unsigned subtraction below stays right even if the tick counter wraps.
  const Uint32 before = SDL_GetTicks();
  TXT_Sleep(30);
  EXPECT_GE(SDL_GetTicks() - before, 30u);
}

TEST_F(Screen, SleepWithANegativeTimeoutReturnsAtOnce) {
  // Should the wait block, a helper unblocks it after a while with an event of its own, which
  // then shows up in the queue.
  std::mutex mutex;
  std::condition_variable woken;
  bool returned = false;
  std::thread guard([&] {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a helper that starts late: if returned is already set it leaves at
    // once, without needing the notification. Only five seconds with the flag still clear lead to
    // the event.
    if (!woken.wait_for(lock, std::chrono::seconds(5), [&] { return returned; })) {
      SDL_Event ev{};
      ev.type = SDL_USEREVENT;
      SDL_PushEvent(&ev);
    }
  });
  for (int blinking : {0, 1}) {
    // INT_MIN is included because it has no positive counterpart in an int, so negating it would
    // overflow.
    for (int timeout : {-1, -250, INT_MIN}) {
      SCOPED_TRACE(std::to_string(timeout) + (blinking ? " blinking" : ""));
      SetCell(0, 1, 'x', blinking ? 0x87 : 0x07);
      TXT_Sleep(timeout);
    }
  }
  {
    // The flag is set under the lock so that the helper cannot check it, miss the change and then
    // go to sleep past the notification.
    std::lock_guard<std::mutex> lock(mutex);
    returned = true;
  }
  woken.notify_one();
  guard.join();
  // Checked after the join, when the helper can no longer push its event. A null argument only
  // asks whether something is queued.
  EXPECT_EQ(SDL_PollEvent(nullptr), 0) << "the wait blocked until the helper's event";
}

TEST_F(Screen, SetsTheWindowCaption) {
  TXT_SetWindowTitle("Brask setup");
  char* title = nullptr;
  char* icon = nullptr;
  SDL_WM_GetCaption(&title, &icon);
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title, "Brask setup");
}

// Half the width and half the height. The opposite corners are drawn to show that the cell grid
// fits the smaller surface exactly.
TEST_F(SmallScreen, SmallFontGivesAQuarterSizedWindow) {
  EXPECT_EQ(Surface()->w, 320);
  EXPECT_EQ(Surface()->h, 200);
  SetCell(79, 24, 'W', 0x2F);
  SetCell(0, 0, 201, 0x1B);
  TXT_UpdateScreen();
  EXPECT_TRUE(CellShows(79, 24, 'W', TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_GREEN));
  EXPECT_TRUE(CellShows(0, 0, 201, TXT_COLOR_BRIGHT_CYAN, TXT_COLOR_BLUE));
}

TEST_F(SmallScreen, MouseCellsFollowTheSmallFont) {
  // Pixel 43, 55 is the last one inside cell 10, 6: 43 / 4 is 10 and 55 / 8 is 6. Cells of 8 by 16
  // would give 5, 3.
  MoveMouseToPixel(4 * 10 + 3, 8 * 6 + 7);
  int x = -1;
  int y = -1;
  TXT_GetMousePosition(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 6);
}

TEST(ScreenStart, FailsWhenTheVideoDriverCannotStart) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(TXT_Init(), 0);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // A failed start must not stand in the way of a later one in the same process.
  ASSERT_EQ(TXT_Init(), 1);
  TXT_Shutdown();
}

// The toolkit prints nothing: why the window did not open comes back from the interface, for
// the program to say.
TEST(ScreenStart, SaysWhyItFailedThroughTheInterfaceAndPrintsNothing) {
  struct Case {
    const char* name;
    const char* driver;   // SDL_VIDEODRIVER, null: unset
    const char* reason;   // a pattern of TXT_InitFailureReason
  };
  // The first pattern allows no semicolon, so a named driver gives a single reason. The second
  // wants one reason per driver, in the order tried; Wayland is absent because WAYLAND_DISPLAY is
  // unset.
  const Case cases[] = {
      {"a driver SDL does not have", "no-such-driver", "^[^;]+$"},
      // No display at all: each driver of a real display asked for, with SDL's reason for it.
      {"no driver named, no display", nullptr, "^x11: .+; fbcon: .+$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.driver != nullptr) {
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("TEXTSCREEN_BACKEND", "sdl", 1);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The result is kept and compared only after both captures have ended, since a test failure
    // printed before that would land in the captured output.
    const int opened = TXT_Init();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(std::regex_search(TXT_InitFailureReason(), std::regex(c.reason))) << TXT_InitFailureReason();
    // Nothing of it stays in the environment for the engine to inherit.
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER") == nullptr, c.driver == nullptr);
    unsetenv("TEXTSCREEN_BACKEND");
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(TXT_Init(), 1);
  // A successful open clears the reasons left by the failures above.
  EXPECT_EQ(TXT_InitFailureReason(), "");
  TXT_Shutdown();
}

// What the back ends tell the host: the reasons of every back end that failed, in order; the
// warnings of the one that opened alone.
const char* said_warning = nullptr;
int FailSaying(const txt_backend_host_t* host) {
  host->warn("a warning of a back end that did not open");
  host->say_why_not("the first reason");
  host->say_why_not("the second");
  return 0;
}
// Takes its text from said_warning, which therefore has to be set before TXT_InitWithBackend runs
// this.
int OpenWarning(const txt_backend_host_t* host) {
  host->warn(said_warning);
  return 1;
}

TEST(ScreenStart, HandsOnWhatTheBackEndSaysToTheHost) {
  // A copy of the SDL back end with one entry replaced, so the shared table stays as it is for
  // other tests.
  txt_backend_t failing = txt_sdl_backend;
  failing.init = FailSaying;
  EXPECT_EQ(TXT_InitWithBackend(&failing), 0);
  EXPECT_EQ(TXT_InitFailureReason(), "the first reason; the second");
  EXPECT_EQ(TXT_InitWarnings(), std::vector<std::string>{});

  // The back end for the rest: it opens without SDL, and only warns.
  static const txt_backend_t opening = [] {
    txt_backend_t b = txt_sdl_backend;
    b.init = OpenWarning;
    // This init never started SDL, so the real shutdown has nothing to close and is replaced by an
    // empty one.
    b.shutdown = [] {};
    return b;
  }();
  said_warning = "TEXTSCREEN_SCALE is not 1, 2, 3 or 4; ignored";
  ASSERT_EQ(TXT_InitWithBackend(&opening), 1);
  EXPECT_EQ(TXT_InitFailureReason(), "");
  EXPECT_EQ(TXT_InitWarnings(), std::vector<std::string>{said_warning});
  TXT_Shutdown();
  TXT_ForgetBackendChoice();
}

TEST(FontChoice, NamesAreExactAndCaseSensitive) {
  struct Case { const char* name; const txt_font_t* want; };
  // The results are compared as pointers, so the font objects themselves must come back. A near
  // miss, such as a trailing space, gives null rather than a default.
  const Case kCases[] = {
      {"small", &small_font}, {"normal", &main_font}, {"Normal", nullptr},
      {"SMALL", nullptr},     {"small ", nullptr},    {"", nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name ? c.name : "(unset)");
    EXPECT_EQ(TXT_FontForName(c.name), c.want);
  }
}

TEST(FontChoice, FromTheEnvironmentAndTheFullScreenModes) {
  struct Case {
    const char* name;
    const char* env;
    std::vector<txt_mode_size_t> modes;
    const txt_font_t* want;
  };
  // Without an exact font name, the normal font needs an empty list or one mode that is at least
  // 640 wide and 480 high by itself. 800 x 400 and 600 x 600 each fail on one side, so together
  // they still give the small font; 639 x 480 misses by a single pixel.
  const Case kCases[] = {
      {"small wins over any display", "small", {{1920, 1080}}, &small_font},
      {"normal wins over a small display", "normal", {{320, 200}}, &main_font},
      {"capitalised name falls to the modes", "Normal", {{320, 200}}, &small_font},
      {"no list, any mode or none", nullptr, {}, &main_font},
      {"one large mode", nullptr, {{1024, 768}}, &main_font},
      {"exactly 640 x 480", nullptr, {{640, 480}}, &main_font},
      {"a large mode after small ones", nullptr, {{320, 200}, {640, 400}, {800, 600}},
       &main_font},
      {"wide and tall only in different modes", nullptr, {{800, 400}, {600, 600}},
       &small_font},
      {"only small modes", nullptr, {{320, 200}, {639, 480}, {640, 479}}, &small_font},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TXT_ChooseFontForModes(c.env, c.modes), c.want);
  }
}

}  // namespace
