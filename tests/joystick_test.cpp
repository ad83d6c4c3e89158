// The joystick dialog and its calibration, with simulated joysticks in place of SDL's and
// joystick button presses delivered as SDL events through the raw event callback.

#include "joystick.h"

#include "device_test_fixture.h"
#include "support/simulated_joystick.h"

namespace {

// Checks how a deflected axis is picked from a set of readings, then drives the joystick dialog
// through whole calibrations and button bindings. A dialog test sets the joysticks and the
// configuration variables first, since Open builds the dialog from them, then sends clicks, keys
// and button presses and reads back the variables and the screen. Calibration takes three presses:
// the first chooses the joystick, the second measures the left direction and the third the up
// direction. Axis positions must be set before the press that measures them.
TEST(JoystickCalibration, FindDeflectedAxis) {
  struct Case {
    const char* name;
    std::vector<int> positions;
    int axis, invert;
  };
  // The axis with the largest distance from zero wins, and a positive reading sets invert. For
  // {100, 200, -300} that is axis 2 with invert 0; for {0, 30000} it is axis 1 with invert 1.
  const Case kCases[] = {
      {"no axes", {}, 0, 0},
      {"at rest", {0, 0}, 0, 0},
      {"held left on axis 0", {-32768, 200}, 0, 0},
      {"held up, reading positive", {0, 30000}, 1, 1},
      {"equal deflection: the lower axis", {500, -500}, 0, 1},
      {"equal deflection the other way", {-500, 500}, 0, 0},
      {"the furthest of three", {100, 200, -300}, 2, 0},
      {"the most negative reading is the furthest", {32767, -32768}, 1, 0},
      {"a small deflection still counts", {0, 0, -1}, 2, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // No case expects 99, so a result left unwritten shows up, also for the empty list, which must
    // give 0 and 0.
    int axis = 99, invert = 99;
    FindDeflectedAxis(c.positions, &axis, &invert);
    EXPECT_EQ(axis, c.axis);
    EXPECT_EQ(invert, c.invert);
  }
}

class JoystickDialogTest : public DeviceDialogTest {
 protected:
  void Open() {
    ConfigJoystick();
    // Kept so that tests can tell the dialog from a calibration window or a prompt opened over it.
    dialog_ = TXT_GetActiveWindow();
    RunPass();
  }

  static std::string CurrentJoystick() {
    const auto [x, y] = ControlOf("Current joystick");
    std::string text = Text(x, y, 15);
    // Cuts the padding off the 15 cells. If all are blank, find_last_not_of gives npos, which plus
    // 1 wraps to 0 and yields an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  static void ClickCurrentJoystick() {
    const auto [x, y] = ControlOf("Current joystick");
    PushClick(x, y, TXT_MOUSE_CODE_LEFT);
    RunPass();
  }

  // A press of a button, taken by the main loop.
  static void PressButton(int joystick, int button) {
    SimulatedJoysticks::PushButtonDown(joystick, button);
    RunPass();
    SimulatedJoysticks::PushButtonUp(joystick, button);
    RunPass();
  }

  // The center and left stages share their first line, so a stage is known by both lines together,
  // the second on the row directly below the first.
  static bool ShowsStage(const char* first_line, const char* second_line) {
    const auto first = Find(first_line);
    const auto second = Find(second_line);
    return first && second && second->second == first->second + 1;
  }

  txt_window_t* dialog_ = nullptr;
};

TEST_F(JoystickDialogTest, HoldsTheSubsystemWhileOpenAndShowsItsRows) {
  SimulatedJoysticks sim({{"Gamepad A", {0, 0}}});
  Open();
  EXPECT_TRUE(sim.running());
  EXPECT_TRUE(ScreenShows("Joystick configuration"));
  EXPECT_TRUE(ScreenShows(") Enable joystick"));
  EXPECT_EQ(CurrentJoystick(), "None set");
  EXPECT_TRUE(ScreenShows(" Joystick buttons "));
  // Each label must lie on a lower row than the one before it, which checks the order without
  // fixing the rows themselves.
  int previous = -1;
  for (const char* label : {"Fire", "Use", "Speed", "Strafe ", "Strafe Left", "Strafe Right",
                            "Previous weapon", "Next weapon"}) {
    SCOPED_TRACE(label);
    const auto cell = Find(label);
    ASSERT_TRUE(cell.has_value());
    EXPECT_GT(cell->second, previous);
    previous = cell->second;
  }
  // The label takes the first 20 of the 30 cells; the remaining 10 are the binding with its
  // padding.
  EXPECT_EQ(RowAfter("Fire", 30).substr(20), "BUTTON #1 ");
  EXPECT_EQ(RowAfter("Strafe Left", 30).substr(20), "(none)    ");
  EXPECT_TRUE(ScreenShows("T=Test"));

  ClickText("Enable joystick");
  EXPECT_EQ(usejoystick, 1);

  Press(KEY_ESCAPE);
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
  EXPECT_FALSE(sim.running());
  EXPECT_EQ(sim.open_now(), 0);
}

TEST_F(JoystickDialogTest, TheButtonNamesTheConfiguredJoystick) {
  struct Case { int index; const char* shown; };
  // Two joysticks are present, so 0 and 1 have names, while 2, one past the end, and -1 both count
  // as not set.
  static constexpr Case kCases[] = {{1, "Stick B"}, {0, "Gamepad A"}, {2, "None set"}, {-1, "None set"}};
  SimulatedJoysticks sim({{"Gamepad A", {0, 0}}, {"Stick B", {0, 0}}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.index);
    joystick_index = c.index;
    Open();
    EXPECT_EQ(CurrentJoystick(), c.shown);
    Press(KEY_ESCAPE);
  }
}

TEST_F(JoystickDialogTest, WithoutAlwaysRunTheSpeedRowIsShown) {
  struct Case { int speed; bool shown; };
  // The limit lies between 19 and 20: from 20 up the value stands for "Always run" and the row is
  // left out.
  static constexpr Case kCases[] = {{2, true}, {19, true}, {20, false}, {29, false}};
  SimulatedJoysticks sim;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.speed);
    joybspeed = c.speed;
    Open();
    EXPECT_EQ(ScreenShows("Speed"), c.shown);
    Press(KEY_ESCAPE);
  }
}

