// Windows: geometry to the cell, drawing, the routing of keys and mouse presses, the stock
// actions and closing.
#include <gtest/gtest.h>

#include <string>

#include "widget_test_fixture.h"

namespace {

// Lays out text-screen windows, feeds them scripted keys and mouse presses, and checks the cells
// shown, the callbacks fired and the window left active. Input is queued first and acted on when
// TXT_DispatchEvents runs; TXT_DrawDesktop must run before a test reads cells. Many tests start
// from the window built by TwentyByThree, so the cell numbers in them follow from its size, its
// actions and its place on the screen. Callbacks report through pointers to counters or small
// records, which have to outlive the dispatch that uses them.
class WindowTest : public WidgetTest {
 protected:
  // A window whose body sizes to 20 x 3: the leading separator and two content rows.
  txt_window_t* TwentyByThree(const char* title) {
    txt_window_t* window = TXT_NewWindow(title);
    // The label's 20 letters set the body's width, since the button's text is shorter. Changing
    // its length shifts the columns that the geometry and mouse tests expect.
    label_ = TXT_NewLabel("abcdefghijklmnopqrst");
    button_ = TXT_NewButton2("OK", CountCall, &button_presses_);
    TXT_AddWidgets(window, label_, button_, nullptr);
    return window;
  }

