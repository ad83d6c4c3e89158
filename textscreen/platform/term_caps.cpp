// Only this file sees ncurses: its headers define names (KEY_ENTER, KEY_HOME, ...) that the
// toolkit's key codes also use.
#include "term_caps.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

txt_term_caps_t TXT_DetectTerminalCaps(int fd) {
  txt_term_caps_t caps;
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous_locale = previous ? previous : "C";
  std::setlocale(LC_CTYPE, "");
  caps.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, previous_locale.c_str());

  int error = 0;
  caps.colors = 8;
  if (setupterm(nullptr, fd, &error) == OK) {
    const int colors = tigetnum(const_cast<char*>("colors"));
    if (colors > 0) caps.colors = colors;
    const char* blink = tigetstr(const_cast<char*>("blink"));
    caps.terminal_blinks = blink != nullptr && blink != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
  }
  if (const char* colorterm = std::getenv("COLORTERM")) {
    if (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0) {
      caps.colors = std::max(caps.colors, 256);
    }
  }
  // The Linux console shows SGR 5 as a bright background: the program blinks there itself.
  if (const char* term = std::getenv("TERM"); term && std::strncmp(term, "linux", 5) == 0) {
    caps.terminal_blinks = false;
  }
  return caps;
}

