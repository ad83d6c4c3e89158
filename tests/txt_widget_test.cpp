// The widget core: signals, the dispatchers' handling of absent operations, containment, the
// hover test and the state backgrounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget_test_fixture.h"

namespace {

struct CallLog {
  std::vector<std::string> calls;
};

struct Tagged {
  CallLog* log;
  const char* tag;
};

void Record(txt_widget_t*, void* data) {
  auto* tagged = static_cast<Tagged*>(data);
  tagged->log->calls.emplace_back(tagged->tag);
}

TEST(Signals, OnlyConnectionsOfTheEmittedNameAreCalledInConnectionOrder) {
  CallLog log;
  Tagged first{&log, "first"};
  Tagged second{&log, "second"};
  Tagged other{&log, "other"};
  txt_button_t* button = TXT_NewButton("OK");

  TXT_EmitSignal(button, "pressed");
  EXPECT_TRUE(log.calls.empty());

  TXT_SignalConnect(button, "pressed", Record, &first);
  TXT_SignalConnect(button, "changed", Record, &other);
  TXT_SignalConnect(button, "pressed", Record, &second);
  TXT_SignalConnect(button, "pressed", Record, &first);  // a duplicate is called again
  TXT_EmitSignal(button, "pressed");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "second", "first"}));

  log.calls.clear();
  TXT_EmitSignal(button, "Pressed");  // names are compared exactly
  EXPECT_TRUE(log.calls.empty());
  TXT_DestroyWidget(button);
}

struct Reconnector {
  CallLog log;
  Tagged late{&log, "late"};
  int connections_left = 20;  // forces the connection array to grow during the emission
};

void ConnectAnother(txt_widget_t* widget, void* data) {
  auto* r = static_cast<Reconnector*>(data);
  r->log.calls.emplace_back("early");
  if (r->connections_left-- > 0) {
    TXT_SignalConnect(widget, "pressed", Record, &r->late);
  }
}

TEST(Signals, ConnectionsMadeDuringAnEmissionAreCalledInIt) {
  Reconnector r;
  txt_button_t* button = TXT_NewButton("OK");
  TXT_SignalConnect(button, "pressed", ConnectAnother, &r);
  for (int i = 0; i < 19; ++i) {
    TXT_SignalConnect(button, "pressed", ConnectAnother, &r);
  }
  TXT_EmitSignal(button, "pressed");
  // Twenty "early" callbacks each connected one "late" one, all called in the same emission.
  ASSERT_EQ(r.log.calls.size(), 40u);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(r.log.calls[i], "early");
    EXPECT_EQ(r.log.calls[20 + i], "late");
  }
  TXT_DestroyWidget(button);
}

class SignalWindowTest : public WidgetTest {};

void CloseWindowCallback(txt_widget_t*, void* window) {
  TXT_CloseWindow(static_cast<txt_window_t*>(window));
}

TEST_F(SignalWindowTest, ACallbackMayCloseTheWindowOfTheEmittingButton) {
  // The button is released during its own emission; the connection table outlives it until
  // the emission ends (LeakSanitizer and AddressSanitizer check the rest).
  int actions = 0;
  txt_window_t* window = TXT_NewWindow("Dialog");
  txt_button_t* button = TXT_NewButton2("Do it", CountCall, &actions);
  TXT_SignalConnect(button, "pressed", CloseWindowCallback, window);
  TXT_AddWidget(window, button);
  TXT_DrawDesktop();  // the first frame puts the selection on the button

  PushKey(KEY_ENTER);
  TXT_DispatchEvents();

  EXPECT_EQ(actions, 1);
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
}

TEST(Dispatchers, AbsentOperationsAnswerNothingHandled) {
  txt_label_t* label = TXT_NewLabel("text");
  txt_separator_t* separator = TXT_NewSeparator("Section");
  txt_button_t* button = TXT_NewButton("OK");

  EXPECT_EQ(TXT_WidgetKeyPress(label, KEY_ENTER), 0);
  EXPECT_EQ(TXT_SelectableWidget(label), 0);
  TXT_WidgetMousePress(separator, 0, 0, TXT_MOUSE_CODE_LEFT);  // no mouse operation: no effect

  button->widget.x = 3;
  button->widget.y = 4;
  TXT_LayoutWidget(button);  // no layout operation: nothing moves
  EXPECT_EQ(button->widget.x, 3);
  EXPECT_EQ(button->widget.y, 4);
  EXPECT_EQ(TXT_SelectableWidget(button), 1);

  TXT_DestroyWidget(label);
  TXT_DestroyWidget(separator);
  TXT_DestroyWidget(button);
}

