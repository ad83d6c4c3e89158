/*
 * Answers --help and --version: InformationRequested scans the command line and returns the
 * finished text from UsageText or VersionText, or nothing when neither option is there. Nothing is
 * printed here, so the caller has to write the text out. The build must define QUELIX_VERSION, or
 * compilation stops at the #error.
 */
#include "usage.h"

#include <cstring>

#include "startup.h"

#ifndef QUELIX_VERSION
#error "QUELIX_VERSION names the project's version"
#endif

// Adjacent literals join into one string, so each line carries its own \n. The option names are
// typed here separately from the comparisons in InformationRequested; a change to one needs the
// same change in the other.
std::string UsageText() {
  return "Usage: quelix-setup [-config FILE] [-extraconfig FILE] [ARGUMENT...]\n"
         "Changes the settings of the game Brask and starts it (the engine, quelix).\n"
         "\n"
         "Options:\n"
         "  -config FILE       use FILE as the main configuration file\n"
         "  -extraconfig FILE  use FILE as the extra configuration file\n"
         "  --help             show this text and end\n"
         "  --version          show the version and end\n"
         "The options -config and -extraconfig match ignoring case. Every argument but --help and\n"
         "--version is also passed on to the engine when a game is started.\n"
         "\n"
         "Environment:\n"
         "  HOME                where the configuration folder .quelix/ lies\n"
         "  TMPDIR              where the temporary folder for the engine is made\n"
         "  USER, USERNAME      the default player name\n"
         "  PATH                where the engine is looked for when the program was started\n"
         "                      by its name alone\n"
         "  SDL_VIDEODRIVER     the SDL video driver (wins over the video_driver setting)\n"
         "  SDL_RENDER_DRIVER   on sdl12-compat under X11, SDL 2's renderer (unset: software)\n"
         "  SDL_FRAMEBUFFER_ACCELERATION  on sdl12-compat under X11, SDL 2's (unset: 0)\n"
         "  TEXTSCREEN_BACKEND  sdl (a window) or terminal (this terminal)\n"
         "  TEXTSCREEN_FONT     small or normal\n"
         "  TEXTSCREEN_SCALE    1 to 4: the window's scale\n"
         "  ESCDELAY            in a terminal, milliseconds before Escape counts on its own\n"
         "  TERM, COLORTERM     in a terminal, what it is and how many colours it has\n"
         "  NO_COLOR            in a terminal, set and not empty: no colour, attributes only\n"
         "  DISPLAY             in a terminal, the display whose full-screen modes are offered\n"
         "  LANG, LC_ALL, LC_CTYPE  in a terminal, UTF-8 or VT100 line drawing\n"
         "  WAYLAND_DISPLAY     the Wayland display, when no X11 display opens (sdl12-compat)\n"
         "  XDG_RUNTIME_DIR     where the Wayland display's socket lies\n"
         "\n"
         "See quelix-setup(6).\n";
}

// The first piece is made a std::string because + cannot join two bare literals.
std::string VersionText() {
  return std::string("quelix-setup ") + QUELIX_VERSION + " (" + kSetupTitle + ")\n";
}

std::optional<std::string> InformationRequested(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // strcmp must not be given a null pointer.
    if (argv[i] == nullptr) continue;
    // The match is exact and minds case, so --HELP or --help=x passes by. A word after another
    // option counts too: `-config --help` returns the usage text.
    if (std::strcmp(argv[i], "--help") == 0) return UsageText();
    if (std::strcmp(argv[i], "--version") == 0) return VersionText();
  }
  return std::nullopt;
}
