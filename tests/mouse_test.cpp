// The mouse dialog on the scripted screen: its options, motion controls and button bindings as
// drawn, the limits of the spin controls, and the one conflict group of nine buttons across the
// main dialog and "Additional mouse buttons", exercised by binding buttons through the prompts.

#include "mouse.h"

#include <cstring>
#include <map>
#include <string>

#include "binding_test_fixture.h"

namespace {

// What a mouse input shows for a button.
std::string Shown(int button) {
  switch (button) {
    case 0: return "LEFT";
    case 1: return "RIGHT";
    case 2: return "MID";
    default: return button < 0 ? "(none)" : "BUTTON #" + std::to_string(button + 1);
  }
}

class MouseTest : public BindingTest {
 protected:
  void OpenMouse() {
    ConfigMouse();
    mouse_ = TXT_GetActiveWindow();
    RunPass();
  }

  void OpenMoreButtons() {
    const auto button = Find("More buttons...");
    ASSERT_TRUE(button.has_value());
    Click(*button);
    RunPass();
    ASSERT_TRUE(Shows(" Additional mouse buttons "));
  }

  // Binds the mouse input right of `label` as a user does: a click on it (with Shift held if
  // asked), then a press of mouse code `button` on the desktop.
  void Bind(const std::string& label, const int* variable, int button, bool shift = false) {
    const auto binding = BindingOf(label, Shown(*variable));
    ASSERT_TRUE(binding.has_value()) << label;
    if (shift) PressShift();
    Click(*binding);
    if (shift) ReleaseShift();
    ASSERT_TRUE(Shows("Press the new mouse button...")) << label;
    Click({2, 23}, button);
    RunPass();
    ASSERT_FALSE(Shows("Press the new mouse button...")) << label;
  }

  // Whether the check box labelled `label` shows its mark.
  static bool Ticked(const std::string& label) {
    const auto at = Find(") " + label);
    EXPECT_TRUE(at.has_value()) << label;
    return at && Char(at->first - 1, at->second) == 7;
  }

  txt_window_t* mouse_ = nullptr;
};

TEST_F(MouseTest, ShowsTheOptionsTheMotionTableAndTheButtons) {
  OpenMouse();
  EXPECT_TRUE(Shows(" Mouse configuration "));
  const auto origin = Find("Enable mouse");
  ASSERT_TRUE(origin.has_value());
  const int x = origin->first - 4;
  const int y = origin->second;
  static const char* const kLines[] = {
      "( ) Enable mouse",
      "( ) Allow vertical mouse movement",
      "( ) Grab mouse in windowed mode",
      "( ) Double click acts as \"use\"",
      nullptr,  // separator "Mouse motion"
      nullptr,  // the three spin controls, checked below
      nullptr,
      nullptr,
      nullptr,  // separator "Buttons"
      "Move forward               RIGHT   ",
      "Strafe on                  MID     ",
      "Fire weapon                LEFT    ",
      "More buttons...",
  };
  for (int i = 0; i < static_cast<int>(std::size(kLines)); ++i) {
    if (kLines[i] == nullptr) continue;
    SCOPED_TRACE(kLines[i]);
    std::string shown = Text(x, y + i, static_cast<int>(std::strlen(kLines[i])));
    if (shown[1] == 7) shown[1] = ' ';  // the marks are checked below
    EXPECT_EQ(shown, kLines[i]);
  }
  // Each motion row: its label in a column of 27, then the value between the arrows.
  static const char* const kMotion[][2] = {
      {"Speed", "\x1b    5 \x1a"}, {"Acceleration", "\x1b  2.0 \x1a"},
      {"Acceleration threshold", "\x1b   10 \x1a"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kMotion[i][0]);
    std::string label = kMotion[i][0];
    label.resize(27, ' ');
    EXPECT_EQ(Text(x, y + 5 + i, 27), label);
    EXPECT_EQ(Text(x + 27, y + 5 + i, 8), kMotion[i][1]);
  }
  EXPECT_NE(Row(y + 4).find(" Mouse motion "), std::string::npos);
  EXPECT_NE(Row(y + 8).find(" Buttons "), std::string::npos);
  for (const char* action : {"ESC=Close", "T=Test", "ENTER=Select"}) {
    EXPECT_NE(Row(y + 14).find(action), std::string::npos) << action;
  }
  // Built-in values: all four options on (vertical movement allowed: novert is 0).
  for (const char* box : {"Enable mouse", "Allow vertical mouse movement",
                          "Grab mouse in windowed mode", "Double click acts as \"use\""}) {
    EXPECT_TRUE(Ticked(box)) << box;
  }
}

TEST_F(MouseTest, TheCheckBoxesEditTheirSettingsAndVerticalMovementIsInverted) {
  struct Case {
    const char* label;
    int* variable;
    bool inverted;
  };
  const Case cases[] = {
      {"Enable mouse", &usemouse, false},
      {"Allow vertical mouse movement", &novert, true},
      {"Grab mouse in windowed mode", &grabmouse, false},
      {"Double click acts as \"use\"", &dclick_use, false},
  };
  OpenMouse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (int value : {0, 1}) {
      *c.variable = value;
      RunPass();
      EXPECT_EQ(Ticked(c.label), (value != 0) != c.inverted);
    }
    Click(*Find(c.label));
    EXPECT_EQ(*c.variable, 0);
  }
  // None of them greys out the others: with the mouse off the bindings still open prompts.
  usemouse = 0;
  RunPass();
  Click(*BindingOf("Fire weapon", "LEFT"));
  EXPECT_TRUE(Shows("Press the new mouse button..."));
}

