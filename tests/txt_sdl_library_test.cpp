// Which key presses are dropped as ones the original SDL 1.2 would not have sent.
#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl_library.h"

namespace {

// Feeds a table of key states to TXT_IsFalseKeyPress twice per row. With the leading flag true the
// answer must match the row's last column; with it false no row may be dropped, whatever the key
// state.
TEST(FalseKeyPresses, AreRecognisedOnSdl12CompatOnly) {
  struct Case {
    const char* name;
    SDLKey sym;
    SDLMod mod;
    bool down, release_queued;
    bool dropped_on_compat;
  };
  // Caps lock is judged by its modifier rather than by the two key flags: with down false and
  // release_queued true it is kept under KMOD_CAPS and dropped under KMOD_LSHIFT.
  static constexpr Case kCases[] = {
      {"a press with the key still down", SDLK_DOWN, KMOD_NONE, true, false, false},
      {"a press read after its key went up", SDLK_DOWN, KMOD_NONE, false, true, false},
      {"a held key's repeat", SDLK_a, KMOD_NONE, true, false, false},
      {"a repeat of a key that is up", SDLK_DOWN, KMOD_NONE, false, false, true},
      {"a repeat of a shifted key that is up", SDLK_a, KMOD_LSHIFT, false, false, true},
      {"caps lock going on", SDLK_CAPSLOCK, KMOD_CAPS, true, false, false},
      {"caps lock going on, read late", SDLK_CAPSLOCK, KMOD_CAPS, false, true, false},
      {"caps lock going off", SDLK_CAPSLOCK, KMOD_NONE, true, false, true},
      {"caps lock going off, shifted", SDLK_CAPSLOCK, KMOD_LSHIFT, false, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TXT_IsFalseKeyPress({true, c.sym, c.mod, c.down, c.release_queued}),
              c.dropped_on_compat);
    EXPECT_FALSE(TXT_IsFalseKeyPress({false, c.sym, c.mod, c.down, c.release_queued}));
  }
}

}  // namespace
