// The yardstick of the start-up benchmark: a bare SDL 1.2 program that opens a window of the
// setup program's size and depth, paints it once and waits to be ended.
#include <SDL.h>

#include <cstring>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_WM_SetCaption("bare sdl window", nullptr);
  SDL_Surface* screen = SDL_SetVideoMode(640, 400, 8, 0);
  if (screen == nullptr) return 1;
  SDL_Color blue = {0, 0, 168, 0};
  SDL_SetColors(screen, &blue, 1, 1);
  SDL_LockSurface(screen);
  std::memset(screen->pixels, 1, static_cast<size_t>(screen->pitch) * screen->h);
  SDL_UnlockSurface(screen);
  SDL_UpdateRect(screen, 0, 0, 0, 0);
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
  }
  SDL_Quit();
  return 0;
}
