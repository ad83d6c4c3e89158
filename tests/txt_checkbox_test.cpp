// Check boxes on the scripted screen: the toggle and its signal, the inverted look, the mouse,
// and what is drawn in each state.
#include <gtest/gtest.h>

#include "input_widget_fixture.h"

namespace txt_test {
namespace {

// Character code expected between the brackets of a checked box.
constexpr int kBullet = 7;

class CheckBox : public InputWidgetTest {};

// Two presses per row: the first takes the start value to want, the second to the other of 0 and
// 1. A start of 5 goes to 0 and then to 1, so the original non-zero value does not come back.
// Inversion changes the mark, not the stored value: a clear inverted box shows the bullet, and
// Enter still writes 1.
TEST_F(CheckBox, SpaceAndEnterToggleBetweenZeroAndOneAndEmitChanged) {
  struct Case {
    const char* name;
    bool inverted;
    int start;
    int key;
    int mark_before;
    int want;
    int mark_after;
  };
  static constexpr Case kCases[] = {
      {"any non-zero value counts as set", false, 5, ' ', kBullet, 0, ' '},
      {"a clear box is set", false, 0, KEY_ENTER, ' ', 1, kBullet},
      {"inverted shows a clear variable checked", true, 0, KEY_ENTER, kBullet, 1, ' '},
      {"inverted toggles the same variable", true, 3, ' ', ' ', 0, kBullet},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The box and its signal are given pointers to these two locals, so the window is closed
    // before the round ends.
    int var = c.start;
    int changed = 0;
    txt_checkbox_t* box = c.inverted ? TXT_NewInvertedCheckBox("Sound", &var)
                                     : TXT_NewCheckBox("Sound", &var);
    TXT_SignalConnect(box, "changed", CountCall, &changed);
    txt_window_t* window = OpenWindow(box);
    const int x = box->widget.x;
    const int y = box->widget.y;
    // Puts the expected mark at index 1, between the brackets.
    EXPECT_EQ(Text(x, y, 9), std::string("( ) Sound").replace(1, 1, 1, char(c.mark_before)));

    Key(c.key);
    EXPECT_EQ(var, c.want);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Char(x + 1, y), c.mark_after);
    EXPECT_TRUE(TXT_GetActiveWindow() == window) << "the window must stay open";

    Key(c.key);
    EXPECT_EQ(var, c.want == 0 ? 1 : 0);
    EXPECT_EQ(changed, 2);
    TXT_CloseWindow(window);
  }
}

TEST_F(CheckBox, ArrowsAndOtherKeysAreLeftToTheTable) {
  int var = 0;
  int changed = 0;
  txt_checkbox_t* first = TXT_NewCheckBox("First", &var);
  TXT_SignalConnect(first, "changed", CountCall, &changed);
  txt_button_t* below = TXT_NewButton("Below");
  OpenWindow(first, below);
  // The label starts at offset 4; the cells before it stay blue in either state, so the selection
  // has to be read here. The shift leaves the background colour.
  EXPECT_EQ(Attr(first->widget.x + 4, first->widget.y) >> 4, TXT_COLOR_GREY);

  Type("x");
  // The box does not take the key, so the table moves the selection to the button below.
  Key(KEY_DOWNARROW);
  EXPECT_EQ(var, 0);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(Attr(first->widget.x + 4, first->widget.y) >> 4, TXT_COLOR_BLUE);
  EXPECT_EQ(Attr(below->widget.x, below->widget.y) >> 4, TXT_COLOR_GREY);
}

TEST_F(CheckBox, OnlyALeftClickAnywhereOnItToggles) {
  struct Case {
    const char* name;
    int button;
    int column;  // from the widget's first cell
    // Both the expected value and the expected number of signals, since the variable starts at 0
    // and there is one click.
    int want;
  };
  static constexpr Case kCases[] = {
      {"left on the label", kLeft, 6, 1},
      {"left on the mark", kLeft, 1, 1},
      {"right", kRight, 6, 0},
      {"middle", kMiddle, 6, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int var = 0;
    int changed = 0;
    txt_checkbox_t* box = TXT_NewCheckBox("Full screen", &var);
    TXT_SignalConnect(box, "changed", CountCall, &changed);
    txt_window_t* window = OpenWindow(box);
    Click(box->widget.x + c.column, box->widget.y, c.button);
    EXPECT_EQ(var, c.want);
    EXPECT_EQ(changed, c.want);
    TXT_CloseWindow(window);
    ParkMouse();
  }
}

// The brackets, the mark and the space after them stay on blue; only the label and its
// padding show the selection and the hover.
TEST_F(CheckBox, OnlyTheLabelShowsSelectionAndHover) {
  // One box is set and one clear, so the mark cell's colours are checked with a bullet and with a
  // blank in it.
  int a = 1;
  int b = 0;
  txt_checkbox_t* selected = TXT_NewCheckBox("Selected", &a);
  txt_checkbox_t* plain = TXT_NewCheckBox("Plain", &b);
  OpenWindow(selected, plain);

  const int bracket = Attribute(TXT_COLOR_BRIGHT_CYAN, TXT_COLOR_BLUE);
  const int mark = Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_BLUE);
  struct Expect {
    const char* name;
    txt_checkbox_t* box;
    int label_bg;
  };
  auto check = [&](const Expect& e) {
    SCOPED_TRACE(e.name);
    const int x = e.box->widget.x;
    const int y = e.box->widget.y;
    EXPECT_EQ(Attr(x, y), bracket);
    EXPECT_EQ(Attr(x + 1, y), mark);
    EXPECT_EQ(Attr(x + 2, y), bracket);
    EXPECT_EQ(Attr(x + 3, y), bracket);
    // The table widened both boxes to the column: the padding reaches w - 5 label cells.
    const int label_end = x + static_cast<int>(e.box->widget.w) - 1;
    // With w = 16 the loop would cover offsets 4 to 14, which is 11 cells; the widget's last
    // column is left out.
    for (int i = x + 4; i < label_end; ++i) {
      EXPECT_EQ(Attr(i, y), Attribute(TXT_COLOR_BRIGHT_WHITE, e.label_bg)) << "column " << i;
    }
  };
  check({"selected", selected, TXT_COLOR_GREY});
  check({"plain", plain, TXT_COLOR_BLUE});
  EXPECT_EQ(Text(plain->widget.x, plain->widget.y, 12), "( ) Plain   ");

  // Offset 6 lies in the label. Hovering recolours this box without taking the selection from the
  // other.
  WarpToCell(plain->widget.x + 6, plain->widget.y);
  RunPasses();
  check({"hovered", plain, TXT_COLOR_CYAN});
  check({"selected under no mouse", selected, TXT_COLOR_GREY});
}

// Four cells before the label, 11 for its text and one after it make 16. The size is worked out
// without a window, so the test destroys the box itself.
TEST_F(CheckBox, NaturalWidthIsTheLabelAndFiveCells) {
  int var = 0;
  txt_checkbox_t* box = TXT_NewCheckBox("Full screen", &var);
  TXT_CalcWidgetSize(box);
  EXPECT_EQ(box->widget.w, 16u);
  EXPECT_EQ(box->widget.h, 1u);
  TXT_DestroyWidget(box);
}

}  // namespace
}  // namespace txt_test
