// What a terminal can show, as the terminal back end needs to know it: taken from terminfo (the
// terminal named by TERM), COLORTERM and the locale.
#pragma once

struct txt_term_caps_t {
  // Colours the terminal has (terminfo "colors"): 16 or more gives bright foregrounds of their
  // own (SGR 90-97); fewer draws them as bold (SGR 1) over the eight colours.
  int colors = 16;
  // Characters as UTF-8; without it, the VT100 line-drawing set and ASCII look-alikes.
  bool utf8 = true;
  // Blinking cells carry SGR 5 and the terminal blinks them; without it the program draws the
  // blink phase itself (a hidden phase shows the background only).
  bool terminal_blinks = true;
};

// What the terminal on fd can show. Without a terminfo entry: eight colours, blinking by the
// terminal, UTF-8 as the locale says.
txt_term_caps_t TXT_DetectTerminalCaps(int fd);
