// Separators: the rule from frame to frame, with or without a title, and the leading one of
// every window.
#include <gtest/gtest.h>

#include <string>

#include "widget_test_fixture.h"

namespace {

TEST(SeparatorSize, ALabelAddsTwoColumnsAndNoneIsZeroWide) {
  struct Case {
    const char* name;
    const char* label;
    unsigned want_w;
  };
  static constexpr Case kCases[] = {
      {"no label", nullptr, 0},
      {"empty label", "", 2},
      {"a title", "Sound", 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    txt_separator_t* separator = TXT_NewSeparator(c.label);
    TXT_CalcWidgetSize(separator);
    EXPECT_EQ(separator->widget.w, c.want_w);
    EXPECT_EQ(separator->widget.h, 1u);
    TXT_DestroyWidget(separator);
  }
}

class SeparatorTest : public WidgetTest {};

TEST_F(SeparatorTest, TheRuleRunsFromFrameToFrameWithTheTitleAtTheBodysLeft) {
  struct Case {
    const char* name;
    const char* label;
    std::string want;  // columns 27-53 of the separator's row
  };
  const std::string rule(25, '\xC4');
  const Case cases[] = {
      {"no label", nullptr, "\xC3" + rule + "\xB4"},
      {"empty label", "", "\xC3\xC4  " + std::string(22, '\xC4') + "\xB4"},
      {"a title", "Sound", "\xC3\xC4 Sound " + std::string(17, '\xC4') + "\xB4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 27-column frame of a 20-wide body at columns 27-53.
    txt_window_t* window = TXT_NewWindow(nullptr);
    TXT_AddWidget(window, TXT_NewLabel("first"));
    txt_separator_t* separator = TXT_NewSeparator(c.label);
    TXT_AddWidgets(window, separator, TXT_NewLabel("abcdefghijklmnopqrst"));
    TXT_DrawDesktop();
    ASSERT_EQ(window->window_x, 27);
    EXPECT_EQ(Text(27, separator->widget.y, 27), c.want);
    if (c.label != nullptr && c.label[0] != '\0') {
      EXPECT_EQ(Attr(30, separator->widget.y), 0x1A);  // title in bright green on blue
      EXPECT_EQ(Attr(40, separator->widget.y), 0x1B);  // rule in bright cyan on blue
    }
    TXT_CloseWindow(window);
  }
}

TEST_F(SeparatorTest, ADialogsFirstTitledSeparatorTakesTheLeadingOnesPlace) {
  txt_window_t* window = TXT_NewWindow("Dialog");
  txt_separator_t* heading = TXT_NewSeparator("Heading");
  TXT_AddWidgets(window, heading, TXT_NewLabel("content"));
  TXT_DrawDesktop();
  // On the title's separator row: the frame's junctions stay and the heading sits on it.
  EXPECT_EQ(heading->widget.y, window->window_y + 2);
  EXPECT_EQ(Text(window->window_x, heading->widget.y, 12), "\xC3\xC4 Heading \xC4");
  EXPECT_EQ(window->window_h, 7u);  // title 3 + heading 1 + content 1 + actions 2
}

}  // namespace
