// Opening SDL's video on a real display: the one way, for the window and for whatever asks the
// display the window would open on (the display dialog's probe, through the interface's
// TXT_OpenWindowDisplay). The driver the user names in SDL_VIDEODRIVER is the one opened; with
// none named, only the drivers of real displays are asked for, in the order of
// TXT_RealDisplayDrivers (sdl_library.h), never one that draws text art on the terminal the
// program was started from or draws nowhere.
#pragma once

#include "platform_only.h"

#include <string>

// Whether the video driver SDL runs draws on a display a person looks at: not aalib or caca
// (text art in the terminal), dummy or offscreen (nowhere).
bool TXT_OnRealDisplay();

// What the display is opened for.
enum class txt_display_need_t {
  // The window: a driver the user names is taken as it is, whatever it draws on (SDL's dummy
  // driver for a run without a display, say).
  window,
  // The display's own answers (its modes, its depth): only a real display gives them, so a
  // named driver that draws on none counts as no display.
  answers,
};

// Opens SDL's video subsystem for `need`. True when it opened; false with the reason in `why`
// otherwise (SDL's, or "draws on no display"; "x11: ...; fbcon: ..." for the drivers tried one
// after the other), SDL's video then closed again. The environment is left as it was: a driver
// tried is never left in SDL_VIDEODRIVER, for the engine started later to inherit.
bool TXT_OpenRealDisplay(txt_display_need_t need, std::string* why);

// The window's connection to its Wayland compositor, where SDL shows the window through one
// (sdl12-compat's SDL 2 on its Wayland driver): the socket connected to the compositor that
// WAYLAND_DISPLAY names, found among the program's open files. -1 elsewhere.
int TXT_FindWaylandConnection();

// Whether the display server at the other end of a connection has gone away (hung up), looked
// at for up to wait_ms (0: at once); the connection is never read.
bool TXT_ConnectionHungUp(int fd, int wait_ms);

// Ends the program when the window's display has gone away, as Xlib ends it when its
// connection to the X server breaks: with status 1, by exit, so that the program's exit
// clean-ups (its temporary folder) run.
[[noreturn]] void TXT_EndOnLostDisplay();
