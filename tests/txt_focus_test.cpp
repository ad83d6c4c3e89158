// Where the focus is, as the toolkit hands it to the text screen after each frame: for every
// kind of widget, the cell where the selected widget's own text begins (or the edit point while
// text is typed), found from the top window's selection. The cell is checked by what the screen
// shows there, so a focus one cell off fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "input_widget_fixture.h"

namespace txt_test {
namespace {

constexpr const char* kChoices[] = {"Easy", "Normal", "Hard"};

struct Focus {
  int x = -1;
  int y = -1;
  bool editing = false;
};

Focus ScreenFocus() {
  Focus focus;
  int editing = 0;
  if (!TXT_GetScreenFocus(&focus.x, &focus.y, &editing)) {
    return Focus{};
  }
  focus.editing = editing != 0;
  return focus;
}

class FocusCell : public InputWidgetTest {
 protected:
  // Checks that the focus is on a cell showing `text` from its first character.
  static void ExpectFocusOn(const std::string& text, bool editing = false) {
    const Focus focus = ScreenFocus();
    ASSERT_GE(focus.x, 0) << "no focus";
    EXPECT_EQ(Text(focus.x, focus.y, static_cast<int>(text.size())), text)
        << "focus at " << focus.x << "," << focus.y << " on row: " << Row(focus.y);
    EXPECT_EQ(focus.editing, editing);
  }
};

TEST_F(FocusCell, OnTheTextOfEachKindOfSelectedWidget) {
  int check = 1;
  int radio = 0;
  int number = 42;
  int spin = 7;
  float spin_f = 2.5f;
  int choice = 1;
  txt_inputbox_string_t name = std::string("player");
  struct Case {
    const char* name;
    txt_widget_t* widget;
    std::string text;
  };
  auto* button = TXT_NewButton("Press me");
  auto* box = TXT_NewCheckBox("Tick me", &check);
  auto* radio_button = TXT_NewRadioButton("Choose me", &radio, 1);
  auto* input = TXT_NewInputBox(&name, 12);
  auto* int_input = TXT_NewIntInputBox(&number, 5);
  auto* spinner = TXT_NewSpinControl(&spin, 0, 100);
  auto* float_spinner = TXT_NewFloatSpinControl(&spin_f, 0.0f, 10.0f);
  auto* list = TXT_NewDropdownList(&choice, kChoices, 3);
  // Two widgets side by side in a table of their own: the selection goes through it.
  auto* right = TXT_NewButton("Right one");
  txt_table_t* row = TXT_NewHorizBox(TXT_NewButton("Left one"), TXT_NewStrut(2, 1), right);
  txt_window_t* window = OpenWindow(TXT_NewLabel("A label"), button, box, radio_button, input,
                                    int_input, spinner, float_spinner, list, row);
  const Case kCases[] = {
      {"button", &button->widget, "Press me"},
      {"check box: its label", &box->widget, "Tick me"},
      {"radio button: its label", &radio_button->widget, "Choose me"},
      {"input box", &input->widget, "player"},
      {"integer input box", &int_input->widget, "42"},
      {"spin control: its value", &spinner->widget, "7"},
      {"float spin control: its value", &float_spinner->widget, "2.5"},
      {"drop-down list: its value", &list->widget, "Normal"},
      {"a widget inside a table", &right->widget, "Right one"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(TXT_SelectWidget(window, c.widget));
    RunPasses();
    ExpectFocusOn(c.text);
  }
}

TEST_F(FocusCell, FollowsTheSelectionDownAndUp) {
  txt_window_t* window = OpenWindow(TXT_NewButton("First"), TXT_NewButton("Second"),
                                    TXT_NewButton("Third"));
  (void)window;
  ExpectFocusOn("First");
  Keys("\x04");
  ExpectFocusOn("Second");
  Keys("\x04");
  ExpectFocusOn("Third");
  Keys("\x02");
  ExpectFocusOn("Second");
  Keys("\x02");
  ExpectFocusOn("First");
}

TEST_F(FocusCell, AtTheEditPointWhileTextIsTyped) {
  txt_inputbox_string_t name = std::string("abc");
  int number = 5;
  auto* input = TXT_NewInputBox(&name, 6);
  auto* spinner = TXT_NewSpinControl(&number, 0, 99999);
  txt_window_t* window = OpenWindow(input, spinner);

  Keys("\r");  // edit the name
  ExpectFocusOn("_", true);
  Keys("de");
  ExpectFocusOn("_", true);
  EXPECT_EQ(ScreenFocus().x, input->widget.x + 5);
  Keys("fgh");  // the box is full: the last cell
  EXPECT_EQ(ScreenFocus().x, input->widget.x + 6);
  EXPECT_TRUE(ScreenFocus().editing);
  Keys("\r");
  ExpectFocusOn("abcdef");

  ASSERT_TRUE(TXT_SelectWidget(window, spinner));
  RunPasses();
  ExpectFocusOn("5");
  Keys("\r12");
  const Focus typing = ScreenFocus();
  EXPECT_TRUE(typing.editing);
  EXPECT_EQ(Text(typing.x - 2, typing.y, 2), "12") << "just after the typed text";
  Keys("\r");
  ExpectFocusOn("12");
}

TEST_F(FocusCell, OnTheChoiceOfADropDownsOpenList) {
  int choice = 2;
  auto* list = TXT_NewDropdownList(&choice, kChoices, 3);
  OpenWindow(list);
  ExpectFocusOn("Hard");
  Keys("\r");
  ExpectFocusOn("Hard");
  const Focus on_list = ScreenFocus();
  Keys("\x02");
  ExpectFocusOn("Normal");
  EXPECT_EQ(ScreenFocus().y, on_list.y - 1);
}

TEST_F(FocusCell, InsideAScrollPaneAndOnAWindowWithNothingToSelect) {
  txt_table_t* many = TXT_NewTable(1);
  for (int i = 0; i < 12; ++i) {
    TXT_AddWidget(many, TXT_NewButton("Entry " + std::to_string(i)));
  }
  OpenWindow(TXT_NewScrollPane(0, 4, many));
  ExpectFocusOn("Entry 0");
  Keys("\x04\x04\x04\x04\x04\x04");
  ExpectFocusOn("Entry 6");

  txt_window_t* prompt = TXT_NewWindow(nullptr);
  TXT_AddWidget(prompt, TXT_NewLabel("Press a key"));
  RunPasses();
  ExpectFocusOn("Press a key");
  TXT_CloseWindow(prompt);
  RunPasses();
  ExpectFocusOn("Entry 6");
}

TEST_F(FocusCell, AnEmptyInputBoxGivesTheReaderItsLabel) {
  txt_inputbox_string_t beside_label;                  // empty: unset
  txt_inputbox_string_t in_a_table = std::string();    // empty: set to ""
  txt_inputbox_string_t alone;
  txt_inputbox_string_t filled = std::string("text");
  auto* labelled = TXT_NewInputBox(&beside_label, 10);
  auto* tabled = TXT_NewInputBox(&in_a_table, 10);
  auto* lone = TXT_NewInputBox(&alone, 10);
  auto* full = TXT_NewInputBox(&filled, 10);
  txt_table_t* table = TXT_NewTable(2);
  int radio = 0;
  TXT_AddWidgets(table, TXT_NewRadioButton("Connect to address:", &radio, 0), tabled);
  txt_window_t* window =
      OpenWindow(TXT_NewHorizBox(TXT_NewLabel("Player name: "), labelled), table, lone,
                 TXT_NewHorizBox(TXT_NewLabel("Filled: "), full));
  struct Case {
    const char* name;
    txt_inputbox_t* box;
    std::string text;  // at the focus
  };
  const Case kCases[] = {
      {"a label beside it", labelled, "Player name:"},
      {"a radio button before it in a table's row", tabled, "(\x07) Connect"},
      {"a box with text: on its text", full, "text"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(TXT_SelectWidget(window, &c.box->widget));
    RunPasses();
    ExpectFocusOn(c.text);
  }
  // Without a label, the box's own row, where it is.
  ASSERT_TRUE(TXT_SelectWidget(window, &lone->widget));
  RunPasses();
  EXPECT_EQ(ScreenFocus().x, lone->widget.x);
  EXPECT_EQ(ScreenFocus().y, lone->widget.y);
  // Being edited, even empty: at the edit point, on the caret.
  ASSERT_TRUE(TXT_SelectWidget(window, &labelled->widget));
  RunPasses();
  Keys("\r");
  ExpectFocusOn("_", true);
  EXPECT_EQ(ScreenFocus().x, labelled->widget.x);
  Keys("\x1b");
  ExpectFocusOn("Player name:");
}

}  // namespace
}  // namespace txt_test