TEST(Dispatchers, ContainsWidgetFollowsTheParentChain) {
  txt_table_t* outer = TXT_NewTable(1);
  txt_table_t* inner = TXT_NewTable(1);
  txt_button_t* button = TXT_NewButton("OK");
  txt_button_t* stray = TXT_NewButton("Stray");
  TXT_AddWidget(inner, button);
  TXT_AddWidget(outer, inner);

  EXPECT_EQ(TXT_ContainsWidget(button, button), 1);
  EXPECT_EQ(TXT_ContainsWidget(outer, button), 1);
  EXPECT_EQ(TXT_ContainsWidget(inner, button), 1);
  EXPECT_EQ(TXT_ContainsWidget(button, outer), 0);
  EXPECT_EQ(TXT_ContainsWidget(outer, stray), 0);
  EXPECT_EQ(TXT_ContainsWidget(outer, nullptr), 0);

  TXT_DestroyWidget(outer);  // destroys inner and button with it
  TXT_DestroyWidget(stray);
}

class HoverTest : public WidgetTest {};

TEST_F(HoverTest, OnlyWidgetsOfTheTopWindowHoverAndOnlyInsideTheirRectangle) {
  txt_window_t* lower = TXT_NewWindow(nullptr);
  txt_button_t* lower_button = TXT_NewButton("Lower button");
  TXT_AddWidget(lower, lower_button);
  TXT_SetWindowPosition(lower, TXT_HORIZ_LEFT, TXT_VERT_TOP, 2, 2);

  txt_window_t* top = TXT_NewWindow(nullptr);
  txt_button_t* first = TXT_NewButton("First");
  txt_button_t* second = TXT_NewButton("Second");
  TXT_AddWidgets(top, first, second, nullptr);
  TXT_SetWindowPosition(top, TXT_HORIZ_LEFT, TXT_VERT_TOP, 40, 10);
  TXT_DrawDesktop();  // lays both windows out

  const int sx = second->widget.x;
  const int sy = second->widget.y;
  const int sw = static_cast<int>(second->widget.w);
  struct Case {
    const char* name;
    int x, y;
    txt_widget_t* widget;
    int want;
  };
  const Case cases[] = {
      {"top left cell", sx, sy, &second->widget, 1},
      {"last cell", sx + sw - 1, sy, &second->widget, 1},
      {"right edge excluded", sx + sw, sy, &second->widget, 0},
      {"left of it", sx - 1, sy, &second->widget, 0},
      {"row below excluded", sx, sy + 1, &second->widget, 0},
      {"lower window's widget", lower_button->widget.x, lower_button->widget.y,
       &lower_button->widget, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarpToCell(c.x, c.y);
    EXPECT_EQ(TXT_HoveringOverWidget(c.widget), c.want);
  }
  EXPECT_EQ(TXT_HoveringOverWidget(nullptr), 0);

  // Drawn: cyan under the mouse in the top window, grey when selected even under the mouse,
  // blue under the mouse in a lower window.
  WarpToCell(sx, sy);
  TXT_DrawDesktop();
  EXPECT_EQ(Attr(sx, sy) >> 4, TXT_COLOR_CYAN);
  EXPECT_EQ(Attr(first->widget.x, first->widget.y) >> 4, TXT_COLOR_GREY);

  WarpToCell(first->widget.x, first->widget.y);
  TXT_DrawDesktop();
  EXPECT_EQ(Attr(first->widget.x, first->widget.y) >> 4, TXT_COLOR_GREY);
  EXPECT_EQ(Attr(sx, sy) >> 4, TXT_COLOR_BLUE);

  WarpToCell(lower_button->widget.x, lower_button->widget.y);
  TXT_DrawDesktop();
  EXPECT_EQ(Attr(lower_button->widget.x, lower_button->widget.y) >> 4, TXT_COLOR_BLUE);
}

}  // namespace
