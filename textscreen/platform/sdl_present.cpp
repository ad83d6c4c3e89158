#include "sdl_present.h"

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "sdl_library.h"

namespace {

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

SDL_Surface* OpenConverted(int w, int h) {
  SDL_Surface* window = SDL_SetVideoMode(w, h, 32, 0);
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

}  // namespace

Uint32 TXT_ChannelValue(Uint8 level, Uint32 mask) {
  if (mask == 0) {
    return 0;
  }
  const int shift = std::countr_zero(mask);
  const uint64_t top = mask >> shift;
  return static_cast<Uint32>((level * top + 127) / 255) << shift;
}

SDL_Surface* TXT_OpenWindowPixels(int w, int h) {
  converted_window = nullptr;
  drawn = DisplayNeedsConversion() ? OpenConverted(w, h) : nullptr;
  if (drawn == nullptr) {
    converted_window = nullptr;
    drawn = SDL_SetVideoMode(w, h, 8, 0);
  }
  return drawn;
}

void TXT_CloseWindowPixels() {
  if (converted_window != nullptr) {
    SDL_FreeSurface(drawn);
  }
  converted_window = nullptr;
  drawn = nullptr;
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
    SDL_UpdateRect(window, 0, 0, 0, 0);
    return;
  }
  SDL_UpdateRects(window, n, const_cast<SDL_Rect*>(rects));
}

bool TXT_WindowConvertsPixels() {
  return converted_window != nullptr;
}
