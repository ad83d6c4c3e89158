#include "sdl_present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>

#include "sdl_library.h"

namespace {

// Updates up to this many bytes of window pixels go out as image requests; larger ones
// through SDL. Around this size the copy through the socket costs what the round trip does.
constexpr long kDirectBytesLimit = 64 * 1024;

bool direct_allowed = true;

// The surface the text screen draws into: the window's own in SDL's way, else one of ours.
SDL_Surface* drawn = nullptr;

// The direct way: the window's 32-bit surface, an image header over its pixels, and what each
// palette index becomes in the window's format.
struct Direct {
  SDL_Surface* window = nullptr;
  Display* display = nullptr;
  Window drawable = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  Uint32 pixel_of[256] = {};
};

Direct direct;

// The X11 drawing connection and window of the window SDL opened, when SDL tells them.
bool FindX11Window(Display** display, Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  // SDL 1.2 draws on a connection of its own, apart from the one it reads events from.
  *display = info.info.x11.gfxdisplay != nullptr ? info.info.x11.gfxdisplay
                                                 : info.info.x11.display;
  *window = info.info.x11.window;
  return *display != nullptr && *window != 0;
}

// Whether the display's pixels are 32-bit TrueColor, so that a window opened in that format
// is SDL's image of the window itself and not another converted copy.
bool DisplayHas32BitPixels() {
  char name[16] = "";
  if (SDL_VideoDriverName(name, sizeof name) == nullptr || std::strcmp(name, "x11") != 0) {
    return false;
  }
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  return info != nullptr && info->vfmt != nullptr && info->vfmt->BitsPerPixel == 32 &&
         info->vfmt->palette == nullptr;
}

void ReleaseDirect() {
  if (direct.image != nullptr) {
    // The pixels belong to SDL's surface.
    direct.image->data = nullptr;
    XDestroyImage(direct.image);
  }
  if (direct.gc != nullptr) {
    XFreeGC(direct.display, direct.gc);
  }
  direct = {};
}

// Sets up the direct way over the 32-bit window SDL just opened; false (and nothing kept)
// when anything about the window is not what the requests below need.
bool SetUpDirect(SDL_Surface* window) {
  Display* display = nullptr;
  Window drawable = 0;
  if (!FindX11Window(&display, &drawable)) {
    return false;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, drawable, &attributes) == 0) {
    return false;
  }
  const Visual* visual = attributes.visual;
  const SDL_PixelFormat* format = window->format;
  // SDL takes a DirectColor visual where there is one (for gamma ramps), with its colour map
  // loaded: the pixels written here are the values SDL itself would write.
  if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
      format->BitsPerPixel != 32 ||
      visual->red_mask != format->Rmask || visual->green_mask != format->Gmask ||
      visual->blue_mask != format->Bmask || attributes.width != window->w ||
      attributes.height != window->h) {
    return false;
  }
  XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                               ZPixmap, 0, static_cast<char*>(window->pixels),
                               static_cast<unsigned>(window->w), static_cast<unsigned>(window->h),
                               32, window->pitch);
  if (image == nullptr) {
    return false;
  }
  // The pixels are in this machine's byte order; Xlib swaps them for a server that differs.
  image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  direct.window = window;
  direct.display = display;
  direct.drawable = drawable;
  direct.image = image;
  // A server that packs depth 24 in three bytes would misread the rows.
  if (image->bits_per_pixel != 32 || image->bytes_per_line != window->pitch) {
    ReleaseDirect();
    return false;
  }
  direct.gc = XCreateGC(display, drawable, 0, nullptr);
  if (direct.gc == nullptr) {
    ReleaseDirect();
    return false;
  }
  return true;
}

SDL_Surface* OpenDirect(int w, int h) {
  if (!direct_allowed || TXT_LibraryIsSdl12Compat() || !DisplayHas32BitPixels()) {
    return nullptr;
  }
  SDL_Surface* window = SDL_SetVideoMode(w, h, 32, 0);
  if (window == nullptr) {
    return nullptr;
  }
  SDL_Surface* pixels = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
  if (pixels == nullptr) {
    return nullptr;
  }
  if (!SetUpDirect(window)) {
    SDL_FreeSurface(pixels);
    return nullptr;
  }
  return pixels;
}

// Converts a rectangle of palette indices into the window's pixels.
void Convert(const SDL_Rect& r) {
  const int src_pitch = drawn->pitch;
  const int dst_pitch = direct.window->pitch;
  const auto* src = static_cast<const uint8_t*>(drawn->pixels) + r.y * src_pitch + r.x;
  auto* dst = static_cast<uint8_t*>(direct.window->pixels) + r.y * dst_pitch + r.x * 4;
  for (int y = 0; y < r.h; ++y, src += src_pitch, dst += dst_pitch) {
    auto* out = reinterpret_cast<Uint32*>(dst);
    for (int x = 0; x < r.w; ++x) {
      out[x] = direct.pixel_of[src[x]];
    }
  }
}

void ShowDirect(const SDL_Rect* rects, int n) {
  long bytes = 0;
  for (int i = 0; i < n; ++i) {
    Convert(rects[i]);
    bytes += static_cast<long>(rects[i].w) * rects[i].h * 4;
  }
  if (bytes > kDirectBytesLimit) {
    SDL_UpdateRects(direct.window, n, const_cast<SDL_Rect*>(rects));
    return;
  }
  for (int i = 0; i < n; ++i) {
    const SDL_Rect& r = rects[i];
    XPutImage(direct.display, direct.drawable, direct.gc, direct.image, r.x, r.y, r.x, r.y,
              r.w, r.h);
  }
  XFlush(direct.display);
}

}  // namespace

SDL_Surface* TXT_OpenWindowPixels(int w, int h) {
  drawn = OpenDirect(w, h);
  if (drawn == nullptr) {
    drawn = SDL_SetVideoMode(w, h, 8, 0);
  }
  return drawn;
}

void TXT_CloseWindowPixels() {
  if (direct.window != nullptr) {
    ReleaseDirect();
    SDL_FreeSurface(drawn);
  }
  drawn = nullptr;
}

void TXT_SetWindowColors(const SDL_Color* colors, int first, int n) {
  SDL_SetColors(drawn, const_cast<SDL_Color*>(colors), first, n);
  if (direct.window == nullptr) {
    return;
  }
  const SDL_Palette* palette = drawn->format->palette;
  for (int i = 0; i < palette->ncolors && i < 256; ++i) {
    const SDL_Color& c = palette->colors[i];
    direct.pixel_of[i] = SDL_MapRGB(direct.window->format, c.r, c.g, c.b);
  }
}

void TXT_ShowWindowRects(const SDL_Rect* rects, int n) {
  if (direct.window != nullptr) {
    ShowDirect(rects, n);
  } else {
    SDL_UpdateRects(drawn, n, const_cast<SDL_Rect*>(rects));
  }
}

bool TXT_WindowPresentsDirectly() {
  return direct.window != nullptr;
}

void TXT_AllowDirectPresent(bool allowed) {
  direct_allowed = allowed;
}
