#include "term_frame.h"

#include "txt_backend.h"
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

TermFrameWriter::TermFrameWriter(const txt_term_caps_t& caps, const txt_rgb_t* palette)
    : caps_(caps) {
  for (int i = 0; i < 16; ++i) {
    palette_[i] = palette[i];
    nearest256_[i] = TXT_Nearest256(palette[i]);
  }
}

void TermFrameWriter::AppendColor(std::string& params, int color, bool background) const {
  auto add = [&](int code) {
    if (!params.empty()) params += ';';
    AppendNumber(params, code);
  };
  if (caps_.direct_color) {
    const txt_rgb_t& rgb = palette_[color];
    add(background ? 48 : 38);
    add(2);
    add(rgb.r);
    add(rgb.g);
    add(rgb.b);
  } else if (caps_.colors >= 256) {
    add(background ? 48 : 38);
    add(5);
    add(nearest256_[color]);
  } else if (background) {
    add(40 + TXT_AnsiColor(color & 7));
  } else if (caps_.colors < 16 || color < 8) {
    add(30 + TXT_AnsiColor(color & 7));
  } else {
    add(90 + TXT_AnsiColor(color & 7));
  }
}

void TermFrameWriter::SetColors(std::string& out, unsigned attr) {
  const txt_term_style_t style = TXT_TermStyle(attr, caps_);
  if (pen_known_ && style == pen_) {
    return;
  }
  std::string params;
  auto add = [&](int code) {
    if (!params.empty()) params += ';';
    AppendNumber(params, code);
  };
  // Attributes only end with a reset, which takes the colours with it.
  const bool reset = !pen_known_ || (pen_.bold && !style.bold) || (pen_.dim && !style.dim) ||
                     (pen_.underline && !style.underline) || (pen_.reverse && !style.reverse) ||
                     (pen_.blink && !style.blink);
  const txt_term_style_t from = reset ? txt_term_style_t{} : pen_;
  if (reset) add(0);
  if (style.fg >= 0 && (reset || style.fg != from.fg)) AppendColor(params, style.fg, false);
  if (style.bg >= 0 && (reset || style.bg != from.bg)) AppendColor(params, style.bg, true);
  if (style.bold && !from.bold) add(1);
  if (style.dim && !from.dim) add(2);
  if (style.underline && !from.underline) add(4);
  if (style.blink && !from.blink) add(5);
  if (style.reverse && !from.reverse) add(7);
  out += "\x1b[";
  out += params;
  out += 'm';
  pen_ = style;
  pen_known_ = true;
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
    pen_known_ = false;
    line_set_ = false;
    cursor_x_ = 0;
    cursor_y_ = 0;
    cursor_shown_ = false;
    out += "\x1b[?25l";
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
  // The cursor ends on the focus for whoever follows it (a screen reader, a Braille display, a
  // magnifier), even when no cell changed; it is shown only where text is being typed.
  if (focus_x_ >= 0) {
    MoveTo(out, focus_x_, focus_y_);
  }
  if (focus_shown_ != cursor_shown_) {
    out += focus_shown_ ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = focus_shown_;
  }
  return out;
}
