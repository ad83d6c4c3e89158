// Input boxes on the scripted screen: editing, commit and discard of both variants, the
// string variable's unset and empty states, the keys consumed while editing, the mouse, and
// what is drawn idle and while editing.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "input_widget_fixture.h"

namespace txt_test {
namespace {

class InputBox : public InputWidgetTest {
 protected:
  // What the box shows, from its first cell over its width.
  static std::string Shown(const txt_inputbox_t* box) {
    return Text(box->widget.x, box->widget.y, static_cast<int>(box->widget.w));
  }
};

struct ChangedLog {
  int count = 0;
  int editing_seen = -1;  // the box's editing flag while the handler ran
  std::optional<std::string> value_seen;
  std::optional<std::string>* variable = nullptr;
};

void LogChanged(txt_widget_t* widget, void* data) {
  auto* log = static_cast<ChangedLog*>(data);
  ++log->count;
  log->editing_seen = TXT_AsRecord<txt_inputbox_t>(widget)->editing;
  log->value_seen = *log->variable;
}

TEST_F(InputBox, StringBoxEditsCommitsAndDiscards) {
  struct Case {
    const char* name;
    std::optional<std::string> start;
    int size;
    const char* keys;
    const char* shown_while_editing;  // after the keys but the last
    std::optional<std::string> want;
    int changed;
  };
  const Case kCases[] = {
      {"cut to size, full buffer ignores typing", "abc", 2, "\rx\bx\r", "ax_", "ax", 1},
      {"unset commits as an empty string", std::nullopt, 4, "\r\r", "_    ", "", 1},
      {"unchanged commit still stores and emits", "abc", 6, "\r\r", "abc_   ", "abc", 1},
      {"escape discards", "keep", 8, "\rnew\x1b", "keepnew_ ", "keep", 0},
      {"escape leaves unset unset", std::nullopt, 4, "\rab\x1b", "ab_  ", std::nullopt, 0},
      {"backspace on empty does nothing", "", 3, "\r\b\bq\r", "q_  ", "q", 1},
      {"arrows and tab are consumed and do nothing", "a", 6,
       "\r\x01\x02\x03\x04\tb\r", "ab_    ", "ab", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> var = c.start;
    ChangedLog log;
    log.variable = &var;
    txt_inputbox_t* box = TXT_NewInputBox(&var, c.size);
    TXT_SignalConnect(box, "changed", LogChanged, &log);
    txt_button_t* below = TXT_NewButton("Below");
    txt_window_t* window = OpenWindow(box, below);

    const std::string keys = c.keys;
    Keys(keys.substr(0, keys.size() - 1));
    EXPECT_EQ(Text(box->widget.x, box->widget.y, c.size + 1), c.shown_while_editing);
    Keys(keys.substr(keys.size() - 1));

    EXPECT_EQ(var, c.want);
    EXPECT_EQ(log.count, c.changed);
    if (c.changed != 0) {
      EXPECT_EQ(log.editing_seen, 1) << "\"changed\" comes while still editing";
      EXPECT_EQ(log.value_seen, c.want) << "the variable is written before \"changed\"";
    }
    EXPECT_EQ(box->editing, 0);
    EXPECT_TRUE(TXT_GetActiveWindow() == window) << "Escape must not reach the window";
    // Idle again: the box shows the variable, cut to its size, and the selection never left.
    const std::string value = var.value_or("");
    EXPECT_EQ(Text(box->widget.x, box->widget.y, c.size),
              (value.substr(0, c.size) + std::string(c.size, ' ')).substr(0, c.size));
    EXPECT_EQ(Attr(box->widget.x, box->widget.y) >> 4, TXT_COLOR_GREY);
    TXT_CloseWindow(window);
  }
}

TEST_F(InputBox, CharactersAboveAsciiAreIgnored) {
  std::optional<std::string> var = "";
  txt_inputbox_t* box = TXT_NewInputBox(&var, 8);
  OpenWindow(box);
  Keys("\ra");
  QueueKey(0xE9);    // é
  QueueKey(0x263A);  // a character outside code page 437's ASCII half
  QueueKey(127);
  RunPasses();
  Keys("b\r");
  EXPECT_EQ(var, "ab");
}

TEST_F(InputBox, IntegerBoxStartsEmptyAndTakesDigitsOnly) {
  struct Case {
    const char* name;
    int start;
    int size;
    const char* keys;
    const char* shown_while_editing;
    int want;
  };
  const Case kCases[] = {
      {"digits only", 2342, 5, "\r1a2-3\r", "123_  ", 123},
      {"empty commits 0", 2342, 5, "\r\r", "_     ", 0},
      {"size limits typing", 0, 2, "\r123\r", "12_", 12},
      {"escape discards", 77, 5, "\r9\x1b", "9_    ", 77},
      {"backspace", 0, 5, "\r45\b6\r", "46_   ", 46},
      {"no sign can be typed", -5, 5, "\r-5\r", "5_    ", 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int var = c.start;
    int changed = 0;
    txt_inputbox_t* box = TXT_NewIntInputBox(&var, c.size);
    TXT_SignalConnect(box, "changed", CountCall, &changed);
    txt_window_t* window = OpenWindow(box, TXT_NewButton("Below"));
    EXPECT_EQ(Shown(box).substr(0, std::to_string(c.start).size()), std::to_string(c.start));

    const std::string keys = c.keys;
    Keys(keys.substr(0, keys.size() - 1));
    EXPECT_EQ(Text(box->widget.x, box->widget.y, c.size + 1), c.shown_while_editing);
    Keys(keys.substr(keys.size() - 1));
    EXPECT_EQ(var, c.want);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Shown(box).substr(0, std::to_string(c.want).size()), std::to_string(c.want));
    TXT_CloseWindow(window);
  }
}

TEST_F(InputBox, IntegerBoxHoldsFourteenDigitsAndStoresWhatFits) {
  int var = 0;
  txt_inputbox_t* box = TXT_NewIntInputBox(&var, 14);
  OpenWindow(box);
  Keys("\r9999999999999999\r");
  EXPECT_EQ(var, INT_MAX);
  Keys("\r00000000000042\r");
  EXPECT_EQ(var, 42);
}

// Values from a configuration file can be anything; the box shows them within its rules.
TEST_F(InputBox, ValuesFromAFileAreShownWithinTheRules) {
  std::optional<std::string> long_text = std::string(10000, 'q');
  int lowest = INT_MIN;
  txt_inputbox_t* text_box = TXT_NewInputBox(&long_text, 5);
  txt_inputbox_t* int_box = TXT_NewIntInputBox(&lowest, 5);
  OpenWindow(text_box, int_box, TXT_NewStrut(20, 1));
  EXPECT_EQ(Text(text_box->widget.x, text_box->widget.y, 6), "qqqqq ");
  // An integer longer than the box is drawn whole, past the box's own cells.
  EXPECT_EQ(Text(int_box->widget.x, int_box->widget.y, 11), "-2147483648");

  Keys("\r\r");
  EXPECT_EQ(long_text, "qqqqq");
}

TEST_F(InputBox, DrawsIdleHoveredAndEditingStates) {
  std::optional<std::string> a = "ab";
  std::optional<std::string> b = "cd";
  txt_inputbox_t* first = TXT_NewInputBox(&a, 5);
  txt_inputbox_t* second = TXT_NewInputBox(&b, 5);
  OpenWindow(first, second);
  const int fx = first->widget.x;
  const int fy = first->widget.y;
  const int sx = second->widget.x;
  const int sy = second->widget.y;
  const int white_on_grey = Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_GREY);
  const int white_on_blue = Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_BLUE);
  const int white_on_black = Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_BLACK);
  const int blinking_cursor = Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_BLACK, true);

  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Attr(fx + i, fy), white_on_grey) << "selected idle, column " << i;
    EXPECT_EQ(Attr(sx + i, sy), white_on_blue) << "plain idle, column " << i;
  }
  WarpToCell(sx, sy);
  RunPasses();
  EXPECT_EQ(Attr(sx, sy), Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_CYAN));
  ParkMouse();

  Keys("\rx");
  EXPECT_EQ(Text(fx, fy, 6), "abx_  ");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Attr(fx + i, fy), white_on_black) << "text, column " << i;
  }
  for (int i = 3; i < 6; ++i) {
    EXPECT_EQ(Attr(fx + i, fy), blinking_cursor) << "cursor and after, column " << i;
  }
  EXPECT_TRUE(TXT_ScreenHasBlinkingChars());

  // A click selects the other box while the first goes on editing: the first then shows its
  // unfinished text on the ordinary background, without a cursor.
  Click(sx + 4, sy, TXT_MOUSE_CODE_RIGHT);
  ParkMouse();
  EXPECT_EQ(Text(fx, fy, 6), "abx   ");
  EXPECT_EQ(Attr(fx, fy), white_on_blue);
  EXPECT_EQ(Attr(fx + 3, fy), white_on_blue);
  EXPECT_EQ(Attr(sx, sy), white_on_grey);
  EXPECT_FALSE(TXT_ScreenHasBlinkingChars());

  // Selected again, it goes on editing where it was.
  Keys("\x02");
  Keys("y\r");
  EXPECT_EQ(a, "abxy");
}

