// The display dialog's probe as a process: on an X display that takes the connection and never
// answers, it counts as no display after its time limit, a quit request ends it at once, and
// its child never outlives the probe nor the program, however the program ends.
#include "display_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "txt_signals.h"

namespace {

// An X display that never answers: Linux's abstract socket of a display number no server uses
// (Xlib tries it first), listening and never accepting, so that a client waits for the server's
// greeting for ever. DISPLAY names it while it lives, with no driver named.
class SilentDisplay {
 public:
  SilentDisplay() {
    for (int number = 4300; number < 4400 && fd_ < 0; ++number) {
      struct stat st;
      if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &st) == 0) continue;
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address {};
      address.sun_family = AF_UNIX;
      const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
      std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
      const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
      if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) {
        fd_ = fd;
        display_ = ":" + std::to_string(number);
      } else {
        close(fd);
      }
    }
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
  }
  ~SilentDisplay() {
    if (fd_ >= 0) close(fd_);
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  bool listening() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string display_;
};

// The processes whose parent is `pid`, zombies left out.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> found;
  std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child;
  while (list >> child) found.push_back(child);
  return found;
}

bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t after_name = line.rfind(')');
  return after_name != std::string::npos && line.size() > after_name + 2 && line[after_name + 2] != 'Z';
}

// Waits up to 20 s for what `done` says.
template <typename Done>
bool WaitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Whether this process has no child left, ended or not.
bool NoChildLeft() {
  return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

TEST(DisplayProbeProcess, ADisplayThatDoesNotAnswerIsNoDisplayAndItsChildIsEnded) {
  SilentDisplay silent;
  ASSERT_TRUE(silent.listening());
  probe_end_t how = probe_end_t::answered;
  EXPECT_FALSE(ProbeDisplay(&how).has_value());
  EXPECT_EQ(how, probe_end_t::no_answer_in_time);
  EXPECT_TRUE(NoChildLeft());
}

void NoteQuitRequest() {}

TEST(DisplayProbeProcess, AQuitRequestEndsTheProbeAtOnce) {
  SilentDisplay silent;
  ASSERT_TRUE(silent.listening());
  TXT_InstallEndingSignals();
  TXT_SetQuitRequest(TXT_SignalBit(SIGTERM), NoteQuitRequest);
  const pid_t program = getpid();
  // A user's SIGTERM, once the probe's child is there.
  const pid_t sender = fork();
  if (sender == 0) {
    WaitFor([&] {
      for (const pid_t child : ChildrenOf(program)) {
        if (child != getpid()) return true;
      }
      return false;
    });
    kill(program, SIGTERM);
    _exit(0);
  }
  probe_end_t how = probe_end_t::answered;
  EXPECT_FALSE(ProbeDisplay(&how).has_value());
  TXT_SetQuitRequest(0, nullptr);
  EXPECT_EQ(how, probe_end_t::quit_requested);
  int status = 0;
  waitpid(sender, &status, 0);
  EXPECT_TRUE(NoChildLeft());
}

TEST(DisplayProbeProcess, ItsChildEndsWithTheProgramEvenWhenTheProgramIsKilled) {
  SilentDisplay silent;
  ASSERT_TRUE(silent.listening());
  const pid_t program = fork();
  if (program == 0) {
    ProbeDisplay();
    _exit(0);
  }
  std::optional<pid_t> probe;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<pid_t> children = ChildrenOf(program);
    if (!children.empty()) probe = children.front();
    return probe.has_value();
  }));
  kill(program, SIGKILL);
  int status = 0;
  waitpid(program, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_TRUE(WaitFor([&] { return !Running(*probe); })) << "the probe's child outlived the program";
  if (Running(*probe)) kill(*probe, SIGKILL);
}

}  // namespace
