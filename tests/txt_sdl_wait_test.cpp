// The idle wait where SDL gives no display connection to block on (the dummy driver): it
// still ends for an event that another thread queues while it waits.
#include <SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