TEST_F(JoystickDialogTest, CalibrationFindsBothAxesAndTheirDirections) {
  SimulatedJoysticks sim({{"Gamepad A", {0, 0}}, {"Stick B", {0, 0}}});
  // Values that the calibration must replace: the left stage below has to turn 3 and 1 into 0 and
  // 0.
  joystick_x_axis = 3;
  joystick_x_invert = 1;
  Open();
  ClickCurrentJoystick();
  ASSERT_NE(TXT_GetActiveWindow(), dialog_);
  EXPECT_TRUE(ScreenShows("Joystick calibration"));
  EXPECT_TRUE(ShowsStage("Please follow the following instructions", "in order to calibrate your joystick."));
  EXPECT_TRUE(ShowsStage("Move the joystick to the", "center, and press a button."));
  EXPECT_TRUE(ScreenShows("ESC=Abort"));
  // Both joysticks are open, because until the first press it is not known which one will be used.
  EXPECT_EQ(sim.open_now(), 2);
  EXPECT_TRUE(sim.events_enabled());

  PressButton(0, 4);
  EXPECT_EQ(joystick_index, 0);
  EXPECT_TRUE(ShowsStage("Move the joystick to the", "left, and press a button."));

  // Axis 0 is 32768 away from zero against 200 for axis 1, and its reading is negative, so the
  // result is axis 0, not inverted.
  sim.SetAxis(0, 0, -32768);
  sim.SetAxis(0, 1, 200);
  PressButton(0, 4);
  EXPECT_EQ(joystick_x_axis, 0);
  EXPECT_EQ(joystick_x_invert, 0);
  EXPECT_TRUE(ShowsStage("Move the joystick up,", "and press a button."));

  // Axis 0 has to return to rest first. Left at -32768 it would still outweigh the 30000 on axis 1
  // and be measured as the vertical axis.
  sim.SetAxis(0, 0, 0);
  sim.SetAxis(0, 1, 30000);
  PressButton(0, 4);
  EXPECT_EQ(joystick_y_axis, 1);
  EXPECT_EQ(joystick_y_invert, 1);
  // The third press ends the calibration by itself: its window closes, and the joysticks and the
  // event delivery opened for it are given back.
  EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
  EXPECT_EQ(CurrentJoystick(), "Gamepad A");
  EXPECT_EQ(sim.open_now(), 0);
  EXPECT_FALSE(sim.events_enabled());

  // With calibration over, joystick presses take nothing and keys work again.
  PressButton(0, 4);
  EXPECT_EQ(joystick_y_axis, 1);
  Press(KEY_ESCAPE);
  EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
  EXPECT_FALSE(sim.running());
}

