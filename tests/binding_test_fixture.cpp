/*
 * Records which input grab the program last asked for, and takes snapshots of the integer settings
 * so that a test can tell exactly which ones an action changed.
 */
#include "binding_test_fixture.h"

#include <dlfcn.h>

#include "configfile.h"

namespace {

SDL_GrabMode last_grab_request = SDL_GRAB_OFF;

}  // namespace

// Stands in for SDL's own SDL_WM_GrabInput in this test program: records what was asked and
// passes the call on to SDL.
extern "C" SDL_GrabMode SDL_WM_GrabInput(SDL_GrabMode mode) {
  using GrabFunc = SDL_GrabMode (*)(SDL_GrabMode);
  // RTLD_NEXT finds the definition after this one, which is SDL's; a call by name would come back
  // here without end. Being static, the lookup runs once.
  static const auto sdl_grab = reinterpret_cast<GrabFunc>(dlsym(RTLD_NEXT, "SDL_WM_GrabInput"));
  // A query changes nothing, so it must not overwrite the recorded mode.
  if (mode != SDL_GRAB_QUERY) {
    last_grab_request = mode;
  }
  return sdl_grab(mode);
}

SDL_GrabMode BindingTest::LastGrabRequest() {
  return last_grab_request;
}

void BindingTest::ForgetGrabRequests() {
  last_grab_request = SDL_GRAB_OFF;
}

std::map<std::string, int> BindingTest::IntSettings() {
  std::map<std::string, int> values;
  for (const default_collection_t* collection : {&brask_defaults, &extra_defaults}) {
    for (int i = 0; i < collection->numdefaults; ++i) {
      const default_t& d = collection->defaults[i];
      // Only these types are read through an int pointer below.
      if (d.type == DEFAULT_INT || d.type == DEFAULT_INT_HEX || d.type == DEFAULT_KEY) {
        values[d.name] = *static_cast<const int*>(d.location);
      }
    }
  }
  return values;
}

std::map<std::string, int> BindingTest::Changes(const std::map<std::string, int>& before) {
  std::map<std::string, int> changed;
  for (const auto& [name, value] : IntSettings()) {
    // at() throws for an unknown name, so `before` must come from IntSettings.
    if (before.at(name) != value) changed[name] = value;
  }
  return changed;
}
