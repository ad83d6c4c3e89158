#include "term_frame.h"

#include <algorithm>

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

int Digits(int n) {
  int len = 1;
  while (n >= 10) {
    n /= 10;
    ++len;
  }
  return len;
}

// CSI, the count (left out where it is 1, the sequences' default) and the final byte.
std::string CountedSequence(int count, char final_byte) {
  std::string s = "\x1b[";
  if (count != 1) AppendNumber(s, count);
  s += final_byte;
  return s;
}

// The cell as it is to appear: character and attribute, with the blink resolved as the window
// resolves it when the program draws it (the blink bit then never reaches the terminal).
uint16_t ShownCell(uint8_t ch, uint8_t attr, bool terminal_blinks, bool glyphs_shown) {
  if (terminal_blinks) {
    return static_cast<uint16_t>(ch | (attr << 8));
  }
  return static_cast<uint16_t>(TXT_ShownCell(ch, attr, glyphs_shown) & 0x7FFF);
}

// A move of rows is tried only where the rows moved gain at least this many cells.
constexpr int kRowMoveWorthTrying = 16;

}  // namespace

TermFrameWriter::TermFrameWriter(const txt_term_caps_t& caps, const txt_rgb_t* palette)
    : caps_(caps) {
  for (int i = 0; i < 16; ++i) {
    palette_[i] = palette[i];
    nearest256_[i] = TXT_Nearest256(palette[i]);
  }
  terminal_.cells.fill(kUnknown);
}

