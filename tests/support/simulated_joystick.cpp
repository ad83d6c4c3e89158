/*
 * Turns the access table's plain function pointers into calls on one live object, reached through
 * current_. The constructor installs the table and the destructor removes it, so two simulations
 * must not overlap. Start has to succeed before Count reports joysticks or Open gives out a
 * handle. A handle carries just an index, through which the axis functions read joysticks_. Open
 * and Close keep handles_ and open_now_ in step, while opened_ only grows.
 */
#include "simulated_joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "scripted_backend.h"

// What a joystick_t pointer from Open really points to; the functions that take one cast it back.
struct SimulatedJoysticks::Handle {
  int index;
};

SimulatedJoysticks* SimulatedJoysticks::current_ = nullptr;

const joystick_access_t SimulatedJoysticks::kAccess = {
    .start = Start,
    .stop = Stop,
    .count = Count,
    .open = Open,
    .name = Name,
    .num_axes = NumAxes,
    .get_axis = GetAxis,
    .close = Close,
    .enable_events = EnableEvents,
};

// opened_ takes its size from joysticks_, as the parameter is already moved from. This needs
// joysticks_ to be declared before opened_.
SimulatedJoysticks::SimulatedJoysticks(std::vector<Joystick> joysticks)
    : joysticks_(std::move(joysticks)), opened_(joysticks_.size(), 0) {
  current_ = this;
  SetJoystickAccess(&kAccess);
}

SimulatedJoysticks::~SimulatedJoysticks() {
  // The table goes first, so that no call through it can meet a null current_.
  SetJoystickAccess(nullptr);
  current_ = nullptr;
}

void SimulatedJoysticks::SetAxis(int joystick, int axis, int16_t position) {
  joysticks_.at(joystick).axes.at(axis) = position;
}

int SimulatedJoysticks::opened(int joystick) const {
  return opened_.at(joystick);
}

namespace {

void PushButton(Uint8 type, int joystick, int button) {
  SDL_Event event = {};
  event.type = type;
  event.jbutton.type = type;
  event.jbutton.which = static_cast<Uint8>(joystick);
  event.jbutton.button = static_cast<Uint8>(button);
  event.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  // The lambda holds its own copy of the event, which outlives this function, and is mutable
  // because offer_event takes a non-const pointer.
  txt_test::ScriptedBackend::QueueRawEvent(
      [event](int (*offer_event)(SDL_Event*)) mutable { return offer_event(&event) != 0; });
}

}  // namespace

void SimulatedJoysticks::PushButtonDown(int joystick, int button) {
  PushButton(SDL_JOYBUTTONDOWN, joystick, button);
}

void SimulatedJoysticks::PushButtonUp(int joystick, int button) {
  PushButton(SDL_JOYBUTTONUP, joystick, button);
}

int SimulatedJoysticks::Start() {
  if (current_->start_fails_) {
    return 0;
  }
  current_->running_ = true;
  ++current_->starts_;
  return 1;
}

void SimulatedJoysticks::Stop() {
  EXPECT_EQ(current_->open_now_, 0) << "the subsystem went down with joysticks still open";
  current_->running_ = false;
}

int SimulatedJoysticks::Count() {
  return current_->running_ ? static_cast<int>(current_->joysticks_.size()) : 0;
}

joystick_t* SimulatedJoysticks::Open(int index) {
  SimulatedJoysticks& sim = *current_;
  // With two joysticks, index 2 is refused. One that is not openable is still counted, but opening
  // it yields null and leaves the counters alone.
  if (!sim.running_ || index < 0 || index >= Count() || !sim.joysticks_[index].openable) {
    return nullptr;
  }
  ++sim.opened_[index];
  ++sim.open_now_;
  // Each handle is allocated separately, so its address stays valid when the vector grows or
  // another handle is erased.
  sim.handles_.push_back(std::make_unique<Handle>(Handle{index}));
  return reinterpret_cast<joystick_t*>(sim.handles_.back().get());
}

const char* SimulatedJoysticks::Name(int index) {
  return current_->joysticks_.at(index).name.c_str();
}

int SimulatedJoysticks::NumAxes(joystick_t* joystick) {
  const Handle* handle = reinterpret_cast<Handle*>(joystick);
  return static_cast<int>(current_->joysticks_.at(handle->index).axes.size());
}

int SimulatedJoysticks::GetAxis(joystick_t* joystick, int axis) {
  const Handle* handle = reinterpret_cast<Handle*>(joystick);
  return current_->joysticks_.at(handle->index).axes.at(axis);
}

void SimulatedJoysticks::Close(joystick_t* joystick) {
  SimulatedJoysticks& sim = *current_;
  const auto* handle = reinterpret_cast<Handle*>(joystick);
  auto it = std::find_if(sim.handles_.begin(), sim.handles_.end(),
                         [handle](const auto& open) { return open.get() == handle; });
  // A failed ASSERT returns here, so a second close of the same handle neither erases end() nor
  // lowers open_now_.
  ASSERT_NE(it, sim.handles_.end()) << "closed a joystick that is not open";
  sim.handles_.erase(it);
  --sim.open_now_;
}

void SimulatedJoysticks::EnableEvents(int enable) {
  current_->events_enabled_ = enable != 0;
}
