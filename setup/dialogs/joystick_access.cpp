/*
 * Passes joystick calls on to the installed operation table, SDL's unless another is set, and
 * counts the starts its callers hold. That count decides when the table's start and stop run, and
 * calls that take a joystick index also depend on it. Calls on an opened joystick check only for a
 * null handle.
 */
#include "joystick_access.h"

#include <SDL.h>

namespace {

int SDLStart() {
  return SDL_Init(SDL_INIT_JOYSTICK) >= 0 ? 1 : 0;
}

void SDLStop() {
  // Shuts down the joystick part alone, leaving SDL's other subsystems running.
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int SDLCount() {
  return SDL_NumJoysticks();
}

joystick_t* SDLOpen(int index) {
  return reinterpret_cast<joystick_t*>(SDL_JoystickOpen(index));
}

const char* SDLName(int index) {
  return SDL_JoystickName(index);
}

// Undoes the cast made in SDLOpen; the handle is SDL's own pointer under another type.
SDL_Joystick* AsSDL(joystick_t* joystick) {
  return reinterpret_cast<SDL_Joystick*>(joystick);
}

int SDLNumAxes(joystick_t* joystick) {
  return SDL_JoystickNumAxes(AsSDL(joystick));
}

int SDLGetAxis(joystick_t* joystick, int axis) {
  return SDL_JoystickGetAxis(AsSDL(joystick), axis);
}

void SDLClose(joystick_t* joystick) {
  SDL_JoystickClose(AsSDL(joystick));
}

void SDLEnableEvents(int enable) {
  SDL_JoystickEventState(enable ? SDL_ENABLE : SDL_IGNORE);
}

const joystick_access_t* access = &sdl_joystick_access;
int starts_held = 0;

}  // namespace

const joystick_access_t sdl_joystick_access = {
    .start = SDLStart,
    .stop = SDLStop,
    .count = SDLCount,
    .open = SDLOpen,
    .name = SDLName,
    .num_axes = SDLNumAxes,
    .get_axis = SDLGetAxis,
    .close = SDLClose,
    .enable_events = SDLEnableEvents,
};

// Close opened joysticks before a swap, since their handles would go to the new table's functions.
void SetJoystickAccess(const joystick_access_t* new_access) {
  access = new_access != nullptr ? new_access : &sdl_joystick_access;
  starts_held = 0;
}

const joystick_access_t* GetJoystickAccess() {
  return access;
}

int JoystickStart() {
  // Two starts and two stops take the count 0, 1, 2, 1, 0 and reach the table once each way. A
  // failed start leaves it at 0.
  if (starts_held == 0 && !access->start()) {
    return 0;
  }
  ++starts_held;
  return 1;
}

void JoystickStop() {
  if (starts_held == 0) {
    return;
  }
  if (--starts_held == 0) {
    access->stop();
  }
}

int JoystickStarted() {
  return starts_held > 0 ? 1 : 0;
}

int JoystickCount() {
  return starts_held > 0 ? access->count() : 0;
}

joystick_t* JoystickOpen(int index) {
  // An index of -1, meaning no joystick is chosen, stops here too.
  if (starts_held == 0 || index < 0 || index >= access->count()) {
    return nullptr;
  }
  return access->open(index);
}

const char* JoystickName(int index) {
  if (starts_held == 0 || index < 0 || index >= access->count()) {
    return "";
  }
  const char* name = access->name(index);
  return name != nullptr ? name : "";
}

int JoystickNumAxes(joystick_t* joystick) {
  return joystick != nullptr ? access->num_axes(joystick) : 0;
}

int JoystickGetAxis(joystick_t* joystick, int axis) {
  return joystick != nullptr ? access->get_axis(joystick, axis) : 0;
}

void JoystickClose(joystick_t* joystick) {
  if (joystick != nullptr) {
    access->close(joystick);
  }
}

void JoystickEnableEvents(int enable) {
  access->enable_events(enable);
}
