#include "sdl_wait.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <poll.h>

#include <cstdint>

namespace {

// The window's connection to the X server. Only the thread that pumps SDL's events uses it,
// so SDL's lock functions are not needed (and its unlock would cost a round trip to the
// server at every wait).
struct DisplayConnection {
  Display* display = nullptr;
  int fd = -1;
};

DisplayConnection connection;

// The key whose repeats are expected, as SDL 1.2 makes them: the first one `delay` ms after
// the press, reckoned from the first pump at least that late, then one `interval` ms after
// each earlier one, each once a pump sees that the time has passed.
struct HeldKey {
  SDLKey sym = SDLK_UNKNOWN;
  bool repeated = false;  // the last press seen was a repeat
  Uint32 last_down = 0;   // when the last press or repeat was read from the queue
  bool armed = false;     // the delay has passed: repeats come every interval
  Uint32 armed_at = 0;
};

HeldKey held;

// SDL repeats every key except the lock and modifier keys.
bool Repeats(SDLKey sym) {
  return sym != SDLK_UNKNOWN && !(sym >= SDLK_NUMLOCK && sym <= SDLK_COMPOSE);
}

int32_t Until(Uint32 when, Uint32 now) {
  return static_cast<int32_t>(when - now);
}

}  // namespace

void TXT_OpenDisplayWait() {
  connection = {};
  held = {};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr) {
    return;
  }
  connection.display = info.info.x11.display;
  connection.fd = ConnectionNumber(info.info.x11.display);
  // SDL tells the server's own repeats of a held key from real presses by finding the press
  // already queued behind the release, which only holds while events are read late. With
  // detectable repeat the server sends no releases while a key is held, and SDL drops the
  // extra presses: its own repeat alone, at the rate it was set to.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(connection.display, True, &supported);
}

void TXT_CloseDisplayWait() {
  connection = {};
  held = {};
}

bool TXT_CanWaitOnDisplay() {
  if (connection.display == nullptr || connection.fd < 0) {
    return false;
  }
  // SDL reads joysticks in its event pump only.
  const bool joystick_polled = SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_NumJoysticks() > 0 &&
                               SDL_JoystickEventState(SDL_QUERY) == SDL_ENABLE;
  return !joystick_polled;
}

void TXT_WaitOnDisplay(int timeout) {
  // The caller has just pumped SDL's events, which sends whatever requests were waiting.
  if (XEventsQueued(connection.display, QueuedAlready) > 0) {
    return;
  }
  pollfd fds = {connection.fd, POLLIN, 0};
  // A signal ends the wait early (EINTR), which the caller treats as any other wake-up.
  poll(&fds, 1, timeout < 0 ? -1 : timeout);
}

void TXT_NoteKeyEvent(const SDL_Event& event) {
  const SDLKey sym = event.key.keysym.sym;
  if (!Repeats(sym)) {
    return;
  }
  if (event.type == SDL_KEYDOWN) {
    const bool repeat = held.sym == sym;
    held.sym = sym;
    held.repeated = repeat;
    held.last_down = SDL_GetTicks();
    if (!repeat) {
      held.armed = false;
    }
  } else if (event.type == SDL_KEYUP && held.sym == sym) {
    held = {};
  }
}

int TXT_KeyRepeatWakeDelay() {
  if (held.sym == SDLK_UNKNOWN) {
    return -1;
  }
  // A release that never reached the queue (the focus left the window) still clears SDL's
  // own key state, which stops the repeat.
  int num_keys = 0;
  const Uint8* keys = SDL_GetKeyState(&num_keys);
  if (held.sym >= num_keys || keys[held.sym] == 0) {
    held = {};
    return -1;
  }
  int delay = 0;
  int interval = 0;
  SDL_GetKeyRepeat(&delay, &interval);
  if (delay <= 0) {
    return -1;
  }
  // SDL acts once more than the delay or the interval has passed since its mark; its mark is
  // never later than the time the event was read here.
  const Uint32 now = SDL_GetTicks();
  Uint32 due;
  if (held.repeated) {
    due = held.last_down + static_cast<Uint32>(interval) + 1;
  } else {
    if (!held.armed) {
      const Uint32 arming = held.last_down + static_cast<Uint32>(delay) + 1;
      if (Until(arming, now) > 0) {
        return Until(arming, now);
      }
      // The pump that ran just before this call has seen the delay pass.
      held.armed = true;
      held.armed_at = now;
    }
    due = held.armed_at + static_cast<Uint32>(interval) + 1;
  }
  const int32_t left = Until(due, now);
  if (left > 0) {
    return left;
  }
  // Overdue: the next pump makes it. Should it not come, stop hurrying after one interval.
  return -left < interval ? 1 : interval;
}
