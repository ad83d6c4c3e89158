// Drawing primitives with clipping. Every primitive here tests the current clip rectangle
// before it writes a cell, except the two end arrows of the scroll bars, which their callers
// always place inside the rectangle they draw in.
#include "txt_gui.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "txt_io.h"
#include "txt_sdl.h"

namespace {

enum BorderRow { kTop = 0, kMiddle = 1, kSeparator = 2, kBottom = 3 };
enum BorderColumn { kLeft = 0, kInner = 1, kJunction = 2, kRight = 3 };

constexpr unsigned char borders[4][4] = {
    {218, 196, 194, 191},
    {179, 32, 179, 179},
    {195, 196, 197, 180},
    {192, 196, 193, 217},
};

constexpr int kArrowLeft = 27;
constexpr int kArrowRight = 26;
constexpr int kArrowUp = 24;
constexpr int kArrowDown = 25;
constexpr int kTrack = 177;
constexpr int kKnob = 219;

// The base rectangle spares row 0 and row 24, the desktop's title and status bars.
txt_cliparea_t* cliparea = nullptr;

bool VisibleColumn(int x) {
  return x >= cliparea->x1 && x < cliparea->x2;
}

bool VisibleRow(int y) {
  return y >= cliparea->y1 && y < cliparea->y2;
}

bool VisibleCell(int x, int y) {
  return VisibleColumn(x) && VisibleRow(y);
}

void PutCharAt(int x, int y, int c) {
  TXT_GotoXY(x, y);
  TXT_PutChar(c);
}

// Writes a cell the caller has found visible, with the current colours, without moving the
// cursor: the drawers below fill whole runs this way and position the cursor once at the end,
// which costs a fraction of a cursor step per cell.
void WriteCell(unsigned char* screen, unsigned char attr, int x, int y, unsigned char c) {
  unsigned char* cell = screen + (y * TXT_SCREEN_W + x) * 2;
  cell[0] = c;
  cell[1] = attr;
}

// The visible part [from, to) of the cells x .. x + n - 1 of a visible row.
void VisibleSpan(int x, int n, int* from, int* to) {
  *from = std::max(x, cliparea->x1);
  *to = std::min(x + n, cliparea->x2);
}

BorderColumn ColumnFor(int i, int x, int w) {
  if (i == x) {
    return kLeft;
  }
  if (i == x + w - 1) {
    return kRight;
  }
  return kInner;
}

// Where the knob sits on a track of len - 2 cells starting at start + 1.
int KnobPosition(int start, int len, int cursor, int range) {
  int knob = start + 1;
  if (range > 1) {
    knob += cursor * (len - 3) / (range - 1);
  }
  return std::min(knob, start + len - 2);
}

}  // namespace

void TXT_InitClipArea() {
  if (cliparea == nullptr) {
    cliparea = new txt_cliparea_t{0, TXT_SCREEN_W, 1, TXT_SCREEN_H - 1, nullptr};
  }
}

void TXT_PushClipArea(int x1, int x2, int y1, int y2) {
  cliparea = new txt_cliparea_t{
      std::max(cliparea->x1, x1), std::min(cliparea->x2, x2),
      std::max(cliparea->y1, y1), std::min(cliparea->y2, y2),
      cliparea,
  };
}

bool TXT_ClipAreaHasRows(int64_t y, int64_t h) {
  return y + h > cliparea->y1 && y < cliparea->y2;
}

void TXT_PopClipArea() {
  if (cliparea->next == nullptr) {
    return;
  }
  txt_cliparea_t* top = cliparea;
  cliparea = top->next;
  delete top;
}

void TXT_DrawString(const char* s) {
  int x;
  int y;
  TXT_GetXY(&x, &y);
  const int len = static_cast<int>(std::strlen(s));
  if (VisibleRow(y)) {
    int from;
    int to;
    VisibleSpan(x, len, &from, &to);
    unsigned char* screen = TXT_GetScreenData();
    const unsigned char attr = TXT_CurrentAttribute();
    for (int i = from; i < to; ++i) {
      // Put through the cursor, a backspace only steps back and a newline only moves to the
      // next row; neither leaves anything in its cell.
      const unsigned char c = static_cast<unsigned char>(s[i - x]);
      if (c != '\b' && c != '\n') {
        WriteCell(screen, attr, i, y, c);
      }
    }
  }
  TXT_GotoXY(x + len, y);
}

