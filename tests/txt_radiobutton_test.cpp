// Radio buttons on the scripted screen: a group sharing one variable, the "selected" signal,
// the mouse and the label setter.
#include <gtest/gtest.h>

#include <array>

#include "input_widget_fixture.h"

namespace txt_test {
namespace {

constexpr int kBullet = 7;

class RadioButton : public InputWidgetTest {
 protected:
  // Three buttons on one variable with values 0, 1 and 2, counting their "selected" signals.
  void OpenGroup(int start) {
    var_ = start;
    static constexpr const char* kLabels[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) {
      buttons_[i] = TXT_NewRadioButton(kLabels[i], &var_, i);
      TXT_SignalConnect(buttons_[i], "selected", CountCall, &selected_[i]);
    }
    window_ = OpenWindow(buttons_[0], buttons_[1], buttons_[2]);
  }

  // The marks as drawn, one character per button.
  std::string Marks() const {
    std::string marks;
    for (txt_radiobutton_t* b : buttons_) {
      marks.push_back(Char(b->widget.x + 1, b->widget.y) == kBullet ? '*' : '.');
    }
    return marks;
  }

  int var_ = 0;
  std::array<txt_radiobutton_t*, 3> buttons_{};
  std::array<int, 3> selected_{};
  txt_window_t* window_ = nullptr;
};

TEST_F(RadioButton, GroupMarksTheButtonHoldingTheValue) {
  OpenGroup(1);
  EXPECT_EQ(Marks(), ".*.");
  EXPECT_EQ(Text(buttons_[1]->widget.x, buttons_[1]->widget.y, 10), "(\x07) Medium");

  Key(KEY_DOWNARROW);
  Key(KEY_DOWNARROW);
  Key(' ');
  EXPECT_EQ(var_, 2);
  EXPECT_EQ(selected_, (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(Marks(), "..*");

  // Choosing the chosen button again is consumed and emits nothing.
  EXPECT_EQ(TXT_WidgetKeyPress(buttons_[2], KEY_SPACE), 1);
  EXPECT_EQ(TXT_WidgetKeyPress(buttons_[2], KEY_ENTER), 1);
  EXPECT_EQ(var_, 2);
  EXPECT_EQ(selected_, (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(TXT_WidgetKeyPress(buttons_[2], 'x'), 0);
}

TEST_F(RadioButton, AValueNoButtonHasMarksNone) {
  OpenGroup(7);
  EXPECT_EQ(Marks(), "...");
  Key(KEY_ENTER);
  EXPECT_EQ(var_, 0);
  EXPECT_EQ(selected_, (std::array<int, 3>{1, 0, 0}));
  EXPECT_EQ(Marks(), "*..");
}

TEST_F(RadioButton, OnlyALeftClickChooses) {
  struct Case {
    const char* name;
    int button;
    int want;
    std::array<int, 3> signals;
  };
  const Case kCases[] = {
      {"left on the label", kLeft, 2, {0, 0, 1}},
      {"right", kRight, 0, {0, 0, 0}},
      {"middle", kMiddle, 0, {0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    selected_ = {};
    OpenGroup(0);
    Click(buttons_[2]->widget.x + 5, buttons_[2]->widget.y, c.button);
    EXPECT_EQ(var_, c.want);
    EXPECT_EQ(selected_, c.signals);
    TXT_CloseWindow(window_);
    ParkMouse();
  }
}

TEST_F(RadioButton, SetLabelShowsAtTheNextFrame) {
  OpenGroup(0);
  TXT_SetRadioButtonLabel(buttons_[0], "Lowest");
  RunPasses();
  EXPECT_EQ(Text(buttons_[0]->widget.x, buttons_[0]->widget.y, 10), "(\x07) Lowest");
  // Only the label shows the selection: this button is the selected one.
  EXPECT_EQ(Attr(buttons_[0]->widget.x + 1, buttons_[0]->widget.y),
            Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_BLUE));
  EXPECT_EQ(Attr(buttons_[0]->widget.x + 4, buttons_[0]->widget.y),
            Attribute(TXT_COLOR_BRIGHT_WHITE, TXT_COLOR_GREY));
}

}  // namespace
}  // namespace txt_test
