// How the window back end's pixels reach the display.
//
// The text screen draws palette indices, one byte per pixel. SDL 1.2 can show such a surface
// on any display, converting it at each update, but under X11 it ends every update with a
// round trip to the server (XSync), about 50 us however little changed: a frame in which one
// cell changed cost a seventh of a full refresh. So where the display is X11 with 32-bit
// TrueColor pixels and the library is the original SDL 1.2, the window is opened in the
// display's own format, the text screen draws into an 8-bit surface of its own, and each
// update converts its rectangles into the window's surface through the palette. A small update
// is then sent as an ordinary image request, which Xlib copies out before it returns, and
// flushed: no round trip. A large one goes through SDL's update (shared memory, then the
// sync), which moves a whole window faster. The window's surface is always up to date, so SDL
// redraws an exposed window correctly by itself.
//
// Everywhere else (another driver or pixel format, sdl12-compat, no X11 information) the
// window itself is the 8-bit surface and SDL updates it, as it always did.
#pragma once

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

// Whether the window converts and sends its updates itself (above), as opposed to SDL.
bool TXT_WindowPresentsDirectly();

// For tests and benchmarks: whether the next TXT_OpenWindowPixels may present directly
// (default true), so that the two ways can be compared on one display.
void TXT_AllowDirectPresent(bool allowed);
