// The frame writer of the terminal back end: turns the 80 x 25 cell buffer into the bytes
// that bring a terminal from what it shows to what the buffer holds. It keeps a copy of the
// cells it wrote last, writes only the runs of cells that changed, moves the cursor only where
// a run does not follow on from the last one (by the shortest sequence), and emits a colour
// change only where the colour changes. Colours are written as deep as the terminal has them
// (term_style.h: 24-bit, the 256-colour palette, sixteen, eight, or attributes alone). Where
// terminfo offers them (term_caps.h), a run of one character is written once and repeated (a
// box piece or the shade taken from the line-drawing set for it, also in a UTF-8 locale),
// and rows that moved up or down together (a scroll pane scrolling) are moved within a scroll
// region rather than written again, whichever of the two ways of writing a frame is shorter.
// The caller sends each frame with one write().
#pragma once

#include "platform_only.h"

#include <array>
#include <cstdint>
#include <string>

#include "txt_sdl.h"
#include "term_caps.h"
#include "term_style.h"

class TermFrameWriter {
 public:
  // palette: the sixteen colours the terminal shows when it has 24-bit colour or a palette of
  // 256 (the window's own, which the text screen hands to its back end).
  TermFrameWriter(const txt_term_caps_t& caps, const txt_rgb_t* palette);

  // The bytes for the cells (TXT_SCREEN_BYTES of them), drawn at the top left of the terminal.
  // glyphs_shown is the blink phase the cells are drawn in where the terminal does not blink
  // them itself (the back end always asks for the shown phase: blinking cells stay steady).
  // After a repaint was asked for, every cell is written, on a cleared screen.
  std::string Frame(const unsigned char* cells, bool glyphs_shown);

  // The same frame for a reader that speaks the line its cursor moves to (Fenrir, the Linux
  // console's readers): where characters change away from the focus's row (a window opened or
  // closed, a pane scrolled, the screen repainted after the game ran; not the first frame,
  // which is read whole), the reader would read the changed rows and not the focus, so the
  // frame comes in two parts, to be sent a moment apart: the cells, with the cursor left on
  // another row (and hidden), and then the move onto the focus alone, which the reader speaks,
  // stopping its reading of the rest; not where the focus's row holds no letter or digit to
  // read (an empty input box without a label), where the reader is left to read the changed
  // rows. Elsewhere onto_focus is empty and cells is the frame.
  struct Parts {
    std::string cells;
    std::string onto_focus;
  };
  Parts FrameInParts(const unsigned char* cells, bool glyphs_shown);

  // The next frame writes everything: the terminal's contents are no longer known (at start,
  // after a resize, after another program used the terminal).
  void RequestRepaint() { repaint_ = true; }

  // The cell the cursor is to rest on after each frame, and whether it is shown there (else
  // hidden); x < 0: nowhere in particular, hidden. Cells outside the screen count as none.
  void SetFocus(int x, int y, bool shown) {
    const bool on_screen = x >= 0 && x < TXT_SCREEN_W && y >= 0 && y < TXT_SCREEN_H;
    focus_x_ = on_screen ? x : -1;
    focus_y_ = on_screen ? y : -1;
    focus_shown_ = on_screen && shown;
  }

 private:
  static constexpr int kCells = TXT_SCREEN_W * TXT_SCREEN_H;
  // A cell the terminal may show anything in (after a repaint's clear, or a row moved in).
  static constexpr uint32_t kUnknown = 0x10000;
  using Cells = std::array<uint32_t, kCells>;

  // What the terminal shows and where it stands, as far as the writer knows: a value, so that
  // a frame can be tried two ways and the shorter kept.
  struct Terminal {
    Cells cells;
    txt_term_style_t pen;
    bool pen_known = false;
    int cursor_x = -1;  // -1: unknown
    int cursor_y = -1;
    bool line_set = false;  // the VT100 line-drawing set is selected
    bool cursor_shown = false;
  };

  // A band of rows [top, bottom] whose contents move up by `shift` rows (down when negative).
  struct RowMove {
    int top;
    int bottom;
    int shift;
  };

  Parts Compose(const unsigned char* cells, bool glyphs_shown, bool may_split);
  static bool RowHasText(int row, const Cells& want);
  bool CharactersChangeAwayFrom(int focus_row, const Cells& want) const;
  void PlaceOnFocus(Terminal& t, std::string& out) const;
  void WriteChangedCells(Terminal& t, const Cells& want, std::string& out) const;
  static constexpr int kRowMovesTried = 3;
  int FindRowMoves(const Terminal& t, const Cells& want,
                   std::array<RowMove, kRowMovesTried>& moves) const;
  void MoveRows(Terminal& t, const RowMove& move, std::string& out) const;
  void MoveTo(Terminal& t, std::string& out, int x, int y) const;
  void SetColors(Terminal& t, std::string& out, unsigned attr) const;
  void AppendColor(std::string& params, int color, bool background) const;
  bool RepeatPays(int repeats) const;
  // Writes the glyph, changing the character set where needed (in a UTF-8 locale, to the
  // line-drawing set only where that pays); true when it took one byte (and so can be
  // repeated).
  bool PutGlyph(Terminal& t, std::string& out, uint8_t ch, bool line_set_pays) const;
  void SelectLineSet(Terminal& t, std::string& out, bool on) const;

  txt_term_caps_t caps_;
  std::array<txt_rgb_t, 16> palette_{};
  std::array<int, 16> nearest256_{};
  Terminal terminal_{};
  bool repaint_ = true;
  bool first_frame_ = true;
  int focus_x_ = -1;  // -1: none
  int focus_y_ = -1;
  bool focus_shown_ = false;
};

// SGR colour number (0-7) of a toolkit colour (0-7): the PC keeps red in bit 2 and blue in
// bit 0, ANSI the other way round.
constexpr int TXT_AnsiColor(int pc_color) {
  return ((pc_color & 1) << 2) | (pc_color & 2) | ((pc_color & 4) >> 2);
}