TEST_F(MouseTest, TheSpinControlsKeepTheirLimitsOnEachEdit) {
  struct Case {
    const char* name;
    int downs;  // Down presses from the first check box to the control
    int step;
    int* int_variable;
    float* float_variable;
    float start;
    float want;
  };
  const Case cases[] = {
      {"speed stops at 1", 4, KEY_LEFTARROW, &mouseSensitivity, nullptr, 1, 1},
      {"speed stops at 256", 4, KEY_RIGHTARROW, &mouseSensitivity, nullptr, 256, 256},
      {"a speed from the file comes back in range", 4, KEY_RIGHTARROW, &mouseSensitivity, nullptr,
       1000, 256},
      {"acceleration stops at 1.0", 5, KEY_LEFTARROW, nullptr, &mouse_acceleration, 1.0f, 1.0f},
      {"acceleration stops at 5.0", 5, KEY_RIGHTARROW, nullptr, &mouse_acceleration, 5.0f, 5.0f},
      {"acceleration steps by a tenth", 5, KEY_RIGHTARROW, nullptr, &mouse_acceleration, 2.0f, 2.1f},
      {"threshold stops at 0", 6, KEY_LEFTARROW, &mouse_threshold, nullptr, 0, 0},
      {"threshold stops at 32", 6, KEY_RIGHTARROW, &mouse_threshold, nullptr, 32, 32},
      {"a threshold from the file comes back in range", 6, KEY_LEFTARROW, &mouse_threshold, nullptr,
       -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.int_variable) *c.int_variable = static_cast<int>(c.start);
    if (c.float_variable) *c.float_variable = c.start;
    OpenMouse();
    for (int i = 0; i < c.downs; ++i) Press(KEY_DOWNARROW);
    Press(c.step);
    if (c.int_variable) {
      EXPECT_EQ(*c.int_variable, static_cast<int>(c.want));
    } else {
      EXPECT_FLOAT_EQ(*c.float_variable, c.want);
    }
    TXT_CloseWindow(mouse_);
  }
}

TEST_F(MouseTest, AFileValueIsShownAsItIsUntilEdited) {
  mouseSensitivity = 1000;
  mouse_threshold = -5;
  OpenMouse();
  EXPECT_NE(Row(Find("Speed")->second).find("1000"), std::string::npos);
  EXPECT_NE(Row(Find("Acceleration threshold")->second).find("-5"), std::string::npos);
  EXPECT_EQ(mouseSensitivity, 1000);
}