// The shortest of the sequences that put the cursor on the cell: the absolute position, or,
// from a known position, a move along the row or the column.
void TermFrameWriter::MoveTo(Terminal& t, std::string& out, int x, int y) const {
  if (x == t.cursor_x && y == t.cursor_y) {
    return;
  }
  std::string best = "\x1b[";
  if (y > 0 || x > 0) {
    AppendNumber(best, y + 1);
    if (x > 0) {
      best += ';';
      AppendNumber(best, x + 1);
    }
  }
  best += 'H';
  auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // Along a row from its first column, where the cursor is after a carriage return.
  auto from_first_column = [&](std::string start) {
    if (x > 0) start += CountedSequence(x, 'C');
    return start;
  };
  if (t.cursor_y >= 0) {
    // A carriage return. Never a line feed: a terminal in newline mode takes it as a
    // carriage return too, and a screen reader's own terminal (Fenrir's) hears the rows it
    // writes as new output, read before the focus.
    if (y == t.cursor_y) consider(from_first_column("\r"));
    // Up a row by a reverse index, where terminfo has it so (never from the top row, where it
    // would scroll).
    if (caps_.reverse_index && x == t.cursor_x && y == t.cursor_y - 1) consider("\x1bM");
  }
  if (t.cursor_x >= 0 && t.cursor_y >= 0) {
    if (y == t.cursor_y) {
      consider(x > t.cursor_x ? CountedSequence(x - t.cursor_x, 'C')
                              : CountedSequence(t.cursor_x - x, 'D'));
      if (caps_.moves_to_column) consider(CountedSequence(x + 1, 'G'));
    } else if (x == t.cursor_x) {
      consider(y > t.cursor_y ? CountedSequence(y - t.cursor_y, 'B')
                              : CountedSequence(t.cursor_y - y, 'A'));
    }
  }
  out += best;
  t.cursor_x = x;
  t.cursor_y = y;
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

void TermFrameWriter::SetColors(Terminal& t, std::string& out, unsigned attr) const {
  const txt_term_style_t style = TXT_TermStyle(attr, caps_);
  if (t.pen_known && style == t.pen) {
    return;
  }
  std::string params;
  auto add = [&](int code) {
    if (!params.empty()) params += ';';
    AppendNumber(params, code);
  };
  // Attributes only end with a reset, which takes the colours with it.
  const txt_term_style_t& pen = t.pen;
  const bool reset = !t.pen_known || (pen.bold && !style.bold) || (pen.dim && !style.dim) ||
                     (pen.underline && !style.underline) || (pen.reverse && !style.reverse) ||
                     (pen.blink && !style.blink);
  const txt_term_style_t from = reset ? txt_term_style_t{} : pen;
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
  t.pen = style;
  t.pen_known = true;
}

// Whether repeating a cell that many times costs less than writing it again each time, for a
// character of one byte (the only kind terminfo's "rep" repeats).
bool TermFrameWriter::RepeatPays(int repeats) const {
  return caps_.repeats_character && repeats > 3 + Digits(repeats);
}

// The line-drawing set shifted out to as G1 (SO), or selected as G0; and back.
void TermFrameWriter::SelectLineSet(Terminal& t, std::string& out, bool on) const {
  if (caps_.line_set_by_shift) {
    out += on ? "\x0e" : "\x0f";
  } else {
    out += on ? "\x1b(0" : "\x1b(B";
  }
  t.line_set = on;
}

bool TermFrameWriter::PutGlyph(Terminal& t, std::string& out, uint8_t ch,
                               bool line_set_pays) const {
  if (caps_.utf8) {
    // A box piece or the shade from the line-drawing set, where the set is selected already
    // or selecting it pays.
    const char letter = caps_.line_set_with_utf8 ? TXT_CP437InLineSet(ch) : 0;
    if (letter != 0 && (t.line_set || line_set_pays)) {
      if (!t.line_set) SelectLineSet(t, out, true);
      out += letter;
      return true;
    }
    if (t.line_set) SelectLineSet(t, out, false);
    const std::string_view glyph = TXT_CP437ToUTF8(ch);
    out += glyph;
    return glyph.size() == 1;
  }
  const txt_plain_glyph_t glyph = TXT_CP437ToPlain(ch);
  if (glyph.line_drawing != t.line_set) SelectLineSet(t, out, glyph.line_drawing);
  out += glyph.ch;
  return true;
}

void TermFrameWriter::WriteChangedCells(Terminal& t, const Cells& want, std::string& out) const {
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    const int row = y * TXT_SCREEN_W;
    int x = 0;
    while (x < TXT_SCREEN_W) {
      const uint32_t cell = want[row + x];
      if (cell == t.cells[row + x]) {
        ++x;
        continue;
      }
      // The same cell further along, as far as one of them still has to be written: the
      // cells already showing it in between are written over at no cost.
      int last = x;
      if (caps_.repeats_character) {
        for (int e = x + 1; e < TXT_SCREEN_W && want[row + e] == cell; ++e) {
          if (t.cells[row + e] != cell) last = e;
        }
      }
      const int repeats = last - x;
      // In a UTF-8 locale the line-drawing set pays for a glyph about to be repeated, or for
      // one followed by another the set has (three bytes to select it against two saved on
      // each); shifted out to, a byte each way, it never costs more than the glyph's three.
      bool line_set_pays = false;
      if (caps_.line_set_with_utf8 && !t.line_set && TXT_CP437InLineSet(cell & 0xFF) != 0) {
        const int then = x + 1;
        line_set_pays = caps_.line_set_by_shift || RepeatPays(repeats) ||
                        (then < TXT_SCREEN_W && want[row + then] != t.cells[row + then] &&
                         TXT_CP437InLineSet(want[row + then] & 0xFF) != 0);
      }
      MoveTo(t, out, x, y);
      SetColors(t, out, cell >> 8);
      const bool one_byte = PutGlyph(t, out, static_cast<uint8_t>(cell & 0xFF), line_set_pays);
      t.cells[row + x] = cell;
      int next = x + 1;
      if (one_byte && RepeatPays(repeats)) {
        out += "\x1b[";
        AppendNumber(out, repeats);
        out += 'b';
        std::fill(t.cells.begin() + row + x + 1, t.cells.begin() + row + last + 1, cell);
        next = last + 1;
      }
      // With auto-wrap off the cursor stays on the last column, and beyond it on a wider
      // terminal: either way the next run moves it explicitly.
      t.cursor_x = next < TXT_SCREEN_W ? next : -1;
      x = next;
    }
  }
}

