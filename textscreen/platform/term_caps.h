// What a terminal can show, as the terminal back end needs to know it: taken from terminfo (the
// terminal named by TERM), COLORTERM, NO_COLOR and the locale.
#pragma once

#include "platform_only.h"

// The attributes a terminal without colours can show cells apart with (terminfo "rev", "bold",
// "smul", "dim"): the monochrome rule uses those it has.
struct txt_term_attrs_t {
  bool reverse = true;
  bool bold = true;
  bool underline = true;
  bool dim = true;
};

struct txt_term_caps_t {
  // Colours the terminal has (terminfo "colors"): 256 or more takes the nearest entries of the
  // standard 256-colour palette; 16 gives bright foregrounds of their own (SGR 90-97); 8 draws
  // them as bold (SGR 1) over the eight colours; 0 sends no colour at all and shows the cells
  // apart by attributes (the monochrome rule of term_frame.h).
  int colors = 16;
  // Characters as UTF-8; without it, the VT100 line-drawing set and ASCII look-alikes.
  bool utf8 = true;
  // Blinking cells carry SGR 5 and the terminal blinks them; without it they are shown steady,
  // in their shown phase, so that nothing is ever redrawn for a blink (a screen reader would
  // read the line again at every phase).
  bool terminal_blinks = true;
  // 24-bit colour (COLORTERM "truecolor" or "24bit"): the window's palette exactly.
  bool direct_color = false;
  txt_term_attrs_t attrs;
  // The terminal can place its cursor (terminfo "cup"): without it nothing can be drawn.
  bool cursor_addressing = true;
  // Shorter ways of writing the same screen, each used only where terminfo offers it in the
  // ANSI form the frame writer writes: repeating the character just written ("rep", CSI n b;
  // terminfo defines it for a character of one byte, and tmux, for one, repeats no other),
  // moving to a column of the row ("hpa", CSI n G), moving rows within a band of rows (a scroll
  // region, "csr", with "il" and "dl": CSI t;b r, CSI n L, CSI n M), and the VT100
  // line-drawing set ("acsc" keeping the set's letters) also in a UTF-8 locale, where its box
  // pieces and shade are a byte each and so can be repeated: selected as G0 ("smacs" ESC ( 0,
  // "rmacs" ESC ( B), or shifted out to as G1 ("smacs" SO, "rmacs" SI, "enacs" making G1 the
  // set, as VTE's and Konsole's entries have them), a byte each way. An entry with "U8" (tmux's,
  // GNU screen's, the Linux console's) is left out, as curses leaves it out in a UTF-8 locale:
  // the console's Unicode copy of the screen, which Braille readers read, and the screen
  // readers' own terminals, would hold the set's letters.
  // A terminal without a terminfo entry is taken to have none of them.
  bool repeats_character = false;
  bool moves_to_column = false;
  bool moves_rows = false;
  bool reverse_index = false;  // "ri", ESC M: up a row, a byte shorter than CSI A
  bool line_set_with_utf8 = false;
  // The set is shifted out to (SO, SI), not selected as G0: where the set is used in a UTF-8
  // locale and terminfo shifts out to it, and on the Linux console, which in its own UTF-8 mode
  // (its default, whatever the program's locale) shows G0's set as plain letters and G1's as
  // it should.
  bool line_set_by_shift = false;
};

// What COLORTERM, NO_COLOR and terminfo's "colors" (-1 when the entry has none, -2 when there is
// no entry at all) make of the colours. A NO_COLOR that is set and not empty, or an entry that
// names no colours, gives 0; a terminal without an entry is taken to have eight.
struct txt_term_color_env_t {
  const char* colorterm;
  const char* no_color;
  int terminfo_colors;
};
void TXT_ApplyColorEnvironment(const txt_term_color_env_t& env, txt_term_caps_t* caps);

// What the terminal on fd can show. Without a terminfo entry: eight colours, blinking by the
// terminal, every attribute, UTF-8 as the locale says.
txt_term_caps_t TXT_DetectTerminalCaps(int fd);
