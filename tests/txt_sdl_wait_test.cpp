// The idle wait where SDL gives no display connection to block on (the dummy driver): it
// still ends for an event that another thread queues while it waits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/headless_screen.h"
#include "txt_keys.h"
#include "txt_sdl.h"

namespace {

class IdleWaitWithoutDisplay : public txt_test::HeadlessScreen {};

// Queues a key press from another thread a little after the wait began; should the wait miss
// it, a second event after a long while ends the wait and shows in the queue.
TEST_F(IdleWaitWithoutDisplay, EndsForAnEventQueuedWhileWaiting) {
  for (int blinking : {0, 1}) {
    for (int timeout : {0, 100000}) {
      SCOPED_TRACE(std::to_string(timeout) + (blinking ? " blinking" : ""));
      // A blinking cell ends the wait at each phase change as well: wait again until the
      // queue holds something.
      SetCell(0, 1, 'x', blinking ? 0x87 : 0x07);
      std::atomic<bool> returned = false;
      std::atomic<bool> rescued = false;
      std::thread helper([&] {
        SDL_Delay(20);
        PushKeyPress(SDLK_F7);
        for (int i = 0; i < 500 && !returned; ++i) {
          SDL_Delay(10);
        }
        if (!returned) {
          rescued = true;
          SDL_Event ev{};
          ev.type = SDL_USEREVENT;
          SDL_PushEvent(&ev);
        }
      });
      do {
        TXT_Sleep(timeout);
      } while (SDL_PollEvent(nullptr) == 0);
      returned = true;
      helper.join();
      EXPECT_FALSE(rescued) << "the wait missed the event";
      EXPECT_EQ(ReadCodes(), std::vector<int>{KEY_F7});
    }
  }
}

// While another program runs, the window's wait answers exposures and takes no input: keys
// queued before and during the wait are read after it, in order; it ends when the program has.
TEST_F(IdleWaitWithoutDisplay, WaitingForAnotherProgramLeavesTheInputQueued) {
  int ended[2];
  ASSERT_EQ(pipe(ended), 0);
  PushKeyPress(SDLK_F7);
  SDL_Event exposure{};
  exposure.type = SDL_VIDEOEXPOSE;
  ASSERT_EQ(SDL_PushEvent(&exposure), 0);
  std::atomic<bool> program_ended = false;
  std::thread program([&] {
    SDL_Delay(30);
    PushKeyPress(SDLK_F8);
    SDL_Delay(30);
    program_ended = true;
    close(ended[1]);
  });
  TXT_WaitShowingScreen(ended[0]);
  EXPECT_TRUE(program_ended) << "the wait ended before the program";
  program.join();
  close(ended[0]);
  SDL_Event queued;
  EXPECT_EQ(SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_VIDEOEXPOSEMASK), 0) << "the exposure was not answered";
  EXPECT_EQ(ReadCodes(), (std::vector<int>{KEY_F7, KEY_F8}));
}

}  // namespace