// The bands of rows whose contents may have moved together, the likeliest first: for each
// shift, the rows whose new contents match the old ones that many rows away better than the
// old ones in place. How much a move spares depends on what the rows it empties cost to write
// again, which the frames written each way tell.
int TermFrameWriter::FindRowMoves(const Terminal& t, const Cells& want,
                                  std::array<RowMove, kRowMovesTried>& moves) const {
  std::array<int, TXT_SCREEN_H> kept{};  // cells of each row that already show what they will
  int changed_rows = 0;
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    const int row = y * TXT_SCREEN_W;
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      kept[y] += want[row + x] == t.cells[row + x];
    }
    changed_rows += kept[y] < TXT_SCREEN_W;
  }
  // A selection moving changes two rows; rows that moved change more.
  if (changed_rows < 3) {
    return 0;
  }
  auto matching = [&](int new_row, int old_row) {
    const uint32_t* a = &want[new_row * TXT_SCREEN_W];
    const uint32_t* b = &t.cells[old_row * TXT_SCREEN_W];
    int n = 0;
    for (int x = 0; x < TXT_SCREEN_W; ++x) n += a[x] == b[x];
    return n;
  };
  std::array<int, kRowMovesTried> gains{};
  int found = 0;
  for (int shift = 2 - TXT_SCREEN_H; shift <= TXT_SCREEN_H - 2; ++shift) {
    if (shift == 0) continue;
    int run = 0;
    int run_start = 0;
    int best = kRowMoveWorthTrying;
    RowMove best_move{};
    const int first = std::max(0, -shift);
    const int end = std::min(TXT_SCREEN_H, TXT_SCREEN_H - shift);
    for (int y = first; y < end; ++y) {
      if (run <= 0) {
        run = 0;
        run_start = y;
      }
      run += matching(y, y + shift) - kept[y];
      if (run > best) {
        best = run;
        // Moving up, the region reaches down to the rows the band's lines come from; moving
        // down, up to those above it.
        best_move = shift > 0 ? RowMove{run_start, y + shift, shift}
                              : RowMove{run_start + shift, y, shift};
      }
    }
    if (best <= kRowMoveWorthTrying) continue;
    // Kept in order of the cells spared, the likeliest first.
    int at = std::min(found, kRowMovesTried - 1);
    if (found == kRowMovesTried && best <= gains[at]) continue;
    while (at > 0 && gains[at - 1] < best) {
      gains[at] = gains[at - 1];
      moves[at] = moves[at - 1];
      --at;
    }
    gains[at] = best;
    moves[at] = best_move;
    found = std::min(found + 1, kRowMovesTried);
  }
  return found;
}

// A scroll region over the band, the rows deleted at its top (up) or inserted there (down),
// and the whole screen as the region again, which leaves the cursor at the top left.
void TermFrameWriter::MoveRows(Terminal& t, const RowMove& move, std::string& out) const {
  out += "\x1b[";
  AppendNumber(out, move.top + 1);
  out += ';';
  AppendNumber(out, move.bottom + 1);
  out += 'r';
  t.cursor_x = 0;
  t.cursor_y = 0;
  MoveTo(t, out, 0, move.top);
  const int count = move.shift > 0 ? move.shift : -move.shift;
  out += CountedSequence(count, move.shift > 0 ? 'M' : 'L');
  out += "\x1b[r";
  t.cursor_x = 0;
  t.cursor_y = 0;

  auto row = [&](int y) { return t.cells.begin() + y * TXT_SCREEN_W; };
  if (move.shift > 0) {
    for (int y = move.top; y + move.shift <= move.bottom; ++y) {
      std::copy(row(y + move.shift), row(y + move.shift + 1), row(y));
    }
    std::fill(row(move.bottom - count + 1), row(move.bottom + 1), kUnknown);
  } else {
    for (int y = move.bottom; y - count >= move.top; --y) {
      std::copy(row(y - count), row(y - count + 1), row(y));
    }
    std::fill(row(move.top), row(move.top + count), kUnknown);
  }
}

bool TermFrameWriter::RowHasText(int row, const Cells& want) {
  for (int i = row * TXT_SCREEN_W; i < (row + 1) * TXT_SCREEN_W; ++i) {
    const uint32_t ch = want[i] & 0xFF;
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      return true;
    }
  }
  return false;
}

