#include "sdl_present.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "sdl_library.h"

namespace {

// How long after a present sdl12-compat's next pump presents a partial update at the latest: a
// frame of the display is enough (about 14 ms, measured under Xvfb), and this leaves room for
// displays down to 20 frames a second.
constexpr Uint32 kCompatPresentGapMs = 50;

// On sdl12-compat: whether the window was presented since it opened, and when last.
bool compat_presented = false;
Uint32 compat_last_present = 0;

// The surface the text screen draws into: the window itself, or one of ours converted into it.
SDL_Surface* drawn = nullptr;
// The window, when it is not the surface drawn into.
SDL_Surface* converted_window = nullptr;
// What each palette index becomes in the converted window's format.
Uint32 pixel_of[256] = {};

// Whether a channel of the format has more than 8 bits.
bool HasWideChannels(const SDL_PixelFormat* format) {
  for (Uint32 mask : {format->Rmask, format->Gmask, format->Bmask}) {
    if (std::popcount(mask) > 8) {
      return true;
    }
  }
  return false;
}

// The display's own format, when it is 32-bit with a channel wider than 8 bits (and the library
// the original SDL 1.2: sdl12-compat converts such a display's pixels right itself).
bool DisplayNeedsConversion() {
  if (TXT_LibraryIsSdl12Compat()) {
    return false;
  }
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  return info != nullptr && info->vfmt != nullptr && info->vfmt->BitsPerPixel == 32 &&
         info->vfmt->palette == nullptr && HasWideChannels(info->vfmt);
}

// SDL_SetVideoMode with the render hints set where the user set none, and taken away again
// afterwards: the engine, started later, must not inherit them.
SDL_Surface* SetVideoMode(int w, int h, int bpp) {
  char name[32] = "";
  const char* driver = SDL_VideoDriverName(name, sizeof name);
  std::vector<const char*> set;
  for (const txt_render_hint_t& hint : TXT_WindowRenderHints(TXT_LibraryIsSdl12Compat(), driver)) {
    if (std::getenv(hint.name) == nullptr) {
      setenv(hint.name, hint.value, 1);
      set.push_back(hint.name);
    }
  }
  SDL_Surface* window = SDL_SetVideoMode(w, h, bpp, 0);
  for (const char* hint : set) {
    unsetenv(hint);
  }
  return window;
}

SDL_Surface* OpenConverted(int w, int h) {
  SDL_Surface* window = SetVideoMode(w, h, 32);
  if (window == nullptr || window->format->BitsPerPixel != 32) {
    return nullptr;
  }
  SDL_Surface* pixels = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
  if (pixels == nullptr) {
    return nullptr;
  }
  converted_window = window;
  return pixels;
}

// Converts a rectangle of palette indices into the window's pixels.
void Convert(const SDL_Rect& r) {
  const int src_pitch = drawn->pitch;
  const int dst_pitch = converted_window->pitch;
  const auto* src = static_cast<const uint8_t*>(drawn->pixels) + r.y * src_pitch + r.x;
  auto* dst = static_cast<uint8_t*>(converted_window->pixels) + r.y * dst_pitch + r.x * 4;
  for (int y = 0; y < r.h; ++y, src += src_pitch, dst += dst_pitch) {
    auto* out = reinterpret_cast<Uint32*>(dst);
    for (int x = 0; x < r.w; ++x) {
      out[x] = pixel_of[src[x]];
    }
  }
}

// Shows the rectangles on sdl12-compat, on the screen when this returns: alone, and pumped so
// that sdl12-compat presents them, when the last present is old enough for that pump to present
// them; else (and for the whole window) by an update of the whole window, presented at once.
void ShowOnSdl12Compat(SDL_Surface* window, const SDL_Rect* rects, int n) {
  const bool whole = n == 1 && rects[0].x == 0 && rects[0].y == 0 && rects[0].w == window->w &&
                     rects[0].h == window->h;
  if (!whole && TXT_Sdl12CompatUpdatesRects(compat_presented, SDL_GetTicks() - compat_last_present)) {
    SDL_UpdateRects(window, n, const_cast<SDL_Rect*>(rects));
    SDL_PumpEvents();
  } else {
    SDL_UpdateRect(window, 0, 0, 0, 0);
  }
  compat_presented = true;
  compat_last_present = SDL_GetTicks();
}

}  // namespace

Uint32 TXT_ChannelValue(Uint8 level, Uint32 mask) {
  if (mask == 0) {
    return 0;
  }
  const int shift = std::countr_zero(mask);
  const uint64_t top = mask >> shift;
  return static_cast<Uint32>((level * top + 127) / 255) << shift;
}

std::vector<txt_render_hint_t> TXT_WindowRenderHints(bool library_is_sdl12_compat, const char* video_driver) {
  if (!library_is_sdl12_compat || video_driver == nullptr || std::strcmp(video_driver, "x11") != 0) {
    return {};
  }
  return {{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
}

bool TXT_Sdl12CompatUpdatesRects(bool presented_before, Uint32 ms_since_present) {
  return presented_before && ms_since_present >= kCompatPresentGapMs;
}

SDL_Surface* TXT_OpenWindowPixels(int w, int h) {
  converted_window = nullptr;
  compat_presented = false;
  drawn = DisplayNeedsConversion() ? OpenConverted(w, h) : nullptr;
  if (drawn == nullptr) {
    converted_window = nullptr;
    drawn = SetVideoMode(w, h, 8);
  }
  return drawn;
}

void TXT_CloseWindowPixels() {
  if (converted_window != nullptr) {
    SDL_FreeSurface(drawn);
  }
  converted_window = nullptr;
  drawn = nullptr;
  compat_presented = false;
}

void TXT_SetWindowColors(const SDL_Color* colors, int first, int n) {
  SDL_SetColors(drawn, const_cast<SDL_Color*>(colors), first, n);
  if (converted_window == nullptr) {
    return;
  }
  const SDL_PixelFormat* format = converted_window->format;
  const SDL_Palette* palette = drawn->format->palette;
  for (int i = 0; i < palette->ncolors && i < 256; ++i) {
    const SDL_Color& c = palette->colors[i];
    pixel_of[i] = TXT_ChannelValue(c.r, format->Rmask) | TXT_ChannelValue(c.g, format->Gmask) |
                  TXT_ChannelValue(c.b, format->Bmask);
  }
}

void TXT_ShowWindowRects(const SDL_Rect* rects, int n) {
  SDL_Surface* window = drawn;
  if (converted_window != nullptr) {
    for (int i = 0; i < n; ++i) {
      Convert(rects[i]);
    }
    window = converted_window;
  }
  if (TXT_LibraryIsSdl12Compat()) {
    ShowOnSdl12Compat(window, rects, n);
    return;
  }
  SDL_UpdateRects(window, n, const_cast<SDL_Rect*>(rects));
}

bool TXT_WindowConvertsPixels() {
  return converted_window != nullptr;
}
