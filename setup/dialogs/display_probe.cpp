#include "display_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "txt_sdl.h"
#include "txt_signals.h"

namespace {

// Long enough for a display over a network, short enough not to hang the dialog.
constexpr int kProbeTimeoutMs = 4000;

void WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

// The child: never returns.
[[noreturn]] void AnswerInChild(int out, pid_t parent) {
  // It ends with the program, however the program ends (SIGKILL included), so that a display
  // that never answers holds no process after it. A program that ended before this was set is
  // seen by the child's new parent.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) {
    _exit(1);
  }
  // Whatever happens here must not touch the terminal the parent shows its screen on: default
  // signal actions (the parent's handlers would give the terminal back), no standard streams,
  // no controlling terminal.
  for (int sig = 1; sig < NSIG; ++sig) {
    std::signal(sig, SIG_DFL);
  }
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  setsid();
  // The terminal's own SDL video (its dummy driver) gives way to the window's display.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  std::string why;
  if (!TXT_OpenWindowDisplay(&why)) {
    _exit(1);
  }
  display_answers_t answers;
  for (std::size_t i = 0; i < answers.modes.size(); ++i) {
    answers.modes[i] = AskSdlForFullscreenModes(pixel_depths[i].bpp);
  }
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info != nullptr && info->vfmt != nullptr) {
    answers.current_bpp = info->vfmt->BitsPerPixel;
  }
  const std::vector<int> numbers = EncodeDisplayAnswers(answers);
  WriteAll(out, numbers.data(), numbers.size() * sizeof(int));
  _exit(0);
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::vector<int> EncodeDisplayAnswers(const display_answers_t& answers) {
  std::vector<int> numbers;
  for (const mode_list_t& list : answers.modes) {
    numbers.push_back(static_cast<int>(list.kind));
    numbers.push_back(static_cast<int>(list.modes.size()));
    for (const screen_mode_t& mode : list.modes) {
      numbers.push_back(mode.w);
      numbers.push_back(mode.h);
    }
  }
  numbers.push_back(answers.current_bpp.value_or(0));
  return numbers;
}

std::optional<display_answers_t> DecodeDisplayAnswers(const std::vector<int>& numbers) {
  display_answers_t answers;
  std::size_t at = 0;
  auto next = [&](int* value) {
    if (at >= numbers.size()) return false;
    *value = numbers[at++];
    return true;
  };
  for (mode_list_t& list : answers.modes) {
    int kind = 0;
    int count = 0;
    if (!next(&kind) || !next(&count) || kind < 0 || kind > 2 || count < 0 ||
        static_cast<std::size_t>(count) > (numbers.size() - at) / 2) {
      return std::nullopt;
    }
    list.kind = static_cast<mode_list_kind_t>(kind);
    for (int i = 0; i < count; ++i) {
      screen_mode_t mode = {};
      next(&mode.w);
      next(&mode.h);
      list.modes.push_back(mode);
    }
  }
  int bpp = 0;
  if (!next(&bpp) || at != numbers.size()) {
    return std::nullopt;
  }
  if (bpp > 0) {
    answers.current_bpp = bpp;
  }
  return answers;
}

std::optional<display_answers_t> ProbeDisplay(probe_end_t* how) {
  probe_end_t ignored;
  probe_end_t& end = how != nullptr ? *how : ignored;
  end = probe_end_t::no_display;
  // A quit request from here on ends the wait at once.
  const unsigned long quit_requests_seen = TXT_QuitRequestCount();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(fds[0]);
    AnswerInChild(fds[1], parent);
  }
  close(fds[1]);

  std::vector<char> bytes;
  const int64_t deadline = NowMs() + kProbeTimeoutMs;
  bool complete = false;
  end = probe_end_t::no_answer_in_time;
  for (;;) {
    const int64_t left = deadline - NowMs();
    if (left <= 0) break;
    pollfd fd = {fds[0], POLLIN, 0};
    const int ready = TXT_PollUnlessQuitRequested(&fd, 1, static_cast<int>(left), quit_requests_seen);
    if (ready == TXT_QUIT_REQUESTED) {
      end = probe_end_t::quit_requested;
      break;
    }
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      complete = n == 0;
      break;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  close(fds[0]);
  if (!complete) {
    kill(child, SIGKILL);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!complete) {
    return std::nullopt;
  }
  end = probe_end_t::no_display;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.size() % sizeof(int) != 0) {
    return std::nullopt;
  }
  std::vector<int> numbers(bytes.size() / sizeof(int));
  std::memcpy(numbers.data(), bytes.data(), bytes.size());
  std::optional<display_answers_t> answers = DecodeDisplayAnswers(numbers);
  if (answers) end = probe_end_t::answered;
  return answers;
}

mode_list_t AskSdlForFullscreenModes(int bpp) {
  SDL_PixelFormat format = {};
  format.BitsPerPixel = static_cast<Uint8>(bpp);
  format.BytesPerPixel = static_cast<Uint8>((bpp + 7) / 8);
  SDL_Rect** rects = SDL_ListModes(&format, SDL_FULLSCREEN);
  mode_list_t answer;
  if (rects == nullptr) {
    answer.kind = mode_list_kind_t::none;
  } else if (rects == reinterpret_cast<SDL_Rect**>(-1)) {
    answer.kind = mode_list_kind_t::any;
  } else {
    answer.kind = mode_list_kind_t::list;
    for (SDL_Rect** rect = rects; *rect != nullptr; ++rect) {
      answer.modes.push_back({(*rect)->w, (*rect)->h});
    }
  }
  return answer;
}