TEST_F(JoystickDialogTest, TheFirstPressChoosesTheJoystickAndOthersAreIgnored) {
  SimulatedJoysticks sim({{"Gamepad A", {0, 0}}, {"Stick B", {0, 0, 0}}});
  Open();
  ClickCurrentJoystick();
  PressButton(1, 0);
  EXPECT_EQ(joystick_index, 1);

  // The joystick that was not chosen is deflected further than the chosen one, so a measurement
  // taken from it would give axis 0 instead of axis 2.
  sim.SetAxis(0, 0, -32768);
  sim.SetAxis(1, 2, -20000);
  PressButton(0, 0);  // the other joystick: still the left stage
  EXPECT_TRUE(ShowsStage("Move the joystick to the", "left, and press a button."));
  EXPECT_EQ(joystick_x_axis, 0);

  PressButton(1, 3);
  EXPECT_EQ(joystick_x_axis, 2);
  EXPECT_EQ(joystick_x_invert, 0);
  // Presses of the other joystick are ignored in the up stage too; the stage text must not move
  // on.
  PressButton(0, 3);
  EXPECT_TRUE(ShowsStage("Move the joystick up,", "and press a button."));

  // Axis 2 goes back to rest, or its 20000 would beat the 12000 on axis 1.
  sim.SetAxis(1, 2, 0);
  sim.SetAxis(1, 1, -12000);
  PressButton(1, 3);
  EXPECT_EQ(joystick_y_axis, 1);
  EXPECT_EQ(joystick_y_invert, 0);
  EXPECT_EQ(CurrentJoystick(), "Stick B");
}

TEST_F(JoystickDialogTest, AbortingKeepsWhatWasMeasured) {
  SimulatedJoysticks sim({{"Gamepad A", {0, 0}}, {"Stick B", {0, 0}}});
  joystick_index = 0;
  // Marks for the vertical axis. The abort comes before the up stage has measured anything, so 5
  // and 1 must survive it.
  joystick_y_axis = 5;
  joystick_y_invert = 1;
  Open();
  ClickCurrentJoystick();
  PressButton(1, 0);
  // A positive reading for left: the horizontal axis becomes 1 with invert 1, and both are kept
  // although the calibration is aborted later.
  sim.SetAxis(1, 1, 9000);
  PressButton(1, 0);
  ASSERT_TRUE(ShowsStage("Move the joystick up,", "and press a button."));

  Press(KEY_ESCAPE);
  EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
  EXPECT_EQ(joystick_index, 1);
  EXPECT_EQ(joystick_x_axis, 1);
  EXPECT_EQ(joystick_x_invert, 1);
  EXPECT_EQ(joystick_y_axis, 5);
  EXPECT_EQ(joystick_y_invert, 1);
  EXPECT_EQ(CurrentJoystick(), "Stick B");
  EXPECT_EQ(sim.open_now(), 0);
  EXPECT_FALSE(sim.events_enabled());
  EXPECT_TRUE(sim.running());  // the dialog still holds it

  // Aborted in the first stage, the choice is forgotten.
  ClickCurrentJoystick();
  ClickText("ESC=Abort");
  EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
  // Starting a calibration drops the earlier choice, here joystick 1, and no press has made a new
  // one.
  EXPECT_EQ(joystick_index, -1);
  EXPECT_EQ(CurrentJoystick(), "None set");

  // A press that would have been taken reaches nothing now.
  PressButton(0, 0);
  EXPECT_EQ(joystick_index, -1);
}

