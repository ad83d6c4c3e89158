#include "sdl_display.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sdl_library.h"
#include "txt_backend.h"

bool TXT_OnRealDisplay() {
  char name[64] = "";
  if (SDL_VideoDriverName(name, sizeof name) == nullptr || name[0] == '\0') {
    return false;
  }
  for (const char* nowhere : {"aalib", "caca", "dummy", "offscreen"}) {
    if (std::strcmp(name, nowhere) == 0) {
      return false;
    }
  }
  return true;
}

namespace {

// Opens SDL's video on the driver SDL_VIDEODRIVER names now; false with the reason otherwise.
bool OpenNamedDriver(bool only_a_real_display, std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
    *why = SDL_GetError();
    // sdl12-compat keeps part of a start that failed: the next driver would seem to open and
    // draw nowhere. On the original SDL 1.2 this does nothing.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (only_a_real_display && !TXT_OnRealDisplay()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *why = "draws on no display";
    return false;
  }
  return true;
}

}  // namespace

bool TXT_OpenRealDisplay(txt_display_need_t need, std::string* why) {
  why->clear();
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
    return OpenNamedDriver(need == txt_display_need_t::answers, why);
  }
  const std::vector<const char*> drivers =
      TXT_RealDisplayDrivers(TXT_LibraryIsSdl12Compat(), std::getenv("WAYLAND_DISPLAY"));
  for (const char* driver : drivers) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string reason;
    const bool opened = OpenNamedDriver(true, &reason);
    unsetenv("SDL_VIDEODRIVER");
    if (opened) {
      why->clear();
      return true;
    }
    *why += (why->empty() ? "" : "; ") + std::string(driver) + ": " + reason;
  }
  return false;
}

int TXT_SdlOpenDisplayForAnswers(std::string* why) {
  return TXT_OpenRealDisplay(txt_display_need_t::answers, why) ? 1 : 0;
}
