// The joystick input on the scripted screen with a simulated joystick: what it shows, the
// prompt that reads joystick button events before the text screen, the error window when the
// configured joystick cannot be opened, and the joystick released however the prompt closes.

#include "txt_joybinput.h"

#include <climits>
#include <cstring>

#include "binding_test_fixture.h"
#include "joystick.h"
#include "support/simulated_joystick.h"

namespace {

// Each test gets a dialog with a plain button and a joystick input bound to button_. The simulated
// joysticks are not created here; a test that needs them calls Simulate before it opens the
// prompt.
class JoystickInputTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    dialog_ = TXT_NewWindow("Joystick buttons");
    first_ = TXT_NewButton("First");
    input_ = TXT_NewJoystickInput(&button_);
    TXT_AddWidgets(dialog_, first_, input_);
    TXT_SignalConnect(input_, TXT_SIGNAL_SET, CountCall, &set_count_);
    RunPass();
  }
  // The simulation is dropped last, so it still exists while the base class tears down.
  void TearDown() override {
    BindingTest::TearDown();
    sim_.reset();
  }

  void Simulate(std::vector<SimulatedJoysticks::Joystick> joysticks) {
    // The old simulation is destroyed before the new one is built. With the assignment alone, the
    // new object would be constructed while the old one was still alive.
    sim_.reset();
    sim_ = std::make_unique<SimulatedJoysticks>(std::move(joysticks));
  }

  std::pair<int, int> InputCell() const { return {input_->widget.x, input_->widget.y}; }
  // Any active window other than the dialog counts, so this is also true for the error window.
  bool PromptOpen() const { return TXT_GetActiveWindow() != dialog_; }

  // Everything the prompt set up is undone.
  void ExpectJoystickReleased() {
    EXPECT_EQ(sim_->open_now(), 0);
    EXPECT_FALSE(sim_->events_enabled());
    EXPECT_FALSE(sim_->running());
    // The event hook is gone: a press now binds nothing.
    const int before = button_;
    // Button 9 is bound by none of the tests that call this, so a hook still in place would
    // visibly change button_.
    SimulatedJoysticks::PushButtonDown(0, 9);
    RunPass();
    EXPECT_EQ(button_, before);
  }

  int button_ = -1;
  int set_count_ = 0;
  txt_window_t* dialog_ = nullptr;
  txt_button_t* first_ = nullptr;
  txt_joystick_input_t* input_ = nullptr;
  std::unique_ptr<SimulatedJoysticks> sim_;
};

TEST_F(JoystickInputTest, ShowsTheButtonOnTenCells) {
  struct Case {
    int button;
    const char* shown;
  };
  // Buttons are stored from 0 and shown from 1, and any negative value means none. INT_MAX shows
  // as 2147483648, so the addition must not overflow an int. That text is longer than ten cells
  // and is not cut off, yet the widget still asks for a width of 10.
  static constexpr Case kCases[] = {
      {-1, "(none)    "},    {INT_MIN, "(none)    "}, {0, "BUTTON #1 "},
      {9, "BUTTON #10"},     {29, "BUTTON #30"},     {INT_MAX, "BUTTON #2147483648"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    button_ = c.button;
    RunPass();
    const auto [x, y] = InputCell();
    EXPECT_EQ(Text(x, y, static_cast<int>(std::strlen(c.shown))), c.shown);
    EXPECT_EQ(Attr(x + 9, y), 0x1F);
  }
  TXT_CalcWidgetSize(input_);
  EXPECT_EQ(input_->widget.w, 10u);
}

TEST_F(JoystickInputTest, APressOnTheConfiguredJoystickBinds) {
  // Two joysticks are present and the second is configured, so the counts below can show that the
  // prompt opens that one and leaves the other alone.
  Simulate({{"Pad", {0, 0}}, {"Stick", {0, 0}}});
  joystick_index = 1;
  Click(InputCell());
  ASSERT_TRUE(PromptOpen());
  RunPass();
  EXPECT_TRUE(Shows("Press the new joystick button..."));
  EXPECT_TRUE(Shows("ESC=Abort"));
  EXPECT_EQ(sim_->opened(1), 1);
  EXPECT_EQ(sim_->opened(0), 0);
  EXPECT_TRUE(sim_->events_enabled());

  // Keys other than Escape and releases of buttons leave the prompt open.
  Press('a');
  SimulatedJoysticks::PushButtonUp(1, 2);
  RunPass();
  ASSERT_TRUE(PromptOpen());

  SimulatedJoysticks::PushButtonDown(1, 4);
  RunPass();
  EXPECT_EQ(button_, 4);
  EXPECT_EQ(set_count_, 1);
  EXPECT_FALSE(PromptOpen());
  ExpectJoystickReleased();
}

TEST_F(JoystickInputTest, EscapeAndAbortCancelAndReleaseTheJoystick) {
  Simulate({{"Pad", {0, 0}}});
  joystick_index = 0;
  // Both ways of cancelling run in the same dialog, so the second round also shows that the prompt
  // can be opened again after a release.
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "a click on abort" : "escape");
    button_ = 3;
    TXT_SelectWidget(dialog_, input_);
    Press(KEY_ENTER);
    ASSERT_TRUE(PromptOpen());
    if (click) {
      // The prompt has to be drawn before its abort text can be found on the screen.
      RunPass();
      const auto abort = Find("ESC=Abort");
      ASSERT_TRUE(abort.has_value());
      Click(*abort);
    } else {
      Press(KEY_ESCAPE);
    }
    EXPECT_FALSE(PromptOpen());
    EXPECT_EQ(button_, 3);
    // The count is not reset between the rounds, so zero here covers the earlier round too.
    EXPECT_EQ(set_count_, 0);
    ExpectJoystickReleased();
  }
}

