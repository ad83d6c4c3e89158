// Loaded with LD_PRELOAD in front of SDL: a program that starts SDL's video (or any SDL
// subsystem) or opens a window ends at once with status 86, so a test sees that it tried.
#include <unistd.h>

#include <cstdint>

namespace {

[[noreturn]] void Trapped(const char* what) {
  constexpr char prefix[] = "SDL trap: ";
  (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
  std::size_t n = 0;
  while (what[n] != '\0') ++n;
  (void)!write(STDERR_FILENO, what, n);
  (void)!write(STDERR_FILENO, "\n", 1);
  _exit(86);
}

}  // namespace

extern "C" {
int SDL_Init(uint32_t) { Trapped("SDL_Init"); }
int SDL_InitSubSystem(uint32_t) { Trapped("SDL_InitSubSystem"); }
int SDL_VideoInit(const char*, uint32_t) { Trapped("SDL_VideoInit"); }
void* SDL_SetVideoMode(int, int, int, uint32_t) { Trapped("SDL_SetVideoMode"); }
}