bool TermFrameWriter::CharactersChangeAwayFrom(int focus_row, const Cells& want) const {
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    if (y == focus_row) continue;
    for (int i = y * TXT_SCREEN_W; i < (y + 1) * TXT_SCREEN_W; ++i) {
      const uint32_t shown = terminal_.cells[i];
      if (shown == kUnknown || (shown & 0xFF) != (want[i] & 0xFF)) return true;
    }
  }
  return false;
}

// The cursor ends on the focus for whoever follows it (a screen reader, a Braille display, a
// magnifier), even when no cell changed; it is shown only where text is being typed.
void TermFrameWriter::PlaceOnFocus(Terminal& t, std::string& out) const {
  if (focus_x_ >= 0) {
    MoveTo(t, out, focus_x_, focus_y_);
  }
  if (focus_shown_ != t.cursor_shown) {
    out += focus_shown_ ? "\x1b[?25h" : "\x1b[?25l";
    t.cursor_shown = focus_shown_;
  }
}

std::string TermFrameWriter::Frame(const unsigned char* cells, bool glyphs_shown) {
  return Compose(cells, glyphs_shown, false).cells;
}

TermFrameWriter::Parts TermFrameWriter::FrameInParts(const unsigned char* cells,
                                                     bool glyphs_shown) {
  return Compose(cells, glyphs_shown, true);
}

TermFrameWriter::Parts TermFrameWriter::Compose(const unsigned char* cells, bool glyphs_shown,
                                                bool may_split) {
  Cells want;
  for (int i = 0; i < kCells; ++i) {
    want[i] = ShownCell(cells[2 * i], cells[2 * i + 1], caps_.terminal_blinks, glyphs_shown);
  }
  // The first frame, the screen the program starts with, is read whole.
  // A focus whose row holds nothing to read (an empty box without a label) leaves the reader
  // reading the rest: a window that opened on one is heard by its title.
  const bool split = may_split && !first_frame_ && focus_x_ >= 0 &&
                     RowHasText(focus_y_, want) && CharactersChangeAwayFrom(focus_y_, want);
  first_frame_ = false;
  // The first part leaves the cursor off the focus's row, so that the second moves it there.
  auto finish = [&](Terminal& t, std::string& out) {
    if (!split) {
      PlaceOnFocus(t, out);
      return;
    }
    if (t.cursor_x < 0 || t.cursor_y < 0 || t.cursor_y == focus_y_) {
      MoveTo(t, out, 0, focus_y_ > 0 ? focus_y_ - 1 : 1);
    }
    if (t.cursor_shown) {
      out += "\x1b[?25l";
      t.cursor_shown = false;
    }
  };

  std::string out;
  const bool repainting = repaint_;
  if (repainting) {
    // Nothing the terminal shows is known any more, not even its pen or character set.
    out += "\x1b[0m\x1b(B";
    if (caps_.line_set_by_shift) out += "\x1b)0\x0f";  // G1 the line-drawing set, G0 in use
    out += "\x1b[H\x1b[2J\x1b[?25l";
    terminal_.cells.fill(kUnknown);
    terminal_.pen_known = false;
    terminal_.line_set = false;
    terminal_.cursor_x = 0;
    terminal_.cursor_y = 0;
    terminal_.cursor_shown = false;
    repaint_ = false;
  }
  std::array<RowMove, kRowMovesTried> moves{};
  const int candidates =
      !repainting && caps_.moves_rows ? FindRowMoves(terminal_, want, moves) : 0;
  // The frame written as it is and after each move of rows: the shortest is sent.
  Terminal best = terminal_;
  std::string shortest = out;
  WriteChangedCells(best, want, shortest);
  finish(best, shortest);
  for (int i = 0; i < candidates; ++i) {
    Terminal moved = terminal_;
    std::string by_moving = out;
    MoveRows(moved, moves[i], by_moving);
    WriteChangedCells(moved, want, by_moving);
    finish(moved, by_moving);
    if (by_moving.size() < shortest.size()) {
      best = moved;
      shortest = std::move(by_moving);
    }
  }
  terminal_ = best;
  Parts parts{std::move(shortest), {}};
  if (split) {
    PlaceOnFocus(terminal_, parts.onto_focus);
  }
  return parts;
}
