// Spin controls on the scripted screen: widths, steps and limits, typing a number, the mouse on
// the arrows, and values from a file outside the limits.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "input_widget_fixture.h"

namespace txt_test {
namespace {

// Opens a spin control on a local int or float, sends it keys or clicks, and compares both the
// variable and the cells on the screen. The control works on the variable through a pointer, so
// the table tests close each window before the row's variable goes out of scope. Tables that mix
// both kinds of control hold their numbers as floats, which is exact for the small integers used.
class SpinControl : public InputWidgetTest {
 protected:
  static std::string Shown(const txt_spincontrol_t* control) {
    return Text(control->widget.x, control->widget.y, static_cast<int>(control->widget.w));
  }

  // An integer control on *i or a float control on *f, centred (so that the table leaves it at
  // its natural width) in a window of its own, drawn once.
  static txt_spincontrol_t* OpenControl(bool is_float, float min, float max, int* i, float* f,
                                        txt_window_t** window) {
    // The limits survive this cast because they are small whole numbers; INT_MAX as a float rounds
    // up to 2147483648, out of an int's range, so the test with such limits builds its control
    // directly.
    txt_spincontrol_t* control =
        is_float ? TXT_NewFloatSpinControl(f, min, max)
                 : TXT_NewSpinControl(i, static_cast<int>(min), static_cast<int>(max));
    TXT_SetWidgetAlign(control, TXT_HORIZ_CENTER);
    *window = OpenWindow(control);
    return control;
  }
};

// The arrows stand in the first and last cells, each with a space next to it; the value is
// right-aligned in between.
std::string Drawn(const std::string& field) {
  // The field must come padded to its full size, the control's width less 4.
  return "\x1b " + field + " \x1a";
}

TEST_F(SpinControl, WidthFollowsTheWiderLimit) {
  struct Case {
    const char* name;
    bool is_float;
    float min, max, value;
    unsigned width;
    const char* shown;
  };
  // The width is the longer limit as text, plus one spare cell, plus 4 for the arrows and their
  // spaces: 32 gives 2 + 1 + 4 = 7, and -10 gives 3 + 1 + 4 = 8. Floats count one decimal, so
  // 100.0 gives 5 + 1 + 4 = 10.
  static constexpr Case kCases[] = {
      {"0 to 32", false, 0, 32, 5, 7, "  5"},
      {"1 to 256", false, 1, 256, 256, 8, " 256"},
      {"1 to 8", false, 1, 8, 8, 6, " 8"},
      {"a negative limit counts its sign", false, -10, 5, -10, 8, " -10"},
      {"float 1 to 5", true, 1, 5, 2.5f, 8, " 2.5"},
      {"float 0 to 100", true, 0, 100, 0.5f, 10, "   0.5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int i = static_cast<int>(c.value);
    float f = c.value;
    txt_window_t* window = nullptr;
    txt_spincontrol_t* control = OpenControl(c.is_float, c.min, c.max, &i, &f, &window);
    EXPECT_EQ(control->widget.w, c.width);
    EXPECT_EQ(Shown(control), Drawn(c.shown));
    TXT_CloseWindow(window);
  }
  int v = 0;
  // -2147483648 has 11 characters: 11 + 1 + 4 = 16. The control joins no window, so the test
  // destroys it itself.
  txt_spincontrol_t* widest = TXT_NewSpinControl(&v, INT_MIN, INT_MAX);
  TXT_CalcWidgetSize(widest);
  EXPECT_EQ(widest->widget.w, 16u);
  TXT_DestroyWidget(widest);
}

TEST_F(SpinControl, StepsAreClampedToTheLimits) {
  struct Case {
    const char* name;
    bool is_float;
    float min, max, start;
    const char* keys;  // Left "\x01", Right "\x03"
    float want;
    const char* shown;
  };
  // A step is 1 for integers and 0.1 for floats. From 1.05 a step down would reach 0.95 and is
  // held at 1.
  static constexpr Case kCases[] = {
      {"up", false, 0, 32, 7, "\x03\x03", 9, "  9"},
      {"up at the maximum", false, 0, 32, 32, "\x03", 32, " 32"},
      {"down at 0", false, 0, 15, 0, "\x01", 0, "  0"},
      {"float up at the maximum", true, 1, 5, 5, "\x03", 5, " 5.0"},
      {"float down from the maximum", true, 1, 5, 5, "\x01", 4.9f, " 4.9"},
      {"float down to the minimum", true, 1, 5, 1.05f, "\x01", 1, " 1.0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int i = static_cast<int>(c.start);
    float f = c.start;
    txt_window_t* window = nullptr;
    txt_spincontrol_t* control = OpenControl(c.is_float, c.min, c.max, &i, &f, &window);
    Keys(c.keys);
    if (c.is_float) {
      EXPECT_FLOAT_EQ(f, c.want);
    } else {
      EXPECT_EQ(i, static_cast<int>(c.want));
    }
    EXPECT_EQ(Shown(control), Drawn(c.shown));
    TXT_CloseWindow(window);
  }
}

// A configuration file may hold anything; the control shows it unchanged, and the first step
// lands on a limit without overflowing.
TEST_F(SpinControl, ValuesOutsideTheLimitsWaitForTheFirstStep) {
  struct Case {
    const char* name;
    int start;
    const char* key;
    int want;
  };
  // A step is clamped against both limits, whichever way it goes: 400 stepped down becomes 32, not
  // 399. INT_MAX stepped up has to reach 32 without computing INT_MAX + 1.
  static constexpr Case kCases[] = {
      {"largest integer stepped up", INT_MAX, "\x03", 32},
      {"largest integer stepped down", INT_MAX, "\x01", 32},
      {"smallest integer stepped down", INT_MIN, "\x01", 1},
      {"above the maximum stepped down", 400, "\x01", 32},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int var = c.start;
    txt_spincontrol_t* control = TXT_NewSpinControl(&var, 1, 32);
    TXT_SetWidgetAlign(control, TXT_HORIZ_CENTER);
    txt_window_t* window = OpenWindow(control);
    EXPECT_EQ(var, c.start) << "neither creation nor drawing clamps";
    const std::string text = std::to_string(c.start);
    // For limits 1 to 32 the field has 3 cells, but 2147483647 takes 10, so the length comes from
    // the text and not from the widget's width.
    EXPECT_EQ(Text(control->widget.x, control->widget.y, static_cast<int>(text.size()) + 4),
              "\x1b " + text + " \x1a")
        << "a text wider than the field is drawn whole";
    Keys(c.key);
    EXPECT_EQ(var, c.want);
    TXT_CloseWindow(window);
  }

  // The float nearest to 1e30 prints as 31 digits, a point and one decimal, hence 33 cells. Taking
  // 0.1 away leaves it unchanged, so the 10 can only come from the clamp.
  float huge = 1e30f;
  txt_spincontrol_t* control = TXT_NewFloatSpinControl(&huge, 0, 10);
  OpenWindow(control);
  EXPECT_EQ(Text(control->widget.x + 2, control->widget.y, 33),
            "1000000015047466219876688855040.0");
  Keys("\x01");
  EXPECT_FLOAT_EQ(huge, 10);
}

TEST_F(SpinControl, TypingANumber) {
  struct Case {
    const char* name;
    bool is_float;
    float min, max, start;
    const char* keys;  // after the Enter that starts editing, up to the last key
    const char* shown_while_editing;
    float want;
  };
  // Typing stops one character short of the field: the 3 cells for 0 to 32 take "40" and refuse
  // the last 0, and 40 is then clamped to 32. Likewise 3.25 stops at 3.2 in a field of 4, and that
  // is the value committed.
  static constexpr Case kCases[] = {
      {"typing stops at the width, commit clamps", false, 0, 32, 5, "400\r", " 40", 32},
      {"empty commits 0, clamped to the minimum", false, 1, 8, 5, "\r", "  ", 1},
      {"escape discards", false, 0, 32, 5, "12\x1b", " 12", 5},
      {"an integer control takes the leading integer", false, 0, 999, 5, "1.5\r", " 1.5", 1},
      {"backspace", false, 0, 999, 5, "12\b7\r", "  17", 17},
      {"a float", true, 1, 5, 2, "3.25\r", " 3.2", 3.2f},
      {"a negative float clamped", true, -1, 5, 2, "-4\r", "   -4", -1},
      {"letters are not taken", true, 1, 5, 2, "4x\r", "   4", 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int i = static_cast<int>(c.start);
    float f = c.start;
    txt_window_t* window = nullptr;
    txt_spincontrol_t* control = OpenControl(c.is_float, c.min, c.max, &i, &f, &window);

    Keys("\r");
    const std::string field(control->widget.w - 4, ' ');
    EXPECT_EQ(Shown(control), Drawn(field)) << "editing starts from an empty field";
    const std::string keys = c.keys;
    // The last key, Enter or Escape, is held back so that the unfinished text can be checked on
    // the screen first.
    Keys(keys.substr(0, keys.size() - 1));
    EXPECT_EQ(Shown(control), Drawn(c.shown_while_editing));
    EXPECT_EQ(Attr(control->widget.x + 2, control->widget.y),
              Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_BLACK));
    Keys(keys.substr(keys.size() - 1));

    EXPECT_EQ(control->editing, 0);
    if (c.is_float) {
      EXPECT_FLOAT_EQ(f, c.want);
    } else {
      EXPECT_EQ(i, static_cast<int>(c.want));
    }
    EXPECT_EQ(Attr(control->widget.x + 2, control->widget.y),
              Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_GREY));
    TXT_CloseWindow(window);
  }
}

TEST_F(SpinControl, UpAndDownAreNeverHandled) {
  int var = 5;
  txt_spincontrol_t* control = TXT_NewSpinControl(&var, 0, 32);
  txt_button_t* below = TXT_NewButton("Below");
  OpenWindow(control, below);
  EXPECT_EQ(TXT_WidgetKeyPress(control, KEY_UPARROW), 0);
  EXPECT_EQ(TXT_WidgetKeyPress(control, KEY_DOWNARROW), 0);
  Keys("\r");
  EXPECT_EQ(TXT_WidgetKeyPress(control, KEY_UPARROW), 0);
  EXPECT_EQ(TXT_WidgetKeyPress(control, KEY_DOWNARROW), 0);
  // Editing, Left and Right are not handled either: the value stays and typing goes on later.
  Keys("2");
  EXPECT_EQ(TXT_WidgetKeyPress(control, KEY_RIGHTARROW), 0);
  Keys("\x04");
  // The grey background shows that Down moved the focus to the button while the edit was still
  // open.
  EXPECT_EQ(Attr(below->widget.x, below->widget.y) >> 4, TXT_COLOR_GREY);
  // Up returns to the control and the 3 joins the 2 typed before, so an edit outlives the loss of
  // focus. The literal is split because \x023 would be read as one hexadecimal escape.
  Keys("\x02" "3\r");
  EXPECT_EQ(var, 23);
}

TEST_F(SpinControl, AnyMouseButtonOnAnArrowSteps) {
  struct Case {
    const char* name;
    int column;  // from the widget's first cell; negative counts from its last
    int button;
    int want;
  };
  static constexpr Case kCases[] = {
      {"right button on the left arrow", 0, kRight, 9},
      {"left button on the space by the left arrow", 1, kLeft, 9},
      {"wheel on the right arrow", -1, kWheelDown, 11},
      {"middle button on the space by the right arrow", -2, kMiddle, 11},
      {"left button on the field", 2, kLeft, 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int var = 10;
    txt_spincontrol_t* control = TXT_NewSpinControl(&var, 0, 32);
    TXT_SetWidgetAlign(control, TXT_HORIZ_CENTER);
    txt_window_t* window = OpenWindow(control);
    const int w = static_cast<int>(control->widget.w);
    // With a width of 7, -1 becomes column 6, the arrow, and -2 becomes column 5, the space beside
    // it.
    const int column = c.column >= 0 ? c.column : w + c.column;
    Click(control->widget.x + column, control->widget.y, c.button);
    EXPECT_EQ(var, c.want);
    EXPECT_EQ(control->editing, 0) << "the field does not start editing";

    // While editing, the arrows do nothing.
    Keys("\r");
    Click(control->widget.x + column, control->widget.y, c.button);
    EXPECT_EQ(var, c.want);
    Keys("\x1b");
    TXT_CloseWindow(window);
    ParkMouse();
  }
}

}  // namespace
}  // namespace txt_test
