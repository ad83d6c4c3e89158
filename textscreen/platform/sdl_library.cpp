#include "sdl_library.h"

#include <cstring>

bool TXT_IsFalseKeyPress(const txt_key_press_facts_t& press) {
  if (!press.library_is_sdl12_compat) {
    return false;
  }
  if (press.sym == SDLK_CAPSLOCK) {
    return (press.mod & KMOD_CAPS) == 0;
  }
  // A quick tap may be released before its press is read: the key is then already up, but its
  // release is still queued, so the press counts as real.
  return !press.key_is_down && !press.release_is_queued;
}

bool TXT_LibraryIsSdl12Compat() {
  const SDL_version* v = SDL_Linked_Version();
  return v->major == 1 && v->minor == 2 && v->patch >= 50;
}

namespace {

// SDL 1.2's queue holds at most 128 events.
constexpr int kQueueSize = 128;

bool ReleaseIsQueued(SDLKey sym) {
  SDL_Event queued[kQueueSize];
  // Peeking leaves the releases in the queue for the input loop.
  const int n = SDL_PeepEvents(queued, kQueueSize, SDL_PEEKEVENT, SDL_KEYUPMASK);
  for (int i = 0; i < n; ++i) {
    if (queued[i].key.keysym.sym == sym) {
      return true;
    }
  }
  return false;
}

// The dummy driver has no keyboard: every press in its queue was put there by a program, with
// SDL_PushEvent, which leaves SDL's key state as it was. None is one of the library's own.
bool DriverHasNoKeyboard() {
  char name[16] = "";
  return SDL_VideoDriverName(name, sizeof name) != nullptr && std::strcmp(name, "dummy") == 0;
}

}  // namespace

bool TXT_DropKeyPress(const SDL_keysym& key) {
  static const bool compat = TXT_LibraryIsSdl12Compat();
  if (!compat || DriverHasNoKeyboard()) {
    return false;
  }
  int num_keys = 0;
  const Uint8* state = SDL_GetKeyState(&num_keys);
  const bool down = key.sym >= 0 && key.sym < num_keys && state[key.sym] != 0;
  return TXT_IsFalseKeyPress({compat, key.sym, key.mod, down, ReleaseIsQueued(key.sym)});
}

std::vector<const char*> TXT_RealDisplayDrivers(bool library_is_sdl12_compat, const char* wayland_display) {
  std::vector<const char*> drivers = {"x11"};
  if (library_is_sdl12_compat && wayland_display != nullptr && wayland_display[0] != '\0') {
    drivers.push_back("wayland");
  }
  drivers.push_back("fbcon");
  return drivers;
}