  // Both pointers are replaced at each TwentyByThree call, so they refer to the widgets of the
  // latest window and hold good only while it is open.
  txt_label_t* label_ = nullptr;
  txt_button_t* button_ = nullptr;
  // The count runs on through a whole test, so a test that loops over cases sets it back to 0 for
  // each one.
  int button_presses_ = 0;
};

TEST_F(WindowTest, UntitledGeometryToTheCell) {
  txt_window_t* window = TwentyByThree(nullptr);
  TXT_DrawDesktop();

  // The frame is centred on cell 40, 12: with integer division, 40 - 27 / 2 = 27 and 12 - 6 / 2 =
  // 9.
  EXPECT_EQ(window->window_x, 27);
  EXPECT_EQ(window->window_y, 9);
  // The actions decide the width here: 11 cells for ESC=Close and 14 for ENTER=Select, plus two
  // borders, make 27. The 20-cell body with a border and a blank on each side would need only 24.
  EXPECT_EQ(window->window_w, 27u);
  EXPECT_EQ(window->window_h, 6u);
  EXPECT_EQ(window->table.widget.x, 29);
  // The body starts on the frame's own top row, because its leading separator is drawn as the top
  // border. The content therefore begins one row lower, on row 10.
  EXPECT_EQ(window->table.widget.y, 9);
  // The body is stretched from 20 to 23 cells: the frame's 27 less a border and a blank column on
  // each side.
  EXPECT_EQ(window->table.widget.w, 23u);

  // Frame corners at columns 27 and 53, rows 9 and 14.
  EXPECT_EQ(Char(27, 9), 218);
  EXPECT_EQ(Char(53, 9), 191);
  EXPECT_EQ(Char(27, 14), 192);
  EXPECT_EQ(Char(53, 14), 217);
  EXPECT_EQ(Char(26, 9), 177);  // desktop outside
  EXPECT_EQ(Char(54, 9), 177);
  // Contents on rows 10 and 11 from column 29; the selected button fills the body width.
  EXPECT_EQ(Text(27, 10, 25), "\xB3 abcdefghijklmnopqrst   ");
  EXPECT_EQ(Text(29, 11, 23), "OK                     ");
  EXPECT_EQ(Attr(29, 11), 0x7F);
  EXPECT_EQ(Attr(51, 11), 0x7F);
  EXPECT_EQ(Attr(52, 11), 0x1B);  // the blank column inside the border
  // The separator line on row 12 joins the frame.
  EXPECT_EQ(Char(27, 12), 195);
  EXPECT_EQ(Char(40, 12), 196);
  EXPECT_EQ(Char(53, 12), 180);
  // Actions on row 13: columns 28-38 and 39-52.
  EXPECT_EQ(Text(28, 13, 25), " ESC=Close  ENTER=Select ");
  EXPECT_EQ(Attr(29, 13), 0x1A);  // key in bright green
  EXPECT_EQ(Attr(32, 13), 0x1B);  // "=" in bright cyan
  EXPECT_EQ(Attr(33, 13), 0x1F);  // label in bright white
  EXPECT_EQ(Char(27, 13), 179);
  EXPECT_EQ(Char(53, 13), 179);
}

TEST_F(WindowTest, TitledGeometryIsTwoRowsTaller) {
  txt_window_t* window = TwentyByThree("Options");
  TXT_DrawDesktop();

  // Two more rows move the centred frame up by one: 12 - 8 / 2 = 8. The body then starts on row
  // 10, below the top border and the title bar.
  EXPECT_EQ(window->window_y, 8);
  EXPECT_EQ(window->window_h, 8u);
  EXPECT_EQ(window->table.widget.y, 10);
  EXPECT_EQ(Char(27, 8), 218);
  EXPECT_EQ(Char(53, 15), 217);
  // Title bar on row 9, centred, blue on grey; the title's separator on row 10.
  EXPECT_EQ(Text(28, 9, 25), "         Options         ");
  // Column 36 is the blank just before the title, which starts at 28 + 9 = 37, so this checks that
  // the bar's colour covers the padding as well as the letters.
  EXPECT_EQ(Attr(36, 9), 0x71);
  EXPECT_EQ(Char(27, 10), 195);
  EXPECT_EQ(Char(53, 10), 180);
  EXPECT_EQ(Text(29, 11, 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(Text(29, 12, 2), "OK");
  EXPECT_EQ(Char(27, 13), 195);
  EXPECT_EQ(Text(28, 14, 25), " ESC=Close  ENTER=Select ");
}

TEST_F(WindowTest, WithoutActionsThereIsNoActionAreaAndEnterAndEscapePass) {
  struct Case {
    const char* name;
    const char* title;
    unsigned want_h;
    int bottom_row;
  };
  static constexpr Case kCases[] = {
      {"untitled: bh + 1", nullptr, 4, 13},
      {"titled: bh + 3", "T", 6, 14},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_window_t* window = TXT_NewWindow(c.title);
    TXT_AddWidgets(window, TXT_NewLabel("abcdefghijklmnopqrst"), TXT_NewLabel("second row"));
    // A new window already has ESC=Close and ENTER=Select, so the slots must be emptied before the
    // action area disappears.
    for (txt_horiz_align_t slot : {TXT_HORIZ_LEFT, TXT_HORIZ_CENTER, TXT_HORIZ_RIGHT}) {
      TXT_SetWindowAction(window, slot, nullptr);
    }
    TXT_DrawDesktop();
    // Untitled, the three body rows and the bottom border make 4, the leading separator serving as
    // the top border. A title adds its own bar and a separate top border, which makes 6.
    EXPECT_EQ(window->window_h, c.want_h);
    EXPECT_EQ(Char(window->window_x, c.bottom_row), 192);

    PushKey(KEY_ESCAPE);
    PushKey(KEY_ENTER);
    TXT_DispatchEvents();
    // With no Close action left, Escape has nothing to trigger, and the labels give Enter nothing
    // to press, so the window must still be open.
    EXPECT_EQ(TXT_GetActiveWindow(), window);
    TXT_CloseWindow(window);
  }
}

TEST_F(WindowTest, TheAnchorAndAlignmentsPlaceTheFrame) {
  struct Case {
    const char* name;
    txt_horiz_align_t horiz;
    txt_vert_align_t vert;
    int x, y;
    int want_left, want_top;  // the frame is 27 x 6
  };
  // The anchor names a cell the frame occupies, so a right or bottom anchor subtracts one less
  // than the size: 79 - 26 = 53 and 23 - 5 = 18. A centred anchor subtracts half the width: 20 -
  // 13 = 7.
  static constexpr Case kCases[] = {
      {"left top", TXT_HORIZ_LEFT, TXT_VERT_TOP, 5, 2, 5, 2},
      {"right border in column 79, bottom border on row 23", TXT_HORIZ_RIGHT, TXT_VERT_BOTTOM,
       79, 23, 53, 18},
      {"centred", TXT_HORIZ_CENTER, TXT_VERT_CENTER, 40, 12, 27, 9},
      {"centred at an odd point", TXT_HORIZ_CENTER, TXT_VERT_BOTTOM, 20, 10, 7, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_window_t* window = TwentyByThree(nullptr);
    TXT_SetWindowPosition(window, c.horiz, c.vert, c.x, c.y);
    TXT_DrawDesktop();
    EXPECT_EQ(window->window_x, c.want_left);
    EXPECT_EQ(window->window_y, c.want_top);
    EXPECT_EQ(Char(c.want_left, c.want_top), 218);
    // The last column and row are 26 and 5 past the top left corner of a 27 x 6 frame.
    EXPECT_EQ(Char(c.want_left + 26, c.want_top + 5), 217);
    TXT_CloseWindow(window);
  }
}

TEST_F(WindowTest, TheBodyWidensToTheActionsAndTheCentreActionSitsBetween) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_AddWidget(window, TXT_NewLabel("x"));
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TXT_NewWindowAction(KEY_F1, "Help"));
  TXT_DrawDesktop();
  // ESC=Close 11 + F1=Help 9 + ENTER=Select 14 = 34: the frame is 36 wide.
  EXPECT_EQ(window->window_w, 36u);
  EXPECT_EQ(window->table.widget.w, 32u);
  const int left = window->window_x;
  // The one-line label puts the actions on the fourth row: top separator, label, separator,
  // actions.
  EXPECT_EQ(Text(left + 1, window->window_y + 3, 34), " ESC=Close  F1=Help  ENTER=Select ");
}

TEST_F(WindowTest, AnActionOnAnyKeyCodeShowsItsDescriptionInFull) {
  // The longest description of a key code: "??" and a negative 32-bit number.
  txt_window_t* window = TXT_NewWindow(nullptr);
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int, so
  // negating that literal would not give an int constant.
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TXT_NewWindowAction(-2147483647 - 1, "Odd"));
  TXT_DrawDesktop();
  txt_window_action_t* action = window->actions[TXT_HORIZ_CENTER];
  EXPECT_EQ(action->widget.w, 19u);
  // The literal is split between the question marks because two of them followed by a minus sign
  // form a trigraph, which a compiler that honours trigraphs turns into a tilde. The 19 cells are
  // a blank, 2 question marks, 11 for the number, 4 for "=Odd" and a blank.
  EXPECT_EQ(Text(action->widget.x, action->widget.y, 19), " ?" "?-2147483648=Odd ");
}

// Gives Escape whatever answer the test chose and passes on other keys with 0, so one listener
// serves both the handled and the unhandled case.
int AnswerEscape(txt_window_t*, int key, void* answer) {
  return key == KEY_ESCAPE ? *static_cast<int*>(answer) : 0;
}

TEST_F(WindowTest, TheKeyListenerSeesKeysFirst) {
  struct Case {
    const char* name;
    int answer;
    bool still_open;
  };
  static constexpr Case kCases[] = {
      {"handled: the window stays", 1, true},
      {"passed on: Close closes it", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The listener takes a plain void pointer, which cannot point into the constant table, so the
    // answer is copied to a variable that lives through the dispatch.
    int answer = c.answer;
    txt_window_t* window = TXT_NewWindow(nullptr);
    TXT_SetKeyListener(window, AnswerEscape, &answer);
    PushKey(KEY_ESCAPE);
    TXT_DispatchEvents();
    EXPECT_EQ(TXT_GetActiveWindow() == window, c.still_open);
    // In the other case the Close action has already closed the window, and it must not be closed
    // a second time.
    if (c.still_open) {
      TXT_CloseWindow(window);
    }
  }
}

// Keeps the last key and window reported, and counts the calls so that a key reported twice would
// also show.
struct UnhandledKey {
  txt_window_t* window = nullptr;
  int key = 0;
  int calls = 0;
};

int RecordUnhandledKey(txt_window_t* window, int key, void* seen) {
  auto* record = static_cast<UnhandledKey*>(seen);
  record->window = window;
  record->key = key;
  ++record->calls;
  return 1;
}

int TakeF2(txt_window_t*, int key, void*) { return key == KEY_F2 ? 1 : 0; }

TEST_F(WindowTest, OnlyAKeyNoPartOfTheWindowTakesReachesTheUnhandledKeyListener) {
  struct Case {
    const char* name;
    int key;
    bool reaches;
  };
  // F2 goes to the window's listener, Enter to the selected button, F3 to an action; F4, and
  // Down on the last row, are taken by nobody.
  static constexpr Case kCases[] = {
      {"the key listener's", KEY_F2, false}, {"the selected widget's", KEY_ENTER, false},
      {"an action's", KEY_F3, false},        {"nobody's", KEY_F4, true},
      {"nobody's arrow", KEY_DOWNARROW, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    button_presses_ = 0;
    txt_window_t* window = TwentyByThree(nullptr);
    TXT_SetKeyListener(window, TakeF2, nullptr);
    TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TXT_NewWindowAction(KEY_F3, "Other"));
    // Enter counts as taken only if the button has the selection, and Down finds no further row
    // only from the button's row, so both cases rest on this selection.
    TXT_SelectWidget(window, button_);
    UnhandledKey seen;
    TXT_SetUnhandledKeyListener(RecordUnhandledKey, &seen);
    PushKey(c.key);
    TXT_DispatchEvents();
    // The unhandled-key listener is set for the toolkit and not for one window, and it holds the
    // address of a record local to this pass of the loop. It has to be removed before that record
    // goes out of scope.
    TXT_SetUnhandledKeyListener(nullptr, nullptr);
    EXPECT_EQ(seen.calls, c.reaches ? 1 : 0);
    if (c.reaches) {
      EXPECT_EQ(seen.window, window);
      EXPECT_EQ(seen.key, c.key);
    }
    // Enter must also arrive at the button; a key that was merely lost would leave the listener
    // uncalled as well.
    EXPECT_EQ(button_presses_, c.key == KEY_ENTER ? 1 : 0);
    TXT_CloseWindow(window);
  }
  // Without a listener such a key is simply not handled.
  txt_window_t* window = TwentyByThree(nullptr);
  PushKey(KEY_F4);
  TXT_DispatchEvents();
  EXPECT_EQ(TXT_GetActiveWindow(), window);
  TXT_CloseWindow(window);
}

TEST_F(WindowTest, ActionKeysMatchBothCasesOfALetter) {
  struct Case {
    const char* name;
    int typed;  // the code with key mapping on
    int key;    // and off
    int want;
  };
  // The capital is typed as Y while the key's own code stays y, as with Shift held. The n case
  // shows that the action does not fire on just any letter.
  static constexpr Case kCases[] = {
      {"y", 'y', 'y', 1},
      {"Y", 'Y', 'y', 1},
      {"n", 'n', 'n', 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int fired = 0;
    txt_window_t* window = TXT_NewWindow(nullptr);
    txt_window_action_t* yes = TXT_NewWindowAction('y', "Yes");
    TXT_SignalConnect(yes, "pressed", CountCall, &fired);
    TXT_SetWindowAction(window, TXT_HORIZ_CENTER, yes);
    PushKey(c.typed, c.key);
    TXT_DispatchEvents();
    EXPECT_EQ(fired, c.want);
    TXT_CloseWindow(window);
  }
}

TEST_F(WindowTest, MousePressesReachTheListenerTheBodyOrTheActionUnderThem) {
  struct Case {
    const char* name;
    int x, y;  // on the untitled 27 x 6 window at columns 27-53, rows 9-14
    int button;
    int want_action, want_button;
  };
  static constexpr Case kCases[] = {
      {"left click on an action fires it", 50, 13, TXT_MOUSE_CODE_LEFT, 1, 0},
      {"right click on an action does nothing", 50, 13, TXT_MOUSE_CODE_RIGHT, 0, 0},
      {"left click on a body button presses it", 30, 11, TXT_MOUSE_CODE_LEFT, 0, 1},
      {"click on the frame does nothing", 27, 11, TXT_MOUSE_CODE_LEFT, 0, 0},
      {"click on the separator line does nothing", 40, 12, TXT_MOUSE_CODE_LEFT, 0, 0},
      {"click outside the window does nothing", 10, 3, TXT_MOUSE_CODE_LEFT, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int action_fired = 0;
    button_presses_ = 0;
    txt_window_t* window = TwentyByThree(nullptr);
    txt_window_action_t* right = TXT_NewWindowAction('z', "Select");
    TXT_SignalConnect(right, "pressed", CountCall, &action_fired);
    // The right action is the test's own so that its presses can be counted through action_fired.
    TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, right);  // replaces (destroys) ENTER=Select
    TXT_DrawDesktop();
    PushClick(c.x, c.y, c.button);
    TXT_DispatchEvents();
    // Both counts are checked for each press, so one that reached the wrong receiver, or two at
    // once, would fail.
    EXPECT_EQ(action_fired, c.want_action);
    EXPECT_EQ(button_presses_, c.want_button);
    TXT_CloseWindow(window);
  }
}

TEST_F(WindowTest, AnActionUnderTheMouseTurnsBlackOnlyInTheTopWindow) {
  txt_window_t* lower = TwentyByThree(nullptr);  // its ESC=Close at columns 28-38 of row 13
  TXT_DrawDesktop();
  WarpToCell(30, 13);
  TXT_DrawDesktop();
  EXPECT_EQ(Attr(30, 13), 0x0A);  // the key in bright green on black
  // Column 45 lies in ENTER=Select, which keeps its blue background: only the action under the
  // pointer changes. The shift by 4 leaves the background together with the blink bit, so this
  // also requires blinking to be off.
  EXPECT_EQ(Attr(45, 13) >> 4, TXT_COLOR_BLUE);

  txt_window_t* top = TXT_NewWindow(nullptr);
  // Placed at the left edge, the new window ends at column 26 and does not cover the cell under
  // test. The pointer stays where it was, so the colour can change only because the lower window
  // is no longer on top.
  TXT_SetWindowPosition(top, TXT_HORIZ_LEFT, TXT_VERT_TOP, 0, 1);
  TXT_DrawDesktop();
  EXPECT_EQ(Attr(30, 13), 0x1A);
  TXT_CloseWindow(top);
  TXT_CloseWindow(lower);
}

// Returns 1 for any press, which marks it as handled, and counts it.
int TakeEveryPress(txt_window_t*, int, int, int, void* count) {
  ++*static_cast<int*>(count);
  return 1;
}

TEST_F(WindowTest, AMouseListenerThatHandlesAPressKeepsItFromTheBody) {
  int listened = 0;
  txt_window_t* window = TwentyByThree(nullptr);
  TXT_SetMouseListener(window, TakeEveryPress, &listened);
  TXT_DrawDesktop();
  PushClick(30, 11, TXT_MOUSE_CODE_LEFT);
  TXT_DispatchEvents();
  PushClick(30, 13, TXT_MOUSE_CODE_LEFT);  // on ESC=Close
  TXT_DispatchEvents();
  EXPECT_EQ(listened, 2);
  EXPECT_EQ(button_presses_, 0);
  // The second press was on ESC=Close, so an open window shows that the listener comes before the
  // actions as well as before the body.
  EXPECT_EQ(TXT_GetActiveWindow(), window);
}

TEST_F(WindowTest, StockActionsCloseOrSendEnterToTheBody) {
  txt_window_t* window = TwentyByThree("Dialog");
  // Takes the place of ESC=Close in the left slot; ENTER=Select stays on the right and is clicked
  // first, because Abort closes the window.
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, TXT_NewWindowAbortAction(window));
  TXT_DrawDesktop();
  EXPECT_EQ(Text(28, 14, 11), " ESC=Abort ");

  // A click on ENTER=Select activates the selected button.
  PushClick(45, 14, TXT_MOUSE_CODE_LEFT);
  TXT_DispatchEvents();
  EXPECT_EQ(button_presses_, 1);

  PushClick(30, 14, TXT_MOUSE_CODE_LEFT);
  TXT_DispatchEvents();
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
}

// CheckOnClose stores what it sees here, and the test asserts on it after the dispatch, when the
// window can no longer be examined.
struct ClosedCheck {
  txt_window_t* window;
  txt_button_t* button;
  bool was_top = false;
  bool widget_alive = false;
  int calls = 0;
};

void CheckOnClose(txt_widget_t* widget, void* data) {
  auto* check = static_cast<ClosedCheck*>(data);
  ++check->calls;
  // The handler is given the window's table widget, and the window must still be the active one
  // while it runs.
  check->was_top = TXT_GetActiveWindow() == check->window &&
                   widget == &check->window->table.widget;
  // Reads the selection and the button's label through the window, which works only if the widgets
  // are still there when the signal is sent.
  check->widget_alive = TXT_GetSelectedWidget(check->window) == &check->button->widget &&
                        check->button->label == "OK";
}

TEST_F(WindowTest, ClosedHandlersRunWhileTheWindowIsWholeAndOnTop) {
  ClosedCheck check{};
  txt_window_t* window = TwentyByThree(nullptr);
  check.window = window;
  check.button = button_;
  TXT_SignalConnect(window, "closed", CheckOnClose, &check);
  TXT_DrawDesktop();
  PushKey(KEY_ESCAPE);
  TXT_DispatchEvents();
  // Exactly one call: closing by the Escape action must not send the signal twice.
  EXPECT_EQ(check.calls, 1);
  EXPECT_TRUE(check.was_top);
  EXPECT_TRUE(check.widget_alive);
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
}

TEST_F(WindowTest, ArrowsMoveTheSelectionAndEnterPressesTheSelectedButton) {
  int first = 0;
  int second = 0;
  txt_window_t* window = TXT_NewWindow("Menu");
  txt_button_t* a = TXT_NewButton2("First", CountCall, &first);
  txt_button_t* b = TXT_NewButton2("Second", CountCall, &second);
  TXT_AddWidgets(window, TXT_NewSeparator("Section"), a, TXT_NewLabel("text"), b, nullptr);
  RunPass();
  // The separator cannot be selected, so the selection starts on the first button, shown on grey.
  EXPECT_EQ(Attr(a->widget.x, a->widget.y), 0x7F);

  PushKey(KEY_DOWNARROW);
  RunPass();
  // One press of Down goes from First to Second, skipping the label between them; First returns to
  // the window's blue background.
  EXPECT_EQ(Attr(a->widget.x, a->widget.y), 0x1F);
  EXPECT_EQ(Attr(b->widget.x, b->widget.y), 0x7F);

  PushKey(KEY_DOWNARROW);  // no wrapping: stays on Second
  // Both keys are handled in order within one pass. If Down wrapped round to First, this Enter
  // would raise the first count instead of the second.
  PushKey(KEY_ENTER);
  RunPass();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(TXT_GetActiveWindow(), window);
}

}  // namespace
