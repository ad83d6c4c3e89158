// The desktop: its picture, the window stack, dispatching and the main loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget_test_fixture.h"

namespace {

class DesktopTest : public WidgetTest {
 protected:
  // The title is not tied to a window, so it is cleared here lest it show up in a later test.
  void TearDown() override {
    TXT_SetDesktopTitle("");
    WidgetTest::TearDown();
  }
};

TEST_F(DesktopTest, AnEmptyDesktopShowsTheBackgroundAndBothBars) {
  TXT_SetDesktopTitle("Brask Setup");
  TXT_DrawDesktop();
  // One blank, 11 characters of title and 68 blanks fill the 80 columns.
  EXPECT_EQ(Row(0), " Brask Setup" + std::string(68, ' '));
  EXPECT_EQ(Row(24), std::string(80, ' '));
  for (int x = 0; x < 80; ++x) {
    // 0x70 is black on grey for the two bars; the rows between them use 0x17, grey on blue.
    EXPECT_EQ(Attr(x, 0), 0x70);
    EXPECT_EQ(Attr(x, 24), 0x70);
  }
  for (int y = 1; y < 24; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Row(y), std::string(80, '\xB1'));
    EXPECT_EQ(Attr(0, y), 0x17);
    EXPECT_EQ(Attr(79, y), 0x17);
  }
}