TEST_F(MouseTest, NineButtonsFormOneGroupAcrossBothDialogs) {
  enum Where { kMain, kMore };
  struct Case {
    const char* name;
    Where where;
    const char* label;
    int* variable;
    int button;
    bool shift;
    std::map<std::string, int> changes;
  };
  const Case cases[] = {
      {"fire takes move forward's right button", kMain, "Fire weapon", &mousebfire,
       TXT_MOUSE_CODE_RIGHT, false, {{"mouseb_fire", 1}, {"mouseb_forward", -1}}},
      {"with shift held both keep it", kMain, "Fire weapon", &mousebfire, TXT_MOUSE_CODE_RIGHT,
       true, {{"mouseb_fire", 1}}},
      {"use takes strafe's middle button", kMore, "Use", &mousebuse, TXT_MOUSE_CODE_MIDDLE, false,
       {{"mouseb_use", 2}, {"mouseb_strafe", -1}}},
      {"strafe right takes fire's left button", kMore, "Strafe right", &mousebstraferight,
       TXT_MOUSE_CODE_LEFT, false, {{"mouseb_straferight", 0}, {"mouseb_fire", -1}}},
      {"a free button clears nothing", kMore, "Next weapon", &mousebnextweapon,
       TXT_MOUSE_CODE_WHEEL_DOWN, false, {{"mouseb_nextweapon", 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestoreBuiltInConfig();
    OpenMouse();
    if (c.where == kMore) OpenMoreButtons();
    const auto before = IntSettings();
    Bind(c.label, c.variable, c.button, c.shift);
    EXPECT_EQ(Changes(before), c.changes);
    while (TXT_GetActiveWindow() != nullptr) TXT_CloseWindow(TXT_GetActiveWindow());
  }
}

// With all nine actions on one button, binding any of them to it again clears the other eight.
TEST_F(MouseTest, TheGroupHoldsAllNineButtons) {
  const std::map<std::string, int*> all = {
      {"mouseb_fire", &mousebfire},           {"mouseb_strafe", &mousebstrafe},
      {"mouseb_forward", &mousebforward},     {"mouseb_strafeleft", &mousebstrafeleft},
      {"mouseb_straferight", &mousebstraferight}, {"mouseb_backward", &mousebbackward},
      {"mouseb_use", &mousebuse},             {"mouseb_prevweapon", &mousebprevweapon},
      {"mouseb_nextweapon", &mousebnextweapon},
  };
  struct Case {
    const char* label;
    bool more;
    const char* name;
  };
  static constexpr Case kCases[] = {
      {"Fire weapon", false, "mouseb_fire"},
      {"Strafe on", false, "mouseb_strafe"},
      {"Previous weapon", true, "mouseb_prevweapon"},
      {"Move backward", true, "mouseb_backward"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    RestoreBuiltInConfig();
    for (const auto& [name, variable] : all) *variable = 4;
    OpenMouse();
    if (c.more) OpenMoreButtons();
    const auto before = IntSettings();
    Bind(c.label, all.at(c.name), TXT_MOUSE_CODE_WHEEL_DOWN);
    std::map<std::string, int> cleared;
    for (const auto& [name, variable] : all) {
      if (name != c.name) cleared[name] = -1;
    }
    EXPECT_EQ(Changes(before), cleared);
    EXPECT_EQ(*all.at(c.name), 4);
    while (TXT_GetActiveWindow() != nullptr) TXT_CloseWindow(TXT_GetActiveWindow());
  }
}

TEST_F(MouseTest, BothDialogsShowWhatTheOtherCleared) {
  OpenMouse();
  OpenMoreButtons();
  Bind("Use", &mousebuse, TXT_MOUSE_CODE_MIDDLE);
  EXPECT_TRUE(BindingOf("Use", "MID").has_value());
  Press(KEY_ESCAPE);
  ASSERT_EQ(TXT_GetActiveWindow(), mouse_);
  RunPass();
  EXPECT_TRUE(BindingOf("Strafe on", "(none)").has_value());

  // The reverse: bound in the main dialog, cleared in the additional one.
  Bind("Move forward", &mousebforward, TXT_MOUSE_CODE_MIDDLE);
  EXPECT_EQ(mousebuse, -1);
  OpenMoreButtons();
  EXPECT_TRUE(BindingOf("Use", "(none)").has_value());
}

TEST_F(MouseTest, TheAdditionalButtonsListsItsSixBindings) {
  mousebbackward = 3;
  OpenMouse();
  OpenMoreButtons();
  // Its own actions (the first on the screen, above the main dialog's) have no "Test".
  const auto actions = Find("ESC=Close");
  ASSERT_TRUE(actions.has_value());
  EXPECT_NE(Row(actions->second).find("ENTER=Select"), std::string::npos);
  EXPECT_EQ(Row(actions->second).find("T=Test"), std::string::npos);
  const auto origin = Find("Move backward");
  ASSERT_TRUE(origin.has_value());
  static const char* const kLines[] = {
      "Move backward                BUTTON #4",
      "Use                          (none)  ",
      "Strafe left                  (none)  ",
      "Strafe right                 (none)  ",
      "Previous weapon              (none)  ",
      "Next weapon                  (none)  ",
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(kLines[i]);
    EXPECT_EQ(Text(origin->first, origin->second + i, static_cast<int>(std::strlen(kLines[i]))),
              kLines[i]);
  }
}

}  // namespace