void TXT_DrawWindowFrame(const char* title, int x, int y, int w, int h) {
  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_BGColor(TXT_COLOR_BLUE, 0);

  unsigned char* screen = TXT_GetScreenData();
  const unsigned char frame_attr = TXT_CurrentAttribute();
  for (int j = y; j < y + h; ++j) {
    if (!VisibleRow(j)) {
      continue;
    }
    BorderRow row = kMiddle;
    if (j == y) {
      row = kTop;
    } else if (j == y + 2 && title != nullptr) {
      row = kSeparator;
    } else if (j == y + h - 1) {
      row = kBottom;
    }
    int from;
    int to;
    VisibleSpan(x, w, &from, &to);
    for (int i = from; i < to; ++i) {
      WriteCell(screen, frame_attr, i, j, borders[row][ColumnFor(i, x, w)]);
    }
  }

  if (title != nullptr) {
    TXT_FGColor(TXT_COLOR_BLUE);
    TXT_BGColor(TXT_COLOR_GREY, 0);
    if (w > 2) {
      const std::string bar(static_cast<std::size_t>(w - 2), ' ');
      TXT_GotoXY(x + 1, y + 1);
      TXT_DrawString(bar.c_str());
    }
    // Centred, rounding down: a title longer than the frame starts a half cell further left
    // when the difference is odd.
    const int spare = w - static_cast<int>(std::strlen(title));
    TXT_GotoXY(x + (spare >= 0 ? spare / 2 : -((1 - spare) / 2)), y + 1);
    TXT_DrawString(title);
  }

  TXT_DrawShadow(x + 2, y + h, w, 1);
  TXT_DrawShadow(x + w, y + 1, 2, h);
}

void TXT_DrawSeparator(int x, int y, int w) {
  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_BGColor(TXT_COLOR_BLUE, 0);
  if (!VisibleRow(y) || w <= 0) {
    return;
  }
  const unsigned char* screen = TXT_GetScreenData();
  for (int i = x; i < x + w; ++i) {
    if (!VisibleColumn(i)) {
      continue;
    }
    const BorderColumn col = ColumnFor(i, x, w);
    if (screen[(y * TXT_SCREEN_W + i) * 2] == borders[kMiddle][col]) {
      PutCharAt(i, y, borders[kSeparator][col]);
    }
  }
}

void TXT_DrawShadow(int x, int y, int w, int h) {
  unsigned char* screen = TXT_GetScreenData();
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      if (VisibleCell(i, j)) {
        screen[(j * TXT_SCREEN_W + i) * 2 + 1] = 0x08;
      }
    }
  }
}

void TXT_DrawHorizScrollbar(int x, int y, int w, int cursor, int range) {
  if (!VisibleRow(y)) {
    return;
  }
  TXT_FGColor(TXT_COLOR_BLACK);
  TXT_BGColor(TXT_COLOR_GREY, 0);
  PutCharAt(x, y, kArrowLeft);
  const int knob = KnobPosition(x, w, cursor, range);
  for (int i = x + 1; i <= x + w - 2; ++i) {
    if (VisibleColumn(i)) {
      PutCharAt(i, y, i == knob ? kKnob : kTrack);
    }
  }
  PutCharAt(x + w - 1, y, kArrowRight);
}

void TXT_DrawVertScrollbar(int x, int y, int h, int cursor, int range) {
  if (!VisibleColumn(x)) {
    return;
  }
  TXT_FGColor(TXT_COLOR_BLACK);
  TXT_BGColor(TXT_COLOR_GREY, 0);
  PutCharAt(x, y, kArrowUp);
  const int knob = KnobPosition(y, h, cursor, range);
  for (int j = y + 1; j <= y + h - 2; ++j) {
    if (VisibleRow(j)) {
      PutCharAt(x, j, j == knob ? kKnob : kTrack);
    }
  }
  PutCharAt(x, y + h - 1, kArrowDown);
}
