// How the setup program reaches joysticks: one small table of operations. The program uses
// SDL's joystick subsystem through it; tests install a simulated joystick instead (no joystick
// exists on a build machine) and push joystick button events with SDL_PushEvent, since button
// presses reach the program as ordinary SDL events either way.
//
// Callers use the Joystick* functions below, never a table directly.
//
//   if (!JoystickStart()) return;             // subsystem up
//   joystick_t* stick = JoystickOpen(joystick_index);
//   if (stick != nullptr) {
//     int x = JoystickGetAxis(stick, 0);
//     JoystickClose(stick);
//   }
//   JoystickStop();
//
// Starting is counted: every successful JoystickStart needs one JoystickStop, and the
// subsystem is shut down by the last of them. So the joystick dialog and a binding prompt
// opened from it can each hold the subsystem without one pulling it away from the other.
#pragma once

// A joystick opened with JoystickOpen; what it is depends on the table in use.
struct joystick_t;

struct joystick_access_t {
  int (*start)();                                // start the subsystem: 1 on success, 0 if not
  void (*stop)();                                // shut it down
  int (*count)();                                // joysticks present
  joystick_t* (*open)(int index);                // none when it cannot be opened
  const char* (*name)(int index);                // none when unknown
  int (*num_axes)(joystick_t* joystick);
  int (*get_axis)(joystick_t* joystick, int axis);  // -32768 .. 32767
  void (*close)(joystick_t* joystick);
  void (*enable_events)(int enable);             // button events on the event queue or not
};

// SDL's joystick subsystem.
extern const joystick_access_t sdl_joystick_access;

// Replaces the table in use; none puts SDL's back. Held starts are forgotten (the new table
// starts with the subsystem down). For tests.
void SetJoystickAccess(const joystick_access_t* access);
const joystick_access_t* GetJoystickAccess();

// 1 when the subsystem is up (now, or already held by another caller); 0 when it failed.
int JoystickStart();
// Releases one successful start; the last release shuts the subsystem down.
void JoystickStop();
// 1 while at least one start is held.
int JoystickStarted();

// Joysticks present; 0 while the subsystem is down.
int JoystickCount();
// None when the subsystem is down, index is out of range or the joystick cannot be opened.
joystick_t* JoystickOpen(int index);
// The name the driver gives joystick `index`; "" when it gives none.
const char* JoystickName(int index);
int JoystickNumAxes(joystick_t* joystick);
int JoystickGetAxis(joystick_t* joystick, int axis);
// Closing none does nothing.
void JoystickClose(joystick_t* joystick);
void JoystickEnableEvents(int enable);
