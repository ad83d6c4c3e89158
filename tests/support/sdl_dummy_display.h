// SDL's video opened on its dummy driver while it lives, with a 640 x 400 window of 8 bits, as
// the window back end leaves it open. For the tests of the display dialog on the scripted
// screen: the dialog asks SDL itself for the display's modes and depth, which SDL answers only
// while its video runs (and the dummy driver answers "any mode" at every depth).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace txt_test {

class SdlDummyDisplay {
 public:
  SdlDummyDisplay() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_NE(SDL_SetVideoMode(640, 400, 8, 0), nullptr) << SDL_GetError();
  }
  ~SdlDummyDisplay() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  SdlDummyDisplay(const SdlDummyDisplay&) = delete;
  SdlDummyDisplay& operator=(const SdlDummyDisplay&) = delete;
};

}  // namespace txt_test
