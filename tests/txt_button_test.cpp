// Buttons: Enter and the left button press them, nothing else does; their drawing by state.
#include <gtest/gtest.h>

#include "widget_test_fixture.h"

namespace {

// The handlers are called directly on a button that sits in no window, a fresh one per row. The
// key handler's return value is compared with want_handled, so a letter or a space must come back
// as 0, unclaimed; in the mouse rows want_handled is not compared.
TEST(ButtonInput, OnlyEnterAndALeftClickEmitPressed) {
  struct Case {
    const char* name;
    bool mouse;
    int code;
    int want_handled;
    int want_presses;
  };
  static constexpr Case kCases[] = {
      {"enter", false, KEY_ENTER, 1, 1},
      {"space", false, KEY_SPACE, 0, 0},
      {"a letter", false, 'x', 0, 0},
      {"left button", true, TXT_MOUSE_CODE_LEFT, 0, 1},
      {"right button", true, TXT_MOUSE_CODE_RIGHT, 0, 0},
      {"middle button", true, TXT_MOUSE_CODE_MIDDLE, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int presses = 0;
    txt_button_t* button = TXT_NewButton2("OK", CountCall, &presses);
    if (c.mouse) {
      TXT_WidgetMousePress(button, 0, 0, c.code);
    } else {
      EXPECT_EQ(TXT_WidgetKeyPress(button, c.code), c.want_handled);
    }
    EXPECT_EQ(presses, c.want_presses);
    // No window owns the button, so it is released here.
    TXT_DestroyWidget(button);
  }
}

class ButtonTest : public WidgetTest {};

// The column is set to 31 cells, so x + 30 is the last cell of a widened button and shows that the
// background runs past the text. 0x7F has the grey background of the selected button, 0x1F the
// blue of an unselected one.
TEST_F(ButtonTest, DrawnAsItsTextWidenedToTheCellOnTheStateBackground) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  txt_button_t* selected = TXT_NewButton("Selected");
  txt_button_t* plain = TXT_NewButton("Plain");
  txt_button_t* centred = TXT_NewButton("Mid");
  TXT_SetWidgetAlign(centred, TXT_HORIZ_CENTER);
  TXT_AddWidgets(window, selected, plain, centred, nullptr);
  TXT_SetColumnWidths(window, 31);
  TXT_DrawDesktop();

  EXPECT_EQ(Text(selected->widget.x, selected->widget.y, 12), "Selected    ");
  EXPECT_EQ(Attr(selected->widget.x + 30, selected->widget.y), 0x7F);
  EXPECT_EQ(Text(plain->widget.x, plain->widget.y, 12), "Plain       ");
  EXPECT_EQ(Attr(plain->widget.x + 30, plain->widget.y), 0x1F);
  // A centred button keeps its own width.
  EXPECT_EQ(centred->widget.x, selected->widget.x + 14);
  EXPECT_EQ(Text(centred->widget.x, centred->widget.y, 3), "Mid");

  TXT_SetButtonLabel(plain, "Renamed button");
  TXT_DrawDesktop();
  EXPECT_EQ(Text(plain->widget.x, plain->widget.y, 14), "Renamed button");
}

}  // namespace
