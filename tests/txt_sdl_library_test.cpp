// What differs between the two SDL 1.2 libraries: which key presses are dropped as ones the
// original SDL 1.2 would not have sent, which display drivers are asked for, and how the window
// draws and shows its updates.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_library.h"
#include "sdl_present.h"
#include "txt_backend.h"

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

TEST(RealDisplayDrivers, WaylandComesAfterX11WhereTheLibraryHasItAndADisplayIsThere) {
  struct Case {
    const char* name;
    bool sdl12_compat;
    const char* wayland_display;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"the original library has no Wayland driver", false, "wayland-0", {"x11", "fbcon"}},
      {"sdl12-compat with no Wayland display", true, nullptr, {"x11", "fbcon"}},
      {"an empty WAYLAND_DISPLAY names none", true, "", {"x11", "fbcon"}},
      {"sdl12-compat on a Wayland display, X11 first", true, "wayland-1", {"x11", "wayland", "fbcon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<const char*> drivers = TXT_RealDisplayDrivers(c.sdl12_compat, c.wayland_display);
    EXPECT_EQ(std::vector<std::string>(drivers.begin(), drivers.end()), c.want);
  }
}

TEST(WindowRenderHints, SoftwareIntoTheXWindowOnSdl12CompatUnderX11Only) {
  struct Case {
    const char* name;
    bool sdl12_compat;
    const char* driver;
    std::vector<std::string> want;  // NAME=VALUE
  };
  const Case cases[] = {
      {"sdl12-compat under X11", true, "x11",
       {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}},
      {"the original library", false, "x11", {}},
      {"sdl12-compat on Wayland, which has no window framebuffer", true, "wayland", {}},
      {"sdl12-compat on another driver", true, "dummy", {}},
      {"no driver known", true, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    for (const txt_render_hint_t& hint : TXT_WindowRenderHints(c.sdl12_compat, c.driver)) {
      got.push_back(std::string(hint.name) + "=" + hint.value);
    }
    EXPECT_EQ(got, c.want);
  }
}

// sdl12-compat's pump presents a partial update only a display frame after the last present:
// an update sooner than that shows the whole window, and one as far apart as the blink's phases
// (a caret blinking in an input box) shows its rectangles alone.
TEST(Sdl12CompatUpdates, RectanglesAloneOnlyWellAfterTheLastPresent) {
  EXPECT_FALSE(TXT_Sdl12CompatUpdatesRects(false, TXT_BLINK_PERIOD_MS));
  for (Uint32 ms : {0u, 1u, 14u, 17u, 34u}) {
    SCOPED_TRACE(ms);
    EXPECT_FALSE(TXT_Sdl12CompatUpdatesRects(true, ms));
  }
  EXPECT_TRUE(TXT_Sdl12CompatUpdatesRects(true, TXT_BLINK_PERIOD_MS));
  EXPECT_TRUE(TXT_Sdl12CompatUpdatesRects(true, 60000));
}