TEST_F(JoystickDialogTest, PressesFromJoysticksThatAreNotOpenMeasureNoAxis) {
  struct Case { const char* name; int joystick; const char* shown; };
  static constexpr Case kCases[] = {
      {"a joystick that could not be opened", 0, "Broken"},
      {"a joystick number beyond those present", 5, "None set"},
  };
  SimulatedJoysticks sim({{"Broken", {0, 0}, false}, {"Stick B", {0, 0}}});
  // The joystick that is open is held at 30000. If its position were used for a press from another
  // one, the result would be axis 1, inverted, instead of zeros.
  sim.SetAxis(1, 1, 30000);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set to values other than the expected zeros, so that the two measuring presses must be seen
    // to write their results.
    joystick_x_axis = joystick_y_axis = 3;
    joystick_x_invert = joystick_y_invert = 1;
    Open();
    ClickCurrentJoystick();
    PressButton(c.joystick, 0);
    // The number from the press is stored even though no such joystick is open; the next two
    // presses then still carry the calibration to its end.
    EXPECT_EQ(joystick_index, c.joystick);
    PressButton(c.joystick, 0);
    PressButton(c.joystick, 0);
    EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
    EXPECT_EQ(joystick_x_axis, 0);
    EXPECT_EQ(joystick_x_invert, 0);
    EXPECT_EQ(joystick_y_axis, 0);
    EXPECT_EQ(joystick_y_invert, 0);
    EXPECT_EQ(CurrentJoystick(), c.shown);
    EXPECT_EQ(sim.open_now(), 0);
    Press(KEY_ESCAPE);
  }
}

