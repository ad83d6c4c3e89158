#include "sdl_wait.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <poll.h>

#include <cstdint>

#include "sdl_display.h"
#include "sdl_library.h"
#include "txt_backend.h"

namespace {

// The window's connection to the X server. Only the thread that pumps SDL's events uses it,
// so SDL's lock functions are not needed (and its unlock would cost a round trip to the
// server at every wait).
struct DisplayConnection {
  Display* display = nullptr;
  int fd = -1;
};

DisplayConnection connection;

// The window's connection to a Wayland compositor (sdl12-compat), watched for a hang-up while
// the wait polls SDL's queue: SDL 2 does not notice the compositor going away. -1: none.
int wayland_connection = -1;

// Sleeps about `ms` milliseconds while SDL's queue is polled; ends the program when the
// window's Wayland compositor went away meanwhile.
void PollingPause(int ms) {
  if (wayland_connection < 0) {
    SDL_Delay(static_cast<Uint32>(ms));
  } else if (TXT_ConnectionHungUp(wayland_connection, ms)) {
    TXT_EndOnLostDisplay();
  }
}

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
  wayland_connection = -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr) {
    wayland_connection = TXT_FindWaylandConnection();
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
  wayland_connection = -1;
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

bool TXT_WaitOnDisplayOrDescriptor(int fd) {
  constexpr int kPollingInterval = 10;
  // Events Xlib already holds are not announced again by the connection; the caller pumps them.
  if (!TXT_CanWaitOnDisplay() || XEventsQueued(connection.display, QueuedAlready) > 0) {
    return TXT_DescriptorReady(fd, kPollingInterval);
  }
  pollfd fds[2] = {{fd, POLLIN, 0}, {connection.fd, POLLIN, 0}};
  if (poll(fds, 2, -1) <= 0) {
    return false;
  }
  return fds[0].revents != 0;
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

void TXT_IdleWait(int timeout, bool cells_blink) {
  const bool on_display = TXT_CanWaitOnDisplay();
  bool unlimited = false;
  if (cells_blink) {
    const int time_to_next_blink = TXT_BLINK_PERIOD_MS - static_cast<int>(SDL_GetTicks() % TXT_BLINK_PERIOD_MS);
    if (timeout == 0 || timeout > time_to_next_blink) {
      timeout = time_to_next_blink + 1;
    }
  } else if (timeout == 0) {
    if (!on_display && wayland_connection < 0) {
      SDL_WaitEvent(nullptr);
      return;
    }
    unlimited = true;
  }

  // The elapsed time is compared signed, so that a negative timeout has already run out.
  const Uint32 start_time = SDL_GetTicks();
  if (!on_display) {
    for (;;) {
      if (!unlimited && static_cast<int64_t>(SDL_GetTicks() - start_time) >= timeout) {
        return;
      }
      if (SDL_PollEvent(nullptr)) {
        return;
      }
      // As often as SDL's own wait looks at its queue.
      PollingPause(unlimited ? 10 : 1);
    }
  }
  // The queue is looked at without pumping, and SDL pumps only after each wake-up: whatever
  // the server sends meanwhile, or Xlib already holds, ends the wait at once, and so does a
  // key repeat that falls due.
  // sdl12-compat also reads the server while it shows a refresh, into a queue of SDL 2's that
  // only a pump hands on, so it is pumped once first.
  if (TXT_LibraryIsSdl12Compat()) {
    SDL_PumpEvents();
  }
  for (;;) {
    const int64_t elapsed = static_cast<int64_t>(SDL_GetTicks() - start_time);
    if (!unlimited && elapsed >= timeout) {
      return;
    }
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) {
      return;
    }
    int wait = unlimited ? -1 : static_cast<int>(timeout - elapsed);
    const int repeat = TXT_KeyRepeatWakeDelay();
    if (repeat >= 0 && (wait < 0 || repeat < wait)) {
      wait = repeat;
    }
    TXT_WaitOnDisplay(wait);
    // Reads what woke the wait, and makes any key repeat that is due.
    SDL_PumpEvents();
  }
}
