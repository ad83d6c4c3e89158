// The desktop: the whole screen behind the windows (a shaded background, a title bar on the
// top row and an empty bar on the bottom row), the stack of open windows and the main loop.
// The top window is the newest one still open; it alone receives input and shows a selected
// widget. Each pass of the main loop dispatches the pending input, redraws the whole screen
// and waits for the next event; there is no frame rate and no timer.
#pragma once

struct txt_window_t;

// The most windows the stack holds. A window created while it is full is not put on the
// desktop: it is never drawn and never receives input, and closing it still releases it.
inline constexpr int TXT_MAX_WINDOWS = 128;

void TXT_AddDesktopWindow(txt_window_t* window);

// Removes every entry equal to `window`, keeping the order of the others.
void TXT_RemoveDesktopWindow(txt_window_t* window);

// The top window, or none.
txt_window_t* TXT_GetActiveWindow();

// Copies the title shown on the top row (it may carry colour tags) and sets the window caption.
void TXT_SetDesktopTitle(const char* title);

// Redraws the whole screen and shows it.
void TXT_DrawDesktop();

// Hands every pending input code to the top window, up to the first redraw request.
void TXT_DispatchEvents();

// Runs until TXT_ExitMainLoop is called or the last window has closed; either way it redraws
// once more and returns at once, without waiting for another event.
void TXT_GUIMainLoop();
void TXT_ExitMainLoop();
