// Cursor text output into the screen buffer, as on a character terminal: a current cell and a
// current pair of colours. Putting a character wraps at the right edge and scrolls the whole
// screen up past the bottom row. Nothing here clips or refreshes the window.
#pragma once

#include "txt_sdl.h"

// Puts one character at the cursor: 8 moves left (never below column 0), 10 starts a new row,
// anything else is written with the current colours (its low 8 bits as the character).
void TXT_PutChar(int c);

// Puts a string, then a newline. Inline colour tags change the foreground: <red> ... </>
// returns to the colour current before the most recent tag, "<<" puts one "<". An unknown or
// unterminated tag ends the output where it begins, without the newline.
void TXT_Puts(const char* s);

// Moves the cursor; no range check is made (writes outside the screen are dropped).
void TXT_GotoXY(int x, int y);
void TXT_GetXY(int* x, int* y);

void TXT_FGColor(txt_color_t color);

// Sets the background colour (0-7); blinking, or a colour of 8-15, sets the blink bit too.
void TXT_BGColor(int color, int blinking);

// The attribute byte the current colours give, as TXT_PutChar writes it: for drawers that fill
// runs of cells themselves.
unsigned char TXT_CurrentAttribute();

// Fills every cell with a space in the current colours and moves the cursor to (0, 0).
void TXT_ClearScreen();