TEST_F(JoystickInputTest, ShiftHeldAsThePromptOpensBindsWithoutSet) {
  Simulate({{"Pad", {0, 0}}});
  joystick_index = 0;
  PressShift();
  Click(InputCell());
  // Shift is let go before the button is pressed. The state at the opening of the prompt is what
  // decides, so the button is bound but the signal is not sent.
  ReleaseShift();
  SimulatedJoysticks::PushButtonDown(0, 6);
  RunPass();
  EXPECT_EQ(button_, 6);
  EXPECT_EQ(set_count_, 0);
}

TEST_F(JoystickInputTest, AJoystickThatCannotBeOpenedShowsTheErrorWindow) {
  struct Case {
    const char* name;
    int index;
  };
  static constexpr Case kCases[] = {
      {"none configured", -1},
      {"beyond those present", 2},
      {"present but failing to open", 1},
  };
  // Valid indexes are 0 and 1, so 2 is just past the end. The false makes "Broken" fail to open
  // although it is listed.
  Simulate({{"Pad", {0, 0}}, {"Broken", {0, 0}, false}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    joystick_index = c.index;
    button_ = 5;
    TXT_SelectWidget(dialog_, input_);
    Press(KEY_ENTER);
    // The window open here is the error message, not the prompt for a button.
    ASSERT_TRUE(PromptOpen());
    RunPass();
    const auto message = Find("Please configure a joystick first!");
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(Shows("ESC=Close"));
    EXPECT_FALSE(Shows("Press the new joystick button..."));
    EXPECT_FALSE(sim_->running());

    // The press comes from "Pad", which works, and still binds nothing: the error window does not
    // listen for buttons.
    SimulatedJoysticks::PushButtonDown(0, 1);
    RunPass();
    EXPECT_EQ(button_, 5);
    Press(KEY_ESCAPE);
    EXPECT_FALSE(PromptOpen());
    EXPECT_EQ(button_, 5);
  }
}

TEST_F(JoystickInputTest, ASubsystemThatWillNotStartIgnoresThePress) {
  Simulate({{"Pad", {0, 0}}});
  sim_->SetStartFails(true);
  joystick_index = 0;
  TXT_SelectWidget(dialog_, input_);
  Press(KEY_ENTER);
  // Unlike a joystick that cannot be opened, a failed start brings up no window at all, and no
  // joystick is opened.
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(sim_->opened(0), 0);
}

TEST_F(JoystickInputTest, ThePromptLeavesAStartHeldByOthers) {
  Simulate({{"Pad", {0, 0}}});
  joystick_index = 0;
  // Starts are counted. The prompt adds and drops its own, so the subsystem keeps running after
  // the prompt closes, until the test gives back the start it took here.
  ASSERT_EQ(JoystickStart(), 1);  // as the joystick dialog holds it
  Click(InputCell());
  SimulatedJoysticks::PushButtonDown(0, 2);
  RunPass();
  EXPECT_EQ(button_, 2);
  EXPECT_TRUE(sim_->running());
  EXPECT_EQ(JoystickCount(), 1);
  JoystickStop();
  EXPECT_FALSE(sim_->running());
}

}  // namespace
