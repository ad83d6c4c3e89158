// The joystick access layer: counted starts, and the guards around the table in use.

#include <SDL.h>
#include <gtest/gtest.h>

#include "joystick_access.h"
#include "support/simulated_joystick.h"

namespace {

// Checks that the first start brings the subsystem up, that the last stop shuts it down, and that
// unusable joysticks are not opened. The first three tests run on simulated joysticks that live as
// long as their sim object. The last one uses SDL's own access layer.
TEST(JoystickAccess, TheLastStopShutsTheSubsystemDown) {
  SimulatedJoysticks sim({{"Pad", {0, 0}}});
  ASSERT_EQ(JoystickStart(), 1);
  ASSERT_EQ(JoystickStart(), 1);  // a second holder, e.g. a prompt opened from the dialog
  EXPECT_EQ(sim.starts(), 1);
  JoystickStop();
  EXPECT_TRUE(sim.running());
  EXPECT_EQ(JoystickCount(), 1);
  JoystickStop();
  EXPECT_FALSE(sim.running());
  EXPECT_EQ(JoystickStarted(), 0);
  JoystickStop();  // an extra stop is harmless
  // The extra stop must not have driven the count below zero: this start initializes the subsystem
  // again, the second start sim sees.
  EXPECT_EQ(JoystickStart(), 1);
  EXPECT_EQ(sim.starts(), 2);
  JoystickStop();
}

TEST(JoystickAccess, AFailedStartHoldsNothing) {
  SimulatedJoysticks sim({{"Pad", {0, 0}}});
  sim.SetStartFails(true);
  EXPECT_EQ(JoystickStart(), 0);
  EXPECT_EQ(JoystickStarted(), 0);
  EXPECT_EQ(JoystickCount(), 0);
  EXPECT_EQ(JoystickOpen(0), nullptr);
}

TEST(JoystickAccess, OpensOnlyJoysticksThatArePresent) {
  SimulatedJoysticks sim({{"Pad", {100, -200}}, {"Broken", {0}, false}});
  EXPECT_EQ(JoystickOpen(0), nullptr);  // subsystem down
  ASSERT_EQ(JoystickStart(), 1);
  // Joystick 1 is present but cannot be opened; -1 and 2 lie just outside the two present.
  for (int index : {-1, 1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(JoystickOpen(index), nullptr);
  }
  EXPECT_STREQ(JoystickName(0), "Pad");
  EXPECT_STREQ(JoystickName(5), "");
  joystick_t* pad = JoystickOpen(0);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(JoystickNumAxes(pad), 2);
  EXPECT_EQ(JoystickGetAxis(pad, 1), -200);
  JoystickClose(pad);
  JoystickClose(nullptr);
  EXPECT_EQ(sim.open_now(), 0);
  JoystickStop();
}

TEST(JoystickAccess, SDLWithoutJoysticksOpensNone) {
  ASSERT_EQ(GetJoystickAccess(), &sdl_joystick_access);
  ASSERT_EQ(JoystickStart(), 1);
  EXPECT_EQ(JoystickCount(), 0);
  EXPECT_EQ(JoystickOpen(0), nullptr);
  JoystickStop();
  // One stop balances one start, leaving SDL's subsystem down.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

}  // namespace
