// Struts: invisible, with a fixed size that forces widths and heights.
#include <gtest/gtest.h>

#include "widget_test_fixture.h"

namespace {

class StrutTest : public WidgetTest {};

TEST_F(StrutTest, AStrutTakesItsSizeAndDrawsNothing) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_AddWidgets(window, TXT_NewLabel("ab"), TXT_NewStrut(0, 0), TXT_NewLabel("cd"),
                 TXT_NewStrut(40, 0), TXT_NewStrut(1, 2), TXT_NewLabel("ef"));
  TXT_DrawDesktop();
  // 40 wide without adding height; the 1 x 2 strut leaves two blank rows.
  EXPECT_EQ(window->table.widget.w, 40u);
  const int x = window->table.widget.x;
  const int y = window->table.widget.y;
  EXPECT_EQ(Text(x, y + 1, 2), "ab");
  EXPECT_EQ(Text(x, y + 2, 2), "cd");
  EXPECT_EQ(Text(x, y + 3, 40), std::string(40, ' '));
  EXPECT_EQ(Text(x, y + 4, 40), std::string(40, ' '));
  EXPECT_EQ(Text(x, y + 5, 2), "ef");

  txt_strut_t* strut = TXT_NewStrut(3, 4);
  EXPECT_EQ(TXT_WidgetKeyPress(strut, KEY_ENTER), 0);
  EXPECT_EQ(TXT_SelectableWidget(strut), 0);
  TXT_DestroyWidget(strut);
}

}  // namespace
