#include "term_style.h"

namespace {

enum class Mark { none, reverse, underline };

Mark MarkOfBackground(int fg, int bg) {
  switch (bg) {
    case TXT_COLOR_BLUE:
      return Mark::none;
    case TXT_COLOR_BLACK:
      return fg == TXT_COLOR_BLACK || fg == TXT_COLOR_DARK_GREY ? Mark::none : Mark::underline;
    case TXT_COLOR_CYAN:
      return Mark::underline;
    default:
      return Mark::reverse;
  }
}

// Eight and sixteen colours are shown in the terminal's own palette, not the window's, and
// there bright white on grey, the selection, all but vanishes: #ffffff on xterm's #e5e5e5 is
// 1.26:1, on the Linux console's #aaaaaa 2.3:1. Black on the same grey is 16.7:1 and 9.0:1 and
// keeps the grey bar that marks the selection. The window's palette (256 colours, 24-bit)
// keeps the window's colours.
bool IsSelectionInTheTerminalsPalette(int fg, int bg, const txt_term_caps_t& caps) {
  return caps.colors < 256 && !caps.direct_color && fg == TXT_COLOR_BRIGHT_WHITE &&
         bg == TXT_COLOR_GREY;
}

}  // namespace

txt_term_style_t TXT_TermStyle(unsigned attr, const txt_term_caps_t& caps) {
  const int fg = static_cast<int>(attr & 0x0F);
  const int bg = static_cast<int>((attr >> 4) & 0x07);
  txt_term_style_t style;
  style.blink = (attr & 0x80) != 0;
  if (caps.colors > 0) {
    style.fg = IsSelectionInTheTerminalsPalette(fg, bg, caps) ? TXT_COLOR_BLACK : fg;
    style.bg = bg;
    style.bold = caps.colors < 16 && style.fg >= 8;
    return style;
  }
  const txt_term_attrs_t& has = caps.attrs;
  switch (MarkOfBackground(fg, bg)) {
    case Mark::none:
      break;
    case Mark::reverse:
      style.reverse = has.reverse;
      style.underline = !has.reverse && has.underline;
      break;
    case Mark::underline:
      style.underline = has.underline;
      style.reverse = !has.underline && has.reverse;
      break;
  }
  // With neither reverse nor underline, bold is kept for the marks alone.
  const bool marks_by_bold = !has.reverse && !has.underline;
  const bool marked = MarkOfBackground(fg, bg) != Mark::none;
  style.bold = has.bold && (marks_by_bold ? marked : fg > TXT_COLOR_DARK_GREY);
  style.dim = has.dim && fg == TXT_COLOR_DARK_GREY;
  return style;
}