TEST_F(InputBox, MouseStartsEditingWithTheLeftButtonOnly) {
  struct Case {
    const char* name;
    int start_int;  // the integer box's variable
    int button;
    bool editing;
  };
  static constexpr Case kCases[] = {
      {"left", 31, kLeft, true},
      {"right", 31, kRight, false},
      {"middle", 31, kMiddle, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> text = "hi";
    int number = c.start_int;
    txt_inputbox_t* text_box = TXT_NewInputBox(&text, 4);
    txt_inputbox_t* int_box = TXT_NewIntInputBox(&number, 4);
    txt_window_t* window = OpenWindow(text_box, int_box);

    Click(text_box->widget.x + 1, text_box->widget.y, c.button);
    EXPECT_EQ(text_box->editing != 0, c.editing);
    Click(int_box->widget.x + 1, int_box->widget.y, c.button);
    ParkMouse();
    EXPECT_EQ(int_box->editing != 0, c.editing);
    if (c.editing) {
      // Each box starts as its variant does: the text from the value, the number empty.
      EXPECT_EQ(Text(int_box->widget.x, int_box->widget.y, 5), "_    ");
      Keys("5");
      // A second click on an editing box changes nothing.
      Click(int_box->widget.x + 1, int_box->widget.y, TXT_MOUSE_CODE_LEFT);
      ParkMouse();
      EXPECT_EQ(Text(int_box->widget.x, int_box->widget.y, 5), "5_   ");
      Keys("\r");
      EXPECT_EQ(number, 5);
      Click(text_box->widget.x, text_box->widget.y, TXT_MOUSE_CODE_LEFT);
      ParkMouse();
      Keys("!\r");
      EXPECT_EQ(text, "hi!");
    } else {
      EXPECT_EQ(Text(int_box->widget.x, int_box->widget.y, 2), "31");
    }
    TXT_CloseWindow(window);
  }
}

}  // namespace
}  // namespace txt_test
