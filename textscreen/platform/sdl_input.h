// The window's input: SDL's events translated into the toolkit's input codes (txt_sdl.h), with
// the modifier keys held and the pointer's cell. The modifiers and the last pointer cell survive
// a restart of the screen.
#pragma once

#include "platform_only.h"

#include <SDL.h>

#include "txt_backend.h"

// The next input code from SDL's queue (pumped once), or -1 when it holds none. Every event
// reaches the host's callback first, which may consume it. Ordinary keys give the typed
// character while the host's key mapping is on, the lower-case key symbol otherwise; a motion
// of the pointer gives 0 only when it enters another cell of cell_w x cell_h pixels. *exposed is
// set when the window was exposed (its pixels must all be drawn again).
int TXT_NextInputCode(const txt_backend_host_t& host, int cell_w, int cell_h, bool* exposed);

// 1 while more presses than releases of the modifier's keys were read.
int TXT_InputModifierState(txt_modifier_t mod);

// The cell of cell_w x cell_h pixels under the pointer.
void TXT_MouseCell(int cell_w, int cell_h, int* x, int* y);
