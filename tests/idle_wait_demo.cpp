// A program for the end-to-end tests of the idle wait (not installed): one window holding an
// input box, selected, which Enter starts editing (a blinking cursor). Every key press and
// release SDL delivers is reported on standard output with SDL's clock, as
// "keydown SYM TICKS" or "keyup SYM TICKS", when the main loop reads it. Escape ends it.
#include <SDL.h>

#include <cstdio>

#include "textscreen.h"

namespace {

txt_inputbox_string_t text;

int ReportKey(SDL_Event* event, void*) {
  if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
    std::printf("%s %d %u\n", event->type == SDL_KEYDOWN ? "keydown" : "keyup",
                static_cast<int>(event->key.keysym.sym), static_cast<unsigned>(SDL_GetTicks()));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main() {
  if (!TXT_Init()) {
    std::fprintf(stderr, "Failed to initialize GUI\n");
    return 1;
  }
  TXT_SetDesktopTitle("Idle wait demo");
  txt_window_t* window = TXT_NewWindow("Idle wait");
  TXT_SetWindowPosition(window, TXT_HORIZ_LEFT, TXT_VERT_TOP, 2, 2);
  TXT_AddWidget(window, TXT_NewHorizBox(TXT_NewLabel("Text: "), TXT_NewInputBox(&text, 20)));
  TXT_SDL_SetEventCallback(ReportKey, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  TXT_GUIMainLoop();
  TXT_Shutdown();
  return 0;
}
