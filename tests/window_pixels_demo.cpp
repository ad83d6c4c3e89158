// A program for the end-to-end tests of how the window shows what the text screen drew (not
// installed). It fills the screen with a pattern, then makes one kind of change at each key:
//   c  one cell changes,
//   h  a 36-cell highlight moves down a row (wrapping),
//   s  every other row changes whole (many rectangles, a large update),
//   f  every cell changes,
//   a  cells inside and outside a rectangle change, and only the rectangle is shown,
//   u  the rest is shown,
// and prints "shows HEX", the cells the window must show now (the 4000 bytes of the buffer as
// far as it was shown, in hexadecimal), then "shown KEY N" (N counting the changes) once the
// change has been shown. Escape ends it. After every wake-up the screen is refreshed, as by the
// toolkit's main loop, except after a until the next key. The first line says whether the
// window converts its pixels itself.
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
// After a, the main loop leaves the rest unshown until the next key.
bool refresh_after_wake = true;

// The cells as the window was last told to show them.
unsigned char shown[TXT_SCREEN_BYTES];

void ShowArea(int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j) {
    std::memcpy(&shown[(j * TXT_SCREEN_W + x) * 2], Cell(x, j), static_cast<size_t>(w) * 2);
  }
  TXT_UpdateScreenArea(x, y, w, h);
}

void ShowAll() {
  std::memcpy(shown, TXT_GetScreenData(), sizeof shown);
  TXT_UpdateScreen();
}

void PrintShown() {
  std::printf("shows ");
  for (unsigned char byte : shown) {
    std::printf("%02x", byte);
  }
  std::printf("\n");
}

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
      ShowArea(20, 8, 12, 3);
      refresh_after_wake = false;
      PrintShown();
      std::printf("shown a %d\n", changes);
      return;
    case 'u':
      break;
    default:
      --changes;
      return;
  }
  ShowAll();
  refresh_after_wake = true;
  PrintShown();
  std::printf("shown %c %d\n", key, changes);
}

}  // namespace

int main() {
  if (!TXT_Init()) {
    std::fprintf(stderr, "Failed to initialize GUI\n");
    return 1;
  }
  TXT_SetWindowTitle("Window pixels demo");
  std::printf("converts pixels: %d\n", TXT_WindowConvertsPixels() ? 1 : 0);
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      Paint(x, y, 0);
    }
  }
  ShowAll();
  PrintShown();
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
    if (refresh_after_wake) {
      ShowAll();
    }
  }
}
