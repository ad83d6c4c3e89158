// The yardstick of the start-up and idle benchmarks: a bare SDL 1.2 program that opens a window
// of the setup program's size and depth, paints it once and waits in SDL_WaitEvent to be ended.
// Each key press repaints it in the other of two colours, so that the time from a key press to
// a visible change can be measured on it as well.
//   bare_sdl_window [SCALE]    the window of the program at that scale (1 to 4; 1 by default)
#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

void Fill(SDL_Surface* screen, int color) {
  SDL_LockSurface(screen);
  std::memset(screen->pixels, color, static_cast<size_t>(screen->pitch) * screen->h);
  SDL_UnlockSurface(screen);
  SDL_UpdateRect(screen, 0, 0, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
  if (scale < 1 || scale > 4) return 2;
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_WM_SetCaption("bare sdl window", nullptr);
  SDL_Surface* screen = SDL_SetVideoMode(640 * scale, 400 * scale, 8, 0);
  if (screen == nullptr) return 1;
  SDL_Color colors[2] = {{0, 0, 168, 0}, {0, 168, 0, 0}};  // blue, green
  SDL_SetColors(screen, colors, 1, 2);
  int color = 1;
  Fill(screen, color);
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (event.type == SDL_KEYDOWN) {
      color = color == 1 ? 2 : 1;
      Fill(screen, color);
    }
  }
  SDL_Quit();
  return 0;
}
