// The text screen while no screen is open, before TXT_Init and after TXT_Shutdown: every call
// of the interface is safe, draws nothing, reads no input and reaches no back end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "txt_backend.h"
#include "txt_sdl.h"

namespace {

// A back end that counts the calls it gets and answers like a small open screen.
struct Calls {
  int init = 0;
  int shutdown = 0;
  int other = 0;  // every other slot
  const txt_backend_host_t* host = nullptr;
};
Calls calls;

const txt_backend_t kCountingBackend = {
    .init = [](const txt_backend_host_t* host) { ++calls.init; calls.host = host; return 1; },
    .shutdown = [] { ++calls.shutdown; },
    .refresh = [](const txt_refresh_t&) { ++calls.other; },
    .clock_ms = []() -> uint32_t { ++calls.other; return 0; },
    .sleep = [](int, bool) { ++calls.other; },
    .set_window_title = [](const char*) { ++calls.other; },
    .get_char = [] { ++calls.other; return int{'k'}; },
    .get_modifier_state = [](txt_modifier_t) { ++calls.other; return 1; },
    .get_mouse_position = [](int* x, int* y) { ++calls.other; *x = 7; *y = 9; },
    .settings_changed = [] { ++calls.other; },
    .hand_over = [] { ++calls.other; },
    .take_back = [] { ++calls.other; },
    .wait_showing = [](int) { ++calls.other; },
    .scale = [] { ++calls.other; return 3; },
    .set_focus = [](const txt_focus_t&) { ++calls.other; },
};

// Calls every function of the interface once, as a program would while no screen is open,
// and checks the answers of a closed screen.
void CallEverythingClosed() {
  TXT_UpdateScreen();
  TXT_UpdateScreenArea(0, 0, TXT_SCREEN_W, TXT_SCREEN_H);
  TXT_UpdateScreenArea(10, 5, 3, 2);
  // Without limit would block for ever on a back end that waited.
  TXT_Sleep(0);
  TXT_Sleep(50);
  TXT_SetWindowTitle("closed");
  TXT_HandOverScreen();
  TXT_TakeBackScreen();
  // The end of another program, already there: the wait returns.
  int ended[2];
  ASSERT_EQ(pipe(ended), 0);
  close(ended[1]);
  TXT_WaitShowingScreen(ended[0]);
  close(ended[0]);
  TXT_EnableKeyMapping(0);
  TXT_EnableKeyMapping(1);
  EXPECT_EQ(TXT_GetChar(), -1);
  for (txt_modifier_t mod : {TXT_MOD_SHIFT, TXT_MOD_CTRL, TXT_MOD_ALT}) {
    EXPECT_EQ(TXT_GetModifierState(mod), 0);
  }
  int x = -1;
  int y = -1;
  TXT_GetMousePosition(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(TXT_GetScreenData(), nullptr);
  EXPECT_EQ(TXT_ScreenHasBlinkingChars(), 0);
  EXPECT_EQ(TXT_GetScreenScale(), 1);
  EXPECT_EQ(TXT_ScreenIsTerminal(), 0);
  char name[14];
  TXT_GetKeyDescription('a', name);
  EXPECT_STREQ(name, "A");
  TXT_Shutdown();
}

TEST(ClosedScreen, NoBackEndIsCalledBeforeTheScreenOpensOrAfterItCloses) {
  calls = {};  // whatever the tests before this one counted
  CallEverythingClosed();
  EXPECT_EQ(calls.init, 0);
  EXPECT_EQ(calls.other, 0);

  ASSERT_EQ(TXT_InitWithBackend(&kCountingBackend), 1);
  ASSERT_NE(calls.host, nullptr);
  // Open, the calls reach the back end.
  EXPECT_EQ(TXT_GetChar(), 'k');
  EXPECT_EQ(TXT_GetScreenScale(), 3);
  EXPECT_GT(calls.other, 0);
  TXT_Shutdown();
  EXPECT_EQ(calls.shutdown, 1);

  const int before = calls.other;
  CallEverythingClosed();
  EXPECT_EQ(calls.other, before);
  EXPECT_EQ(calls.shutdown, 1) << "a second shutdown reached the back end";

  // The next opening takes the same back end again, with a zeroed buffer.
  ASSERT_EQ(TXT_Init(), 1);
  EXPECT_EQ(calls.init, 2);
  ASSERT_NE(TXT_GetScreenData(), nullptr);
  TXT_Shutdown();
  TXT_ForgetBackendChoice();
}

TEST(ClosedScreen, TheSettingsAreKeptByTheInterfaceAndHandedToTheBackEnd) {
  TXT_EnableKeyMapping(0);
  ASSERT_EQ(TXT_InitWithBackend(&kCountingBackend), 1);
  EXPECT_EQ(calls.host->key_mapping, 0) << "set before the screen opened";
  TXT_EnableKeyMapping(1);
  EXPECT_EQ(calls.host->key_mapping, 1);
  EXPECT_EQ(calls.host->palette, ega_colors);
  const std::array<txt_mode_size_t, 1> small_modes = {{{320, 200}}};
  unsetenv("TEXTSCREEN_FONT");
  EXPECT_EQ(calls.host->choose_font(small_modes), &small_font);
  TXT_Shutdown();
  TXT_ForgetBackendChoice();
}

// The window's back end after it closed, and SDL's queue, which a closed screen leaves alone.
TEST(ClosedScreen, TheWindowsCallsAreSafeAfterShutdownAndReadNoInput) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(TXT_Init(), 1);
  unsigned char* cells = TXT_GetScreenData();
  ASSERT_NE(cells, nullptr);
  cells[1] = 0x9F;  // blinking
  TXT_UpdateScreen();
  TXT_Shutdown();
  CallEverythingClosed();

  // With SDL's video open by someone else, a key waiting in its queue stays there.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_a;
  key.key.keysym.unicode = 'a';
  ASSERT_EQ(SDL_PushEvent(&key), 0);
  CallEverythingClosed();
  SDL_Event queued;
  EXPECT_EQ(SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 1);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
