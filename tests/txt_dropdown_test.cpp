// Dropdown lists on the scripted screen: what the list shows, where its selector opens, the
// three ways of closing it, and that every opening is released again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input_widget_fixture.h"

namespace txt_test {
namespace {

constexpr const char* kSkills[] = {"Easy", "Normal", "Hard", "Nightmare!", "Ultra"};
constexpr int kNumSkills = 5;

struct ChangedLog {
  int count = 0;
  txt_widget_t* emitter = nullptr;
  int value_seen = -100;
  const int* variable = nullptr;
};

void LogChanged(txt_widget_t* widget, void* data) {
  auto* log = static_cast<ChangedLog*>(data);
  ++log->count;
  log->emitter = widget;
  log->value_seen = *log->variable;
}

class DropdownList : public InputWidgetTest {
 protected:
  // A dialog with a button, the list and another button, so the list sits mid-screen.
  void OpenDialog(int value) {
    var_ = value;
    log_.variable = &var_;
    list_ = TXT_NewDropdownList(&var_, kSkills, kNumSkills);
    TXT_SignalConnect(list_, "changed", LogChanged, &log_);
    // Centred, so that the table leaves it at its natural width.
    TXT_SetWidgetAlign(list_, TXT_HORIZ_CENTER);
    dialog_ = OpenWindow(TXT_NewButton("Above"), list_, TXT_NewButton("Below"));
    list_x_ = list_->widget.x;
    list_y_ = list_->widget.y;
  }

  // Opens the selector with Enter on the list (the second row of the dialog).
  txt_window_t* OpenSelector() {
    Keys("\x04\r");
    txt_window_t* selector = TXT_GetActiveWindow();
    EXPECT_NE(selector, dialog_) << "the selector did not open";
    return selector;
  }

