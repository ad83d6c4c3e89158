// The mouse input on the scripted screen: what it shows, and a prompt that takes every press,
// the one on its own "Abort" included, and can be cancelled only with Escape.

#include "txt_mouseinput.h"

#include <climits>
#include <cstring>

#include "binding_test_fixture.h"

namespace {

// Each test starts with a drawn dialog that holds a plain button and a mouse input bound to
// button_, and with no button bound, -1.
class MouseInputTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    dialog_ = TXT_NewWindow("Buttons");
    first_ = TXT_NewButton("First");
    input_ = TXT_NewMouseInput(&button_);
    TXT_AddWidgets(dialog_, first_, input_);
    TXT_SignalConnect(input_, TXT_SIGNAL_SET, CountCall, &set_count_);
    RunPass();
  }

  std::pair<int, int> InputCell() const { return {input_->widget.x, input_->widget.y}; }
  // The dialog is the active window whenever no prompt is above it.
  bool PromptOpen() const { return TXT_GetActiveWindow() != dialog_; }

  int button_ = -1;
  int set_count_ = 0;
  txt_window_t* dialog_ = nullptr;
  txt_button_t* first_ = nullptr;
  txt_mouse_input_t* input_ = nullptr;
};

TEST_F(MouseInputTest, ShowsTheButtonOnEightCells) {
  struct Case {
    int button;
    const char* shown;
  };
  // Buttons 0 to 2 have names; higher ones show their number plus one, so 3 appears as "BUTTON
  // #4". That text already takes nine cells and is written in full, while the widget still asks
  // for 8. INT_MAX must show as 2147483648, without the addition overflowing an int.
  static constexpr Case kCases[] = {
      {-1, "(none)  "},    {-100, "(none)  "},   {0, "LEFT    "},
      {1, "RIGHT   "},     {2, "MID     "},      {3, "BUTTON #4"},
      {4, "BUTTON #5"},    {INT_MAX, "BUTTON #2147483648"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    button_ = c.button;
    RunPass();
    const auto [x, y] = InputCell();
    EXPECT_EQ(Text(x, y, static_cast<int>(std::strlen(c.shown))), c.shown);
    EXPECT_EQ(Attr(x, y), 0x1F);
  }
  TXT_CalcWidgetSize(input_);
  EXPECT_EQ(input_->widget.w, 8u);
}

TEST_F(MouseInputTest, ThePromptStoresWhicheverButtonIsPressedWherever) {
  struct Case {
    const char* name;
    int button;
    bool on_abort;
    int stored;
  };
  // The stored value is the mouse code less TXT_MOUSE_CODE_BASE, so base + 7 is stored as 7 and
  // the left button as 0.
  static constexpr Case kCases[] = {
      {"right click", TXT_MOUSE_CODE_RIGHT, false, 1},
      {"middle click", TXT_MOUSE_CODE_MIDDLE, false, 2},
      {"wheel up", TXT_MOUSE_CODE_WHEEL_UP, false, 3},
      {"wheel down", TXT_MOUSE_CODE_WHEEL_DOWN, false, 4},
      {"a further button", TXT_MOUSE_CODE_BASE + 7, false, 7},
      {"left click on the prompt's abort", TXT_MOUSE_CODE_LEFT, true, 0},
      {"right click on the prompt's abort", TXT_MOUSE_CODE_RIGHT, true, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Resetting to -1 matters because a left click stores 0, which must differ from the value
    // before the press.
    button_ = -1;
    set_count_ = 0;
    Click(InputCell());
    ASSERT_TRUE(PromptOpen());
    // This pass draws the prompt, so that its texts can be found on the screen.
    RunPass();
    EXPECT_TRUE(Shows("Press the new mouse button..."));
    std::pair<int, int> where{2, 22};  // the desktop, outside every window
    if (c.on_abort) {
      const auto abort = Find("ESC=Abort");
      ASSERT_TRUE(abort.has_value());
      where = *abort;
    }
    Click(where, c.button);
    // In the two abort cases the press is bound and reported like any other; the prompt takes it
    // before the abort button can act on it.
    EXPECT_EQ(button_, c.stored);
    EXPECT_EQ(set_count_, 1);
    EXPECT_FALSE(PromptOpen());
  }
}

TEST_F(MouseInputTest, OnlyEscapeCancelsAndKeysDoNotBind) {
  button_ = 2;
  TXT_SelectWidget(dialog_, input_);
  Press(KEY_ENTER);
  ASSERT_TRUE(PromptOpen());
  Press('a');
  // Enter opened this prompt, but pressed again inside it, it neither binds nor closes anything.
  Press(KEY_ENTER);
  EXPECT_TRUE(PromptOpen());
  Press(KEY_ESCAPE);
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(button_, 2);
  EXPECT_EQ(set_count_, 0);
}

TEST_F(MouseInputTest, ShiftHeldAsThePromptOpensBindsWithoutSet) {
  PressShift();
  Click(InputCell());
  // Shift is up again before the right click. Its state when the prompt opened still holds, so
  // button 1 is stored without the signal.
  ReleaseShift();
  ASSERT_TRUE(PromptOpen());
  Click({2, 22}, TXT_MOUSE_CODE_RIGHT);
  EXPECT_EQ(button_, 1);
  EXPECT_EQ(set_count_, 0);
  EXPECT_FALSE(InputGrabbed());  // the mouse prompt grabs nothing
}

}  // namespace
