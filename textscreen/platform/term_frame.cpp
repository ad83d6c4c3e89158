#include "term_frame.h"

#include "sdl_changed_cells.h"
#include "term_cp437.h"

namespace {

void AppendNumber(std::string& out, int n) {
  char digits[12];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) {
    out += digits[--len];
  }
}

// The cell as it is to appear: character and attribute, with the blink resolved as the window
// resolves it when the program draws it (the blink bit then never reaches the terminal).
uint16_t ShownCell(uint8_t ch, uint8_t attr, bool terminal_blinks, bool glyphs_shown) {
  if (terminal_blinks) {
    return static_cast<uint16_t>(ch | (attr << 8));
  }
  return static_cast<uint16_t>(TXT_ShownCell(ch, attr, glyphs_shown) & 0x7FFF);
}

}  // namespace

void TermFrameWriter::MoveTo(std::string& out, int x, int y) {
  if (x == cursor_x_ && y == cursor_y_) {
    return;
  }
  if (y == cursor_y_ && cursor_x_ >= 0 && x > cursor_x_) {
    out += "\x1b[";
    if (x - cursor_x_ > 1) {
      AppendNumber(out, x - cursor_x_);
    }
    out += 'C';
  } else {
    out += "\x1b[";
    if (y > 0 || x > 0) {
      AppendNumber(out, y + 1);
      if (x > 0) {
        out += ';';
        AppendNumber(out, x + 1);
      }
    }
    out += 'H';
  }
  cursor_x_ = x;
  cursor_y_ = y;
}

void TermFrameWriter::SetColors(std::string& out, unsigned attr) {
  const int fg = static_cast<int>(attr & 0x0F);
  const int bg = static_cast<int>((attr >> 4) & 0x07);
  const bool blink = (attr & 0x80) != 0;
  const bool eight = caps_.colors < 16;
  const bool bold = eight && fg >= 8;
  if (fg == pen_.fg && bg == pen_.bg && blink == pen_.blink) {
    return;
  }
  auto fg_code = [&] {
    return eight ? 30 + TXT_AnsiColor(fg & 7) : (fg < 8 ? 30 : 90) + TXT_AnsiColor(fg & 7);
  };
  std::string params;
  auto add = [&](int code) {
    if (!params.empty()) params += ';';
    AppendNumber(params, code);
  };
  // Bold and blink only end with a reset, which takes the colours with it.
  if (pen_.fg < 0 || (pen_.bold && !bold) || (pen_.blink && !blink)) {
    add(0);
    add(fg_code());
    add(40 + TXT_AnsiColor(bg));
    if (bold) add(1);
    if (blink) add(5);
  } else {
    if (fg != pen_.fg) add(fg_code());
    if (bg != pen_.bg) add(40 + TXT_AnsiColor(bg));
    if (bold && !pen_.bold) add(1);
    if (blink && !pen_.blink) add(5);
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  pen_ = {fg, bg, blink, bold};
}

void TermFrameWriter::PutGlyph(std::string& out, uint8_t ch) {
  if (caps_.utf8) {
    out += TXT_CP437ToUTF8(ch);
    return;
  }
  const txt_plain_glyph_t glyph = TXT_CP437ToPlain(ch);
  if (glyph.line_drawing != line_set_) {
    out += glyph.line_drawing ? "\x1b(0" : "\x1b(B";
    line_set_ = glyph.line_drawing;
  }
  out += glyph.ch;
}

std::string TermFrameWriter::Frame(const unsigned char* cells, bool glyphs_shown) {
  std::string out;
  const bool all = repaint_;
  if (all) {
    // Nothing the terminal shows is known any more, not even its pen or character set.
    out += "\x1b[0m\x1b(B\x1b[H\x1b[2J";
    pen_ = Pen{};
    line_set_ = false;
    cursor_x_ = 0;
    cursor_y_ = 0;
    repaint_ = false;
  }
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      const int i = y * TXT_SCREEN_W + x;
      const uint16_t cell =
          ShownCell(cells[2 * i], cells[2 * i + 1], caps_.terminal_blinks, glyphs_shown);
      if (!all && cell == shown_[i]) {
        continue;
      }
      shown_[i] = cell;
      MoveTo(out, x, y);
      SetColors(out, cell >> 8);
      PutGlyph(out, static_cast<uint8_t>(cell & 0xFF));
      // With auto-wrap off the cursor stays on the last column, and beyond it on a wider
      // terminal: either way the next run moves it explicitly.
      cursor_x_ = x + 1 < TXT_SCREEN_W ? x + 1 : -1;
    }
  }
  return out;
}