  int var_ = 0;
  ChangedLog log_;
  txt_dropdown_list_t* list_ = nullptr;
  txt_window_t* dialog_ = nullptr;
  int list_x_ = 0;
  int list_y_ = 0;
};

TEST_F(DropdownList, ShowsTheChoiceOrQuestionMarks) {
  struct Case {
    const char* name;
    int value;
    const char* shown;
  };
  static constexpr Case kCases[] = {
      {"first", 0, "Easy      "},
      {"longest", 3, "Nightmare!"},
      {"one past the last", kNumSkills, "???       "},
      {"negative", -1, "???       "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OpenDialog(c.value);
    EXPECT_EQ(list_->widget.w, 10u) << "as wide as the longest choice";
    EXPECT_EQ(Text(list_x_, list_y_, 10), c.shown);
    EXPECT_EQ(var_, c.value) << "the list never corrects its variable";
    TXT_CloseWindow(dialog_);
  }

  int any = 0;
  txt_dropdown_list_t* empty = TXT_NewDropdownList(&any, nullptr, 0);
  TXT_SetWidgetAlign(empty, TXT_HORIZ_CENTER);
  txt_window_t* window = OpenWindow(empty, TXT_NewStrut(10, 1));
  EXPECT_EQ(empty->widget.w, 0u);
  EXPECT_EQ(Text(empty->widget.x, empty->widget.y, 3), "???");
  Keys("\r");
  txt_window_t* selector = TXT_GetActiveWindow();
  EXPECT_NE(selector, window) << "an empty list still opens its (empty) selector";
  Keys("\x1b");
  EXPECT_EQ(TXT_GetActiveWindow(), window);
}

// The selector is laid over the list so that the current choice covers the list's own cells;
// it is never moved back onto the screen.
TEST_F(DropdownList, SelectorCoversTheListWithTheCurrentChoice) {
  struct Case {
    const char* name;
    int value;
    int first_row_offset;  // the first button's row, from the list's row
    int selected;          // the button drawn selected, -1 for the table's own choice
  };
  static constexpr Case kCases[] = {
      {"first choice", 0, 0, 0},
      {"third choice", 2, -2, 2},
      {"last choice", 4, -4, 4},
      {"invalid value: the choices centred on the list", 7, -2, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OpenDialog(c.value);
    txt_window_t* selector = OpenSelector();
    EXPECT_EQ(selector->window_y, list_y_ + c.first_row_offset - 1);
    EXPECT_EQ(selector->window_x, list_x_ - 2);
    for (int k = 0; k < kNumSkills; ++k) {
      SCOPED_TRACE(kSkills[k]);
      const int row = list_y_ + c.first_row_offset + k;
      const int len = static_cast<int>(std::strlen(kSkills[k]));
      EXPECT_EQ(Text(list_x_, row, len), kSkills[k]);
      if (c.selected >= 0) {
        EXPECT_EQ(Attr(list_x_, row) >> 4, k == c.selected ? TXT_COLOR_GREY : TXT_COLOR_BLUE);
      }
    }
    Keys("\x1b");
    TXT_CloseWindow(dialog_);
  }
}

TEST_F(DropdownList, SelectorMayReachPastTheTopOfTheScreen) {
  OpenDialog(4);
  TXT_SetWindowPosition(dialog_, TXT_HORIZ_CENTER, TXT_VERT_TOP, 40, 0);
  RunPasses();
  list_y_ = list_->widget.y;
  txt_window_t* selector = OpenSelector();
  EXPECT_EQ(selector->window_y, list_y_ - 5);
  EXPECT_LT(selector->window_y, 0);
  EXPECT_EQ(Text(list_->widget.x, list_y_, 5), "Ultra");
  Keys("\x02\r");
  EXPECT_EQ(var_, 3);
}

TEST_F(DropdownList, ChoosingStoresTheIndexEmitsAndCloses) {
  struct Case {
    const char* name;
    int start;
    const char* keys;  // in the selector
    int click_item;    // -1: no click
    int want;
  };
  static constexpr Case kCases[] = {
      {"enter on the next choice", 1, "\x04\r", -1, 2},
      {"enter on the current choice still writes and emits", 1, "\r", -1, 1},
      {"left click on a choice", 1, "", 3, 3},
      {"from an invalid value", -4, "\r", -1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    log_ = {};
    OpenDialog(c.start);
    OpenSelector();
    Keys(c.keys);
    if (c.click_item >= 0) {
      Click(list_x_ + 1, list_y_ - c.start + c.click_item, TXT_MOUSE_CODE_LEFT);
      ParkMouse();
    }
    EXPECT_EQ(var_, c.want);
    EXPECT_EQ(log_.count, 1);
    EXPECT_EQ(log_.emitter, &list_->widget);
    EXPECT_EQ(log_.value_seen, c.want) << "the variable is written before \"changed\"";
    EXPECT_EQ(TXT_GetActiveWindow(), dialog_) << "the selector closes";
    EXPECT_EQ(Text(list_x_, list_y_, 4), std::string(kSkills[c.want]).substr(0, 4));
    TXT_CloseWindow(dialog_);
  }
}

TEST_F(DropdownList, EscapeClosesWithoutAChange) {
  OpenDialog(2);
  OpenSelector();
  Keys("\x04\x04\x1b");
  EXPECT_EQ(var_, 2);
  EXPECT_EQ(log_.count, 0);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog_) << "Escape closes the selector only";
  EXPECT_EQ(Text(list_x_, list_y_, 4), "Hard");
}

// The press test counts the column just right of the body and the row just below it as
// inside; the blank column inside the left border and the border itself are outside.
TEST_F(DropdownList, APressOutsideTheSelectorClosesIt) {
  struct Case {
    const char* name;
    int dx, dy;  // from the body's top-left cell; dx >= 100 counts from one past its right
    int button;
    bool closes;
  };
  static constexpr Case kCases[] = {
      {"left frame column", -2, 2, kLeft, true},
      {"blank column inside the left frame", -1, 2, kLeft, true},
      {"blank column right of the body", 100, 2, kLeft, false},
      {"frame's top row", 3, 0, kLeft, false},
      {"frame's bottom row", 3, 100, kLeft, false},
      {"far away, right button", -30, 8, kRight, true},
      {"wheel outside", -2, 2, kWheelDown, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    log_ = {};
    OpenDialog(1);
    txt_window_t* selector = OpenSelector();
    const txt_widget_t& body = selector->table.widget;
    const int x = c.dx >= 100 ? body.x + static_cast<int>(body.w) + c.dx - 100 : body.x + c.dx;
    const int y = c.dy >= 100 ? body.y + static_cast<int>(body.h) + c.dy - 100 : body.y + c.dy;
    Click(x, y, c.button);
    ParkMouse();
    EXPECT_EQ(TXT_GetActiveWindow() == dialog_, c.closes);
    EXPECT_EQ(var_, 1);
    EXPECT_EQ(log_.count, 0);
    if (!c.closes) {
      Keys("\x1b");
    }
    EXPECT_EQ(TXT_GetActiveWindow(), dialog_) << "the press must not reach the dialog";
    TXT_CloseWindow(dialog_);
  }
}

// Each opening makes one record per choice and every closing releases them; run under
// LeakSanitizer this shows any that stay behind.
TEST_F(DropdownList, OpeningAndCancellingAThousandTimes) {
  OpenDialog(3);
  Keys("\x04");
  for (int i = 0; i < 1000; ++i) {
    QueueKey(KEY_ENTER);
    if (i % 2 == 0) {
      QueueKey(KEY_ESCAPE);
      RunPasses();
    } else {
      RunPasses();
      Click(0, 24, TXT_MOUSE_CODE_LEFT);
    }
    ASSERT_EQ(TXT_GetActiveWindow(), dialog_) << "round " << i;
  }
  ParkMouse();
  EXPECT_EQ(var_, 3);
  EXPECT_EQ(log_.count, 0);
}

}  // namespace
}  // namespace txt_test