TEST_F(JoystickDialogTest, NoJoystickToCalibrate) {
  struct Case { const char* name; std::vector<SimulatedJoysticks::Joystick> joysticks; bool start_fails; };
  const Case kCases[] = {
      {"none connected", {}, false},
      {"none can be opened", {{"Broken", {0, 0}, false}, {"Broken too", {0}, false}}, false},
      {"the subsystem does not start", {{"Gamepad A", {0, 0}}}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SimulatedJoysticks sim(c.joysticks);
    // Must come before Open, which already starts the subsystem for the dialog.
    sim.SetStartFails(c.start_fails);
    joystick_index = 0;
    Open();
    ClickCurrentJoystick();
    EXPECT_TRUE(TopWindowShows("No joysticks could be opened."));
    EXPECT_TRUE(TopWindowShows("Try configuring your joystick from within"));
    EXPECT_TRUE(TopWindowShows("your OS first."));
    EXPECT_TRUE(TopWindowShows("ESC=Close"));
    EXPECT_FALSE(TopWindowShows("ENTER=Select"));
    // The index was 0 before the click, so a calibration that cannot begin still clears the
    // configured joystick.
    EXPECT_EQ(joystick_index, -1);
    EXPECT_EQ(sim.open_now(), 0);
    Press(KEY_ESCAPE);
    EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
    EXPECT_EQ(CurrentJoystick(), "None set");
    // The message window took the first Escape, so the dialog needs its own; after it the
    // subsystem must be down.
    Press(KEY_ESCAPE);
    EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
    EXPECT_FALSE(sim.running());
  }
}

// With all eight actions on one button, binding any of them to it again clears the other seven.
TEST_F(JoystickDialogTest, TheGroupHoldsAllEightButtons) {
  struct Binding { const char* row; int* variable; };
  const Binding all[] = {
      {"Fire", &joybfire},           {"Use", &joybuse},
      {"Speed", &joybspeed},         {"Strafe ", &joybstrafe},
      {"Strafe Left", &joybstrafeleft}, {"Strafe Right", &joybstraferight},
      {"Previous weapon", &joybprevweapon}, {"Next weapon", &joybnextweapon},
  };
  SimulatedJoysticks sim({{"Gamepad A", {0, 0}}});
  // Four of the eight rows are tried as the one being bound; the clearing is checked on all eight
  // each time.
  for (const Binding& bound : {all[0], all[2], all[5], all[7]}) {
    SCOPED_TRACE(bound.row);
    RestoreBuiltInConfig();
    joystick_index = 0;
    // Done before the dialog opens. The value 5 is below 20, so the Speed row is shown and can be
    // clicked.
    for (const Binding& b : all) *b.variable = 5;
    Open();
    const auto [x, y] = ControlOf(bound.row);
    PushClick(x, y, TXT_MOUSE_CODE_LEFT);
    RunPass();
    ASSERT_NE(TXT_GetActiveWindow(), dialog_) << "no prompt";
    PressButton(0, 5);
    EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
    for (const Binding& b : all) {
      SCOPED_TRACE(b.row);
      // The bound row keeps button 5, although it already held it; the other seven drop to -1, the
      // value for no button.
      EXPECT_EQ(*b.variable, b.variable == bound.variable ? 5 : -1);
    }
    Press(KEY_ESCAPE);
  }
}

TEST_F(JoystickDialogTest, ABindingTakesItsButtonFromTheOthers) {
  struct Case {
    const char* name;
    int speed;
    const char* row;
    int button;
    int* variable;
    int* cleared;
  };
  const Case kCases[] = {
      {"Fire takes the button of Use", 2, "Fire", 3, &joybfire, &joybuse},
      {"button 30 ends always run", 29, "Fire", 29, &joybfire, &joybspeed},
      {"Next weapon takes the button of Strafe", 2, "Next weapon", 1, &joybnextweapon, &joybstrafe},
  };
  SimulatedJoysticks sim({{"Gamepad A", {0, 0}}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RestoreBuiltInConfig();
    joystick_index = 0;
    joybspeed = c.speed;
    // Taken after the built-in values are restored and before the binding, so any later difference
    // comes from the binding.
    const int others_before[] = {joybfire, joybuse, joybstrafe, joybstrafeleft};
    Open();
    const auto [x, y] = ControlOf(c.row);
    PushClick(x, y, TXT_MOUSE_CODE_LEFT);
    RunPass();
    ASSERT_NE(TXT_GetActiveWindow(), dialog_) << "no prompt";
    PressButton(0, c.button);
    EXPECT_EQ(TXT_GetActiveWindow(), dialog_);
    EXPECT_EQ(*c.variable, c.button);
    EXPECT_EQ(*c.cleared, -1);
    // Only the one holding the same button lost it.
    const int* group[] = {&joybfire, &joybuse, &joybstrafe, &joybstrafeleft};
    for (std::size_t i = 0; i < std::size(group); ++i) {
      if (group[i] != c.variable && group[i] != c.cleared) {
        EXPECT_EQ(*group[i], others_before[i]);
      }
    }
    // With the speed button at 29 the dialog opened without a Speed row, so only the other two
    // cases have a row to check for "(none)".
    if (c.cleared != &joybspeed) {
      EXPECT_EQ(RowAfter(c.cleared == &joybuse ? "Use" : "Strafe ", 30).substr(20), "(none)    ");
    }
    Press(KEY_ESCAPE);
  }
}

}  // namespace
