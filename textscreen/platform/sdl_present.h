// How the window back end's pixels reach the display: always through SDL's own update
// (SDL_UpdateRects), on both libraries, and on the screen when the update returns.
//
// The text screen draws palette indices, one byte per pixel. Where every colour channel of the
// display has at most 8 bits, the window itself is that 8-bit surface and SDL converts it at
// each update. On a display with wider channels (30-bit colour: 10 bits a channel) the original
// SDL 1.2 maps the palette to 0 (SDL_MapRGB's shifts assume 8 bits at most) and the window
// would be black; there the window is opened in the display's own format, the text screen
// draws into an 8-bit surface of its own, and each update converts its rectangles through the
// palette, mapped here from the window's channel masks, before SDL shows them.
//
// sdl12-compat shows an update of less than the whole window only at its next event pump; a
// program that draws and then blocks (the engine's wait) would leave it unseen. There every
// update shows the whole window, which sdl12-compat presents at once (it presents the whole
// window at every pump anyway).
#pragma once

#include "platform_only.h"

#include <SDL.h>

// Opens the window, w x h pixels, and answers the 8-bit surface to draw into (with its palette
// of 256 entries to be set by the caller), or null when no window opened.
SDL_Surface* TXT_OpenWindowPixels(int w, int h);
void TXT_CloseWindowPixels();

// Sets colours first .. first+n-1 of the palette of the surface drawn into; the window shows
// them from the next update of each pixel on.
void TXT_SetWindowColors(const SDL_Color* colors, int first, int n);

// Shows the rectangles of the surface drawn into (each inside it, none empty).
void TXT_ShowWindowRects(const SDL_Rect* rects, int n);

// Whether the window converts its pixels itself (a display with channels wider than 8 bits).
bool TXT_WindowConvertsPixels();

// The value of an 8-bit colour level in a channel of the mask's width (0 for no mask): the
// level scaled to the channel's range, rounded to the nearest, in the mask's place.
Uint32 TXT_ChannelValue(Uint8 level, Uint32 mask);
