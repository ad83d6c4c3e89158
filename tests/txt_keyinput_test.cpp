// The key input on the scripted screen: what it shows, its prompt, the keys it takes and
// refuses, the Shift rule for "set", and the key mapping and input grab that every way of
// closing the prompt gives back.

#include "txt_keyinput.h"

#include <climits>
#include <cstring>

#include "binding_test_fixture.h"

namespace {

class KeyInputTest : public BindingTest {
 protected:
  // A dialog holding a button (selected first) and the key input on `key_`.
  void OpenDialog() {
    dialog_ = TXT_NewWindow("Keys");
    first_ = TXT_NewButton("First");
    input_ = TXT_NewKeyInput(&key_);
    TXT_AddWidgets(dialog_, first_, input_);
    TXT_SignalConnect(input_, TXT_SIGNAL_SET, CountCall, &set_count_);
    RunPass();
  }

  std::pair<int, int> InputCell() const { return {input_->widget.x, input_->widget.y}; }

  void OpenPromptWithEnter() {
    TXT_SelectWidget(dialog_, input_);
    Press(KEY_ENTER);
  }

  bool PromptOpen() const { return TXT_GetActiveWindow() != dialog_; }

  int key_ = 0;
  int set_count_ = 0;
  txt_window_t* dialog_ = nullptr;
  txt_button_t* first_ = nullptr;
  txt_key_input_t* input_ = nullptr;
};

TEST_F(KeyInputTest, ShowsTheKeyNameOnEightCells) {
  struct Case {
    int key;
    const char* shown;
  };
  static constexpr Case kCases[] = {
      {0, "(none)  "}, {'a', "A       "},       {KEY_F10, "F10     "},
      {KEY_ENTER, "ENTER   "}, {KEY_RSHIFT, "SHIFT   "}, {' ', "SPACE   "},
      {-7, "?\?-7    "}, {INT_MIN, "?\?-2147483648"},
  };
  OpenDialog();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    key_ = c.key;
    RunPass();
    const auto [x, y] = InputCell();
    EXPECT_EQ(Text(x, y, static_cast<int>(std::strlen(c.shown))), c.shown);
    EXPECT_EQ(Attr(x, y), 0x1F);  // bright white on blue
    EXPECT_EQ(Attr(x + 7, y), 0x1F);
  }
  TXT_CalcWidgetSize(input_);
  EXPECT_EQ(input_->widget.w, 8u);
  EXPECT_EQ(input_->widget.h, 1u);

  key_ = 'q';
  TXT_SelectWidget(dialog_, input_);
  RunPass();
  const auto [x, y] = InputCell();
  EXPECT_EQ(Text(x, y, 8), "Q       ");
  EXPECT_EQ(Attr(x + 7, y), 0x7F);  // selected: grey
  // The field is eight cells even where the column is wider.
  ASSERT_GT(input_->widget.w, 8u);
  EXPECT_EQ((Attr(x + 8, y) >> 4) & 7, TXT_COLOR_BLUE);
}

// The terminal's cursor goes where the text screen's focus is: on the binding's text, and on
// the prompt's message while it is open.
TEST_F(KeyInputTest, TheFocusIsOnTheSelectedBindingAndOnThePrompt) {
  key_ = 'w';
  OpenDialog();
  int x = -1, y = -1, editing = -1;
  ASSERT_TRUE(TXT_GetScreenFocus(&x, &y, &editing));
  EXPECT_EQ(Text(x, y, 5), "First");
  TXT_SelectWidget(dialog_, input_);
  RunPass();
  ASSERT_TRUE(TXT_GetScreenFocus(&x, &y, &editing));
  EXPECT_EQ(std::make_pair(x, y), InputCell());
  EXPECT_EQ(Text(x, y, 2), "W ");
  EXPECT_EQ(editing, 0);
  Press(SDLK_RETURN);
  ASSERT_TRUE(PromptOpen());
  ASSERT_TRUE(TXT_GetScreenFocus(&x, &y, &editing));
  EXPECT_EQ(Text(x, y, 20), "Press the new key...");
}

