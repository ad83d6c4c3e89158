// How the SDL back end waits for input without polling. Under X11 the wait blocks on the
// display connection until the X server sends something or the time is up, where SDL's own
// wait would look at its queue every 10 ms. SDL 1.2 makes key repeats inside its event pump,
// so while a repeating key is held the wait also ends when the next repeat is due. Where there
// is no display connection to block on (the dummy driver, another video driver) or SDL reads a
// device only by polling (an open joystick with its events on), the caller polls instead. On
// Wayland (sdl12-compat) it polls as often as SDL's own wait, and meanwhile watches the
// compositor's connection, which SDL 2 does not: when the compositor goes away, the program
// ends as it does when an X server does (TXT_EndOnLostDisplay).
#pragma once

#include "platform_only.h"

#include <SDL.h>

// Looks up the display connection of the window just opened: the X server's, to wait on, or
// the Wayland compositor's, to watch.
void TXT_OpenDisplayWait();
void TXT_CloseDisplayWait();

// Whether TXT_WaitOnDisplay can stand in for polling now.
bool TXT_CanWaitOnDisplay();

// Blocks until the display connection has something to read or timeout ms have passed
// (negative: no limit). Returns at once when Xlib already holds events it read earlier, which
// the descriptor would no longer announce. Call it after SDL's events were pumped last,
// which also sends the requests Xlib holds.
void TXT_WaitOnDisplay(int timeout);

// Blocks until `fd` is ready to read (true) or the display connection has something to read
// (false; also after a signal). Where there is no connection to block on, or SDL reads a device
// only by polling, it returns false after 10 ms at the latest, for the caller to pump SDL's
// events. Call it after SDL's events were pumped last.
bool TXT_WaitOnDisplayOrDescriptor(int fd);

// Follows the key presses and releases SDL reports, to know when the held key repeats.
void TXT_NoteKeyEvent(const SDL_Event& event);

// Milliseconds until SDL's event pump must run for the held key to repeat at the rate set with
// SDL_EnableKeyRepeat; -1 while no repeating key is held.
int TXT_KeyRepeatWakeDelay();

// The window back end's idle wait: up to timeout ms (0: without limit) until an event is
// queued, never taking it out of the queue; while cells blink it returns just after the next
// 250 ms phase change. It blocks on the display connection where it can, and polls SDL's queue
// otherwise.
void TXT_IdleWait(int timeout, bool cells_blink);
