// A program for the end-to-end tests of how the window shows what the text screen drew (not
// installed). It fills the screen with a pattern, then makes one kind of change at each key:
//   c  one cell changes,
//   h  a 36-cell highlight moves down a row (wrapping),
//   s  every other row changes whole (many rectangles, a large update),
//   f  every cell changes,
//   a  cells inside and outside a rectangle change, and only the rectangle is shown,
//   u  the rest is shown,
// and prints "shown KEY N" (N counting the changes) once the change has been handed on.
// Escape ends it. After every wake-up the screen is refreshed, as by the toolkit's main loop.
// The changes depend on the keys alone, so two runs given the same keys show
// the same pixels. With --through-sdl every update goes through SDL's own update, for
// comparison; the first line says whether the window converts and sends its updates itself.
#include <cstdio>
#include <cstring>

#include "textscreen.h"
#include "sdl_present.h"

namespace {

unsigned char* Cell(int x, int y) {
  return TXT_GetScreenData() + (y * TXT_SCREEN_W + x) * 2;
}

// A cell's content after `n` changes: never blinking, so that no two captures can differ by
// the blink phase.
void Paint(int x, int y, int n) {
  const int i = y * TXT_SCREEN_W + x + n * 7;
  Cell(x, y)[0] = static_cast<unsigned char>(33 + i % 190);
  Cell(x, y)[1] = static_cast<unsigned char>(((i / 3) % 8) << 4 | ((i + n) % 16));
}

int changes = 0;
int highlight_row = 3;

void Change(int key) {
  ++changes;
  switch (key) {
    case 'c':
      Paint(41, 12, changes);
      break;
    case 'h':
      for (int x = 22; x < 58; ++x) {
        Cell(x, highlight_row)[1] = 0x70;
        Cell(x, (highlight_row + 1) % TXT_SCREEN_H)[1] = 0x1F;
      }
      highlight_row = (highlight_row + 1) % TXT_SCREEN_H;
      break;
    case 's':
      for (int y = 0; y < TXT_SCREEN_H; y += 2) {
        for (int x = 0; x < TXT_SCREEN_W; ++x) {
          Paint(x, y, changes);
        }
      }
      break;
    case 'f':
      for (int y = 0; y < TXT_SCREEN_H; ++y) {
        for (int x = 0; x < TXT_SCREEN_W; ++x) {
          Paint(x, y, changes);
        }
      }
      break;
    case 'a':
      for (int y = 5; y < 15; ++y) {
        for (int x = 10; x < 50; ++x) {
          Paint(x, y, changes);
        }
      }
      TXT_UpdateScreenArea(20, 8, 12, 3);
      std::printf("shown a %d\n", changes);
      return;
    case 'u':
      break;
    default:
      --changes;
      return;
  }
  TXT_UpdateScreen();
  std::printf("shown %c %d\n", key, changes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--through-sdl") == 0) {
    TXT_AllowDirectPresent(false);
  }
  if (!TXT_Init()) {
    std::fprintf(stderr, "Failed to initialize GUI\n");
    return 1;
  }
  TXT_SetWindowTitle("Window pixels demo");
  std::printf("presents directly: %d\n", TXT_WindowPresentsDirectly() ? 1 : 0);
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      Paint(x, y, 0);
    }
  }
  TXT_UpdateScreen();
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    TXT_Sleep(0);
    for (int key = TXT_GetChar(); key != -1; key = TXT_GetChar()) {
      if (key == KEY_ESCAPE) {
        TXT_Shutdown();
        return 0;
      }
      Change(key);
      std::fflush(stdout);
    }
    // As the toolkit's main loop does after every wake-up: shows nothing when nothing changed,
    // everything after an exposure.
    TXT_UpdateScreen();
  }
}