TEST_F(DesktopTest, TheTitleMayCarryColourTags) {
  struct Case {
    const char* name;
    const char* title;
    std::string want_row0_start;
    int tagged_x;     // a column whose attribute is checked
    int tagged_attr;
  };
  // Tags take up no columns: the title starts at column 1, so 'v' lands on 7 and '!' on 9. 0x74 is
  // red on the bar's grey. In the last row nothing is drawn from the unknown tag on, so column 3
  // is plain bar.
  const Case cases[] = {
      {"a tag colours what follows", "Setup <red>v1</>!", " Setup v1!", 7, 0x74},
      {"the closing tag returns to black", "Setup <red>v1</>!", " Setup v1!", 9, 0x70},
      {"an unknown tag cuts the title off", "ab<pink>cd", " ab        ", 3, 0x70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TXT_SetDesktopTitle(c.title);
    TXT_DrawDesktop();
    EXPECT_EQ(Row(0).substr(0, c.want_row0_start.size()), c.want_row0_start);
    EXPECT_EQ(Attr(c.tagged_x, 0), c.tagged_attr);
  }
}

TEST_F(DesktopTest, TheNewestOpenWindowIsActiveAndClosingKeepsTheOrder) {
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
  txt_window_t* a = TXT_NewWindow("A");
  txt_window_t* b = TXT_NewWindow("B");
  EXPECT_EQ(TXT_GetActiveWindow(), b);
  TXT_CloseWindow(b);
  EXPECT_EQ(TXT_GetActiveWindow(), a);

  txt_window_t* c = TXT_NewWindow("C");
  txt_window_t* d = TXT_NewWindow("D");
  // The stack is a, c, d here; taking out a must leave d on top and c next.
  TXT_CloseWindow(a);  // from the bottom
  EXPECT_EQ(TXT_GetActiveWindow(), d);
  TXT_CloseWindow(d);
  EXPECT_EQ(TXT_GetActiveWindow(), c);
  TXT_RemoveDesktopWindow(d);  // not on the stack (any more): nothing changes
  EXPECT_EQ(TXT_GetActiveWindow(), c);
  TXT_CloseWindow(c);
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
}

TEST_F(DesktopTest, OnlyTheTopWindowShowsItsSelectionAndGetsInput) {
  int lower_presses = 0;
  int upper_presses = 0;
  txt_window_t* lower = TXT_NewWindow(nullptr);
  txt_button_t* lower_button = TXT_NewButton2("Lower", CountCall, &lower_presses);
  TXT_AddWidget(lower, lower_button);
  // Opposite corners keep the windows apart, so both buttons' colours can be read at once.
  TXT_SetWindowPosition(lower, TXT_HORIZ_LEFT, TXT_VERT_TOP, 1, 2);
  txt_window_t* upper = TXT_NewWindow(nullptr);
  txt_button_t* upper_button = TXT_NewButton2("Upper", CountCall, &upper_presses);
  TXT_AddWidget(upper, upper_button);
  TXT_SetWindowPosition(upper, TXT_HORIZ_RIGHT, TXT_VERT_BOTTOM, 78, 22);
  TXT_DrawDesktop();

  PushKey(KEY_ENTER);
  RunPass();
  EXPECT_EQ(upper_presses, 1);
  EXPECT_EQ(lower_presses, 0);
  EXPECT_EQ(Attr(upper_button->widget.x, upper_button->widget.y), 0x7F);
  EXPECT_EQ(Attr(lower_button->widget.x, lower_button->widget.y), 0x1F);

  // Escape closes the top window; the one below takes the input and shows its selection.
  PushKey(KEY_ESCAPE);
  // Both keys are queued before the pass, so the target window must be looked up anew for the
  // second: Enter has to reach the window that Escape uncovered.
  PushKey(KEY_ENTER);
  RunPass();
  EXPECT_EQ(TXT_GetActiveWindow(), lower);
  EXPECT_EQ(lower_presses, 1);
  EXPECT_EQ(Attr(lower_button->widget.x, lower_button->widget.y), 0x7F);
}

// TXT_NewWindow hands back a usable window even when all TXT_MAX_WINDOWS places are taken: it
// accepts widgets and still has to be closed, but is neither drawn nor sent input. The vector
// mirrors the stack from bottom to top, so back() is the expected active window.
TEST_F(DesktopTest, AFullStackRefusesAWindowWhichStaysOffTheDesktop) {
  std::vector<txt_window_t*> windows;
  for (int i = 0; i < TXT_MAX_WINDOWS; ++i) {
    windows.push_back(TXT_NewWindow(nullptr));
  }
  int presses = 0;
  txt_window_t* extra = TXT_NewWindow("Extra");
  TXT_AddWidget(extra, TXT_NewButton2("Extra", CountCall, &presses));
  EXPECT_EQ(TXT_GetActiveWindow(), windows.back());

  TXT_DrawDesktop();
  PushKey(KEY_ENTER);
  RunPass();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(Row(0).find("Extra"), std::string::npos);
  for (int y = 0; y < 25; ++y) {
    EXPECT_EQ(Row(y).find("Extra"), std::string::npos);
  }

  // Closing it still releases it, and leaves the stack as it was.
  TXT_CloseWindow(extra);
  EXPECT_EQ(TXT_GetActiveWindow(), windows.back());
  TXT_CloseWindow(windows.back());
  windows.pop_back();
  EXPECT_EQ(TXT_GetActiveWindow(), windows.back());
  // With room again, a new window is on top.
  txt_window_t* again = TXT_NewWindow(nullptr);
  EXPECT_EQ(TXT_GetActiveWindow(), again);
}

class DispatchTest : public WidgetTest {
 protected:
  // Four buttons with the first selected serve as a counter: a Down arrow that gets handled raises
  // SelectedIndex() by one, up to 3.
  void SetUp() override {
    WidgetTest::SetUp();
    window_ = TXT_NewWindow(nullptr);
    for (int i = 0; i < 4; ++i) {
      buttons_[i] = TXT_NewButton(std::string("Button ") + static_cast<char>('1' + i));
      TXT_AddWidget(window_, buttons_[i]);
    }
    TXT_DrawDesktop();
  }

  // Compares the address of the widget embedded in each button; -1 means that none of the four is
  // selected.
  int SelectedIndex() const {
    for (int i = 0; i < 4; ++i) {
      if (TXT_GetSelectedWidget(window_) == &buttons_[i]->widget) {
        return i;
      }
    }
    return -1;
  }

  txt_window_t* window_ = nullptr;
  txt_button_t* buttons_[4] = {};
};

// Three keys from index 0 must end at 3 after a single call; stopping after one key would leave 1.
TEST_F(DispatchTest, ABurstOfKeysIsHandledInOnePass) {
  PushKey(KEY_DOWNARROW);
  PushKey(KEY_DOWNARROW);
  PushKey(KEY_DOWNARROW);
  TXT_DispatchEvents();
  EXPECT_EQ(SelectedIndex(), 3);
}

TEST_F(DispatchTest, AMouseMoveIntoAnotherCellEndsTheBurst) {
  WarpToCell(5, 5);  // the fixture put the pointer elsewhere: this move changes the cell
  TXT_DispatchEvents();
  // The queue becomes Down, move, Down. The next call handles the first key and stops at the move,
  // leaving index 1; the last key waits for the call after it, which makes it 2.
  PushKey(KEY_DOWNARROW);
  WarpToCell(6, 5);
  PushKey(KEY_DOWNARROW);
  TXT_DispatchEvents();
  EXPECT_EQ(SelectedIndex(), 1);
  TXT_DispatchEvents();
  EXPECT_EQ(SelectedIndex(), 2);
}

TEST_F(DispatchTest, InputWithNoWindowOpenIsDropped) {
  TXT_CloseWindow(window_);
  PushKey(KEY_ENTER);
  PushKey(KEY_ESCAPE);
  TXT_DispatchEvents();
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
  // The keys must be consumed, not left queued for a window opened later.
  EXPECT_EQ(Pending(), 0);
}

class MainLoopTest : public WidgetTest {};

// Should the loop wait for another event after its last window has closed, these tests hang
// until their time limit.
TEST_F(MainLoopTest, ClosingTheLastWindowEndsTheLoopRightAfterItsRedraw) {
  txt_window_t* window = TXT_NewWindow("Only");
  TXT_AddWidget(window, TXT_NewLabel("Press Escape"));
  // The pointer movement is used up before the loop starts, so that it cannot stand in for the
  // event a faulty loop would wait for.
  WarpToCell(1, 1);
  TXT_DispatchEvents();
  PushKey(KEY_ESCAPE);
  TXT_GUIMainLoop();
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
  EXPECT_EQ(Row(12), std::string(80, '\xB1'));  // redrawn without the window
}

// Runs as the button's press handler, from inside the loop it asks to end.
void ExitLoop(txt_widget_t*, void*) {
  TXT_ExitMainLoop();
}

TEST_F(MainLoopTest, ExitMainLoopEndsItWithWindowsOpen) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_AddWidget(window, TXT_NewButton2("Quit", ExitLoop, nullptr));
  TXT_DrawDesktop();
  WarpToCell(1, 1);
  TXT_DispatchEvents();
  PushKey(KEY_ENTER);
  TXT_GUIMainLoop();
  // Leaving the loop this way closes nothing: the window is still on the stack.
  EXPECT_EQ(TXT_GetActiveWindow(), window);
}

}  // namespace