TEST_F(KeyInputTest, EnterAndALeftClickOpenThePromptOtherInputsDoNot) {
  OpenDialog();
  TXT_SelectWidget(dialog_, input_);
  Press(' ');
  Click(InputCell(), TXT_MOUSE_CODE_RIGHT);
  EXPECT_FALSE(PromptOpen());

  Click(InputCell());
  ASSERT_TRUE(PromptOpen());
  RunPass();
  EXPECT_TRUE(Shows("Press the new key..."));
  EXPECT_TRUE(Shows("ESC=Abort"));
  EXPECT_FALSE(Shows("ENTER=Select"));
  EXPECT_FALSE(Shows("ESC=Close"));
  TXT_CloseWindow(TXT_GetActiveWindow());

  OpenPromptWithEnter();
  EXPECT_TRUE(PromptOpen());
}

TEST_F(KeyInputTest, StoresTheKeyAsDeliveredAndEscapeNever) {
  struct Case {
    const char* name;
    int typed;  // the code with key mapping on
    int key;    // and off
    int stored;
  };
  static constexpr Case kCases[] = {
      {"enter binds", KEY_ENTER, KEY_ENTER, KEY_ENTER},
      {"tab binds", KEY_TAB, KEY_TAB, KEY_TAB},
      {"space binds", ' ', ' ', ' '},
      {"a shifted letter binds unshifted", 'A', 'a', 'a'},
      {"a digit key binds its symbol", '!', '1', '1'},
      {"shift itself binds", KEY_RSHIFT, KEY_RSHIFT, KEY_RSHIFT},
      {"an arrow binds", KEY_UPARROW, KEY_UPARROW, KEY_UPARROW},
  };
  OpenDialog();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    key_ = 'z';
    set_count_ = 0;
    OpenPromptWithEnter();
    ASSERT_TRUE(PromptOpen());
    Press(c.typed, c.key);
    EXPECT_EQ(key_, c.stored);
    EXPECT_EQ(set_count_, 1);
    EXPECT_FALSE(PromptOpen());
    if (c.key == KEY_RSHIFT) {
      ReleaseShift();
    }
  }

  key_ = 'z';
  set_count_ = 0;
  OpenPromptWithEnter();
  Press(KEY_ESCAPE);
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(key_, 'z');
  EXPECT_EQ(set_count_, 0);
}

TEST_F(KeyInputTest, ShiftHeldAsThePromptOpensBindsWithoutSet) {
  OpenDialog();
  TXT_SelectWidget(dialog_, input_);

  PressShift();
  Press(KEY_ENTER);
  ReleaseShift();  // what counts is the moment the prompt opened
  ASSERT_TRUE(PromptOpen());
  Press('b');
  EXPECT_EQ(key_, 'b');
  EXPECT_EQ(set_count_, 0);

  // Shift with a left click, then a prompt opened without Shift checks again.
  PressShift();
  Click(InputCell());
  ReleaseShift();
  Press('c');
  EXPECT_EQ(key_, 'c');
  EXPECT_EQ(set_count_, 0);

  OpenPromptWithEnter();
  Press('d');
  EXPECT_EQ(key_, 'd');
  EXPECT_EQ(set_count_, 1);
}

TEST_F(KeyInputTest, KeyMappingAndGrabAreRestoredHoweverThePromptCloses) {
  enum class Close { kTakeKey, kEscape, kClickAbort };
  struct Case {
    const char* name;
    Close how;
  };
  static constexpr Case kCases[] = {
      {"a key is taken", Close::kTakeKey},
      {"escape", Close::kEscape},
      {"a click on abort", Close::kClickAbort},
  };
  OpenDialog();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    key_ = 'z';
    ASSERT_EQ(CodeOfShiftedA(), 'A');
    OpenPromptWithEnter();
    ASSERT_TRUE(PromptOpen());
    EXPECT_EQ(CodeOfShiftedA(), 'a');  // unmapped while the prompt is open
    EXPECT_TRUE(InputGrabbed());
    switch (c.how) {
      case Close::kTakeKey:
        Press('x');
        EXPECT_EQ(key_, 'x');
        break;
      case Close::kEscape:
        Press(KEY_ESCAPE);
        EXPECT_EQ(key_, 'z');
        break;
      case Close::kClickAbort: {
        const auto abort = Find("ESC=Abort");
        ASSERT_TRUE(abort.has_value());
        Click(*abort);
        EXPECT_EQ(key_, 'z');  // a click never reaches the key listener
        break;
      }
    }
    EXPECT_FALSE(PromptOpen());
    EXPECT_FALSE(InputGrabbed());
    EXPECT_EQ(CodeOfShiftedA(), 'A');
  }
}

}  // namespace
