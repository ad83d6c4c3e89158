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
// sdl12-compat (SDL 1.2's interface over SDL 2) differs in two ways here:
//  - Under X11 it draws through SDL 2's renderer, OpenGL by default: where there is no GPU,
//    Mesa's software OpenGL, with a thread per core. The window is opened with SDL 2's software
//    renderer drawing straight into the X window instead (TXT_WindowRenderHints), where the user
//    has chosen no renderer: the same pixels at a fraction of the cost. Each present still
//    clears and copies the whole window.
//  - It presents an update of less than the whole window only at a later event pump, and a pump
//    presents it only when the last present is older than a frame of the display (about 14 ms
//    under Xvfb); a program that draws and then blocks (the engine's wait) would leave it
//    unseen. An update of the whole window it presents at once. So an update that comes long
//    after the last one (TXT_Sdl12CompatUpdatesRects: a caret's blink, a key press) updates
//    its rectangles alone and pumps at once, which presents them; one that comes sooner updates
//    the whole window.
#pragma once

#include "platform_only.h"

#include <SDL.h>

#include <vector>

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

// An SDL 2 hint, given to sdl12-compat's SDL 2 as an environment variable while the window opens.
struct txt_render_hint_t {
  const char* name;
  const char* value;
};

// The hints the window opens with, each where the user has not set that variable: SDL 2's
// software renderer into the X window itself (SDL_RENDER_DRIVER=software,
// SDL_FRAMEBUFFER_ACCELERATION=0) on sdl12-compat under X11; none on the original SDL 1.2 or
// another video driver (Wayland's SDL 2 has no window framebuffer: its software renderer
// would draw through OpenGL all the same).
std::vector<txt_render_hint_t> TXT_WindowRenderHints(bool library_is_sdl12_compat, const char* video_driver);

// Whether an update on sdl12-compat, ms_since_present milliseconds after the last present (none
// before: presented_before false), shows its rectangles alone, pumped at once, rather than the
// whole window: only when the last present is old enough that the pump presents it.
bool TXT_Sdl12CompatUpdatesRects(bool presented_before, Uint32 ms_since_present);
