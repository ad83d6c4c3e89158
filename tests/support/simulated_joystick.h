// A simulated joystick subsystem for tests of the joystick prompt, the joystick dialog and the
// calibration: it stands in for SDL's through the joystick access table while it lives, holds
// joysticks with names and axis positions that a test sets, and counts what the program did
// with them. Button presses are SDL's joystick events, queued on the scripted back end
// (scripted_backend.h), which hands them to the raw event callback as the SDL back end does.
//
//   SimulatedJoysticks sim({{"Pad", {0, 0}}, {"Stick", {0, 0, 0}}});
//   sim.SetAxis(1, 0, -32768);
//   SimulatedJoysticks::PushButtonDown(1, 3);   // joystick 1, button 3
//   ...run the main loop...
//   EXPECT_EQ(sim.open_now(), 0);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "joystick_access.h"

class SimulatedJoysticks {
 public:
  struct Joystick {
    std::string name;
    std::vector<int16_t> axes;  // positions; their number is the axis count
    bool openable = true;
  };

  explicit SimulatedJoysticks(std::vector<Joystick> joysticks = {});
  ~SimulatedJoysticks();  // puts SDL's subsystem back
  SimulatedJoysticks(const SimulatedJoysticks&) = delete;
  SimulatedJoysticks& operator=(const SimulatedJoysticks&) = delete;

  void SetAxis(int joystick, int axis, int16_t position);
  void SetStartFails(bool fails) { start_fails_ = fails; }

  // Joystick events as SDL delivers them, queued on the scripted back end.
  static void PushButtonDown(int joystick, int button);
  static void PushButtonUp(int joystick, int button);

  bool running() const { return running_; }      // started and not shut down
  int starts() const { return starts_; }          // successful starts of the subsystem
  int open_now() const { return open_now_; }      // handles open at this moment
  int opened(int joystick) const;                 // times joystick was opened
  bool events_enabled() const { return events_enabled_; }

 private:
  struct Handle;
  static SimulatedJoysticks* current_;
  static const joystick_access_t kAccess;

  static int Start();
  static void Stop();
  static int Count();
  static joystick_t* Open(int index);
  static const char* Name(int index);
  static int NumAxes(joystick_t* joystick);
  static int GetAxis(joystick_t* joystick, int axis);
  static void Close(joystick_t* joystick);
  static void EnableEvents(int enable);

  std::vector<Joystick> joysticks_;
  std::vector<int> opened_;
  std::vector<std::unique_ptr<Handle>> handles_;
  bool start_fails_ = false;
  bool running_ = false;
  int starts_ = 0;
  int open_now_ = 0;
  bool events_enabled_ = false;
};
