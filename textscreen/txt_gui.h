// Drawing primitives for windows and widgets: a clipped string writer, window frames with an
// optional title bar and a drop shadow, separators, shadows and scroll bars. They write through
// the cursor and test the current clip rectangle, the top of a stack that scroll panes push
// onto while they draw their contents.
#pragma once

#include <cstdint>

// One clip rectangle: columns x1 .. x2-1 and rows y1 .. y2-1 are visible.
struct txt_cliparea_t {
  int32_t x1;
  int32_t x2;
  int32_t y1;
  int32_t y2;
  txt_cliparea_t* next;  // the rectangle current before this one; none for the base
};

// Creates the base rectangle (all columns, rows 1-23) if there is none yet.
void TXT_InitClipArea();

// Makes the intersection of the current rectangle and the given one current. Note the order:
// both columns first, then both rows.
void TXT_PushClipArea(int x1, int x2, int y1, int y2);

// Returns to the previous rectangle; the base rectangle is never removed.
void TXT_PopClipArea();

// Whether any of rows y .. y+h-1 lies inside the current clip rectangle: a widget wholly
// outside it would draw nothing.
bool TXT_ClipAreaHasRows(int64_t y, int64_t h);

// Draws s at the cursor in the current colours, clipped, never wrapping; the cursor ends just
// past the string.
void TXT_DrawString(const char* s);

// Draws a frame with corners (x, y) and (x+w-1, y+h-1), clears its interior, adds a title bar
// when title is not null, and its shadow.
void TXT_DrawWindowFrame(const char* title, int x, int y, int w, int h);

// Turns the frame row y across columns x .. x+w-1 into a separator line, leaving any text on
// it in place.
void TXT_DrawSeparator(int x, int y, int w);

// Darkens the rectangle (dark grey on black), keeping the characters.
void TXT_DrawShadow(int x, int y, int w, int h);

// Scroll bars w (or h) cells long whose knob shows position cursor of range. The end arrows
// are drawn without a clip test.
void TXT_DrawHorizScrollbar(int x, int y, int w, int cursor, int range);
void TXT_DrawVertScrollbar(int x, int y, int h, int cursor, int range);
