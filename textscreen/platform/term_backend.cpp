// Terminal back end of the text screen: the 80 x 25 cells drawn at the top left of a plain
// terminal, keys and mouse reports read from it. terminfo says what the terminal is and can
// do (term_caps); cells go out through the frame writer, one write() per refresh;
// input goes through the input decoder.
//
// The terminal is always given back as it was found (modes, cursor, auto-wrap, alternate
// screen, mouse reporting): at shutdown, at exit, before another program runs, on suspend, and
// as the first clean-up of every signal that ends the program (txt_signals owns those: SIGHUP,
// SIGINT and SIGQUIT end it without saving, and so do the crash signals). SIGTERM asks the
// program to quit as the window's close button does. SDL's dummy video driver runs beside it, so that the
// setup program's own SDL calls stay harmless and joystick events still arrive.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "txt_backend.h"
#include "txt_keys.h"
#include "txt_signals.h"
#include "term_caps.h"
#include "term_frame.h"
#include "term_input.h"

namespace {

// Each mode its own sequence: some terminals ignore a combined one.
constexpr char kTakeModes[] =
    "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr char kGiveBackModes[] =
    "\x1b[0m\x1b(B\x0f\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;

// Shared with the signal handlers.
termios saved_modes;
termios raw_modes;
volatile sig_atomic_t modes_taken = 0;     // our modes are on the terminal now
volatile sig_atomic_t terminal_wanted = 0; // the screen is open and not handed over
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t quit_asked = 0;
int wake_pipe[2] = {-1, -1};

struct HandledSignal {
  int number;
  void (*handler)(int);
  struct sigaction previous;
  bool installed;
};

void OnStop(int sig);
void OnContinue(int sig);
void OnWake(int sig);

// The ending signals belong to txt_signals; these are the terminal's own.
HandledSignal handled[] = {
    {SIGTSTP, OnStop, {}, false},
    {SIGCONT, OnContinue, {}, false},
    {SIGWINCH, OnWake, {}, false},
};

// Output goes through a descriptor of its own on the terminal, opened without blocking, so that
// a terminal that stops reading holds the program only where it chooses to wait (the terminal's
// own descriptors, which the shell shares, keep their flags). Where none can be opened, the
// standard output is written as it is.
volatile sig_atomic_t out_fd = kOutFd;

// How long a quit request (SIGTERM) waits for a terminal that does not read before it ends the
// program, and how long a signal handler waits to give the terminal back.
constexpr int kQuitWhileStuckMs = 2000;
// How long after a frame that changed other rows than the focus's the cursor moves onto the
// focus (term_frame.h): long enough for a screen reader to have taken the frame as one change.
constexpr int kFocusAfterMs = 25;
constexpr int kHandlerWriteMs = 1000;

// A monotonic clock in milliseconds that a signal handler may read.
int64_t ClockMs() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes what the terminal takes within `limit_ms`; async-signal-safe, for the handlers.
void WriteWithin(const char* data, size_t size, int limit_ms) {
  const int64_t end = ClockMs() + limit_ms;
  while (size > 0) {
    const ssize_t n = write(out_fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int64_t left = end - ClockMs();
    if (n == 0 || errno != EAGAIN || left <= 0) return;
    pollfd out = {out_fd, POLLOUT, 0};
    poll(&out, 1, static_cast<int>(left));
  }
}

// Writes everything, waiting for the terminal as long as it takes; a signal still ends the
// program meanwhile, and a quit request that the terminal leaves unread for a while ends it
// as SIGTERM does when no screen is open.
void WriteAll(const char* data, size_t size) {
  int64_t stuck_since = -1;  // when a quit request found the output waiting
  while (size > 0) {
    const ssize_t n = write(out_fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      stuck_since = -1;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) return;  // the terminal is gone: the input says so next
    if (quit_asked) {
      if (stuck_since < 0) stuck_since = ClockMs();
      if (ClockMs() - stuck_since >= kQuitWhileStuckMs) TXT_EndAsBySignal(SIGTERM);
    }
    pollfd out = {out_fd, POLLOUT, 0};
    poll(&out, 1, quit_asked ? 100 : -1);
  }
}

// The terminal given back: waiting for it to take the sequences (`within_ms` < 0) or not longer
// than that (in a signal handler, where the modes are then set at once rather than after the
// output has drained). Async-signal-safe with a limit.
void GiveBackModesWithin(int within_ms) {
  if (!modes_taken) return;
  if (within_ms < 0) {
    WriteAll(kGiveBackModes, sizeof kGiveBackModes - 1);
    tcsetattr(kInFd, TCSADRAIN, &saved_modes);
  } else {
    WriteWithin(kGiveBackModes, sizeof kGiveBackModes - 1, within_ms);
    tcsetattr(kInFd, TCSANOW, &saved_modes);
  }
  modes_taken = 0;
}

void GiveBackModes() { GiveBackModesWithin(-1); }

// The clean-up of an ending signal and of a suspend.
void GiveBackModesAtOnce() { GiveBackModesWithin(kHandlerWriteMs); }

void TakeModesWithin(int within_ms) {
  if (within_ms < 0) {
    tcsetattr(kInFd, TCSADRAIN, &raw_modes);
    WriteAll(kTakeModes, sizeof kTakeModes - 1);
  } else {
    tcsetattr(kInFd, TCSANOW, &raw_modes);
    WriteWithin(kTakeModes, sizeof kTakeModes - 1, within_ms);
  }
  modes_taken = 1;
}

void TakeModes() { TakeModesWithin(-1); }

void Wake() {
  if (wake_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
  }
}

void OnStop(int sig) {
  const int saved_errno = errno;
  GiveBackModesAtOnce();
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours;
  sigaction(sig, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);  // stops here until SIGCONT
  sigaction(sig, &ours, nullptr);
  // An orphaned process group is not stopped at all; either way the screen comes back.
  if (terminal_wanted && !modes_taken) {
    TakeModesWithin(kHandlerWriteMs);
    continued = 1;
    Wake();
  }
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  // After a stop the terminal may have been set up anew by the shell: take it again.
  if (terminal_wanted) {
    TakeModesWithin(kHandlerWriteMs);
    continued = 1;
    Wake();
  }
  errno = saved_errno;
}

void OnWake(int) {
  const int saved_errno = errno;
  resized = 1;
  Wake();
  errno = saved_errno;
}

// SIGTERM, while the screen is open, asks to quit as the window's close button does.
void RequestQuit() {
  const int saved_errno = errno;
  quit_asked = 1;
  Wake();
  errno = saved_errno;
}

void InstallHandlers() {
  for (HandledSignal& s : handled) {
    struct sigaction action = {};
    action.sa_handler = s.handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction previous;
    sigaction(s.number, nullptr, &previous);
    // A signal the program was told to ignore (nohup) stays ignored.
    if (previous.sa_handler == SIG_IGN && s.number != SIGWINCH) continue;
    sigaction(s.number, &action, &s.previous);
    s.installed = true;
  }
}

void RemoveHandlers() {
  for (HandledSignal& s : handled) {
    if (s.installed) {
      sigaction(s.number, &s.previous, nullptr);
      s.installed = false;
    }
  }
}

void GiveBackAtExit() {
  terminal_wanted = 0;
  GiveBackModes();
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Terminal {
  Terminal(const txt_term_caps_t& found, const txt_rgb_t* palette)
      : caps(found), writer(found, palette) {}
  txt_term_caps_t caps;
  TermFrameWriter writer;
  TermInputDecoder decoder;
  int width = TXT_SCREEN_W;
  int height = TXT_SCREEN_H;
  bool size_message_shown = false;
  bool input_closed = false;
  bool sdl_video = false;
  int mouse_x = 0;
  int mouse_y = 0;
  unsigned modifiers = 0;
};

std::optional<Terminal> terminal;
// What the interface keeps for the back end, while the screen is open.
const txt_backend_host_t* host = nullptr;
bool exit_hook_installed = false;

void ReadSize() {
  winsize ws = {};
  if (ioctl(kOutFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    terminal->width = ws.ws_col;
    terminal->height = ws.ws_row;
  }
}

bool TooSmall() {
  return terminal->width < TXT_SCREEN_W || terminal->height < TXT_SCREEN_H;
}

void ShowSizeMessage() {
  char text[200];
  const int n = std::snprintf(text, sizeof text,
                              "\x1b[0m\x1b(B\x1b[H\x1b[2J"
                              "The setup screen needs a terminal of %d x %d."
                              "\x1b[2;1HThis one is %d x %d: please make it larger.",
                              TXT_SCREEN_W, TXT_SCREEN_H, terminal->width, terminal->height);
  WriteAll(text, static_cast<size_t>(n));
  terminal->size_message_shown = true;
}

void ReadInput() {
  if (terminal->input_closed) return;
  char buf[512];
  for (;;) {
    pollfd fd = {kInFd, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) return;
    const ssize_t n = read(kInFd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      // A terminal reports end of file or an error only once it is gone: that is a hang-up,
      // also where SIGHUP is ignored (as under nohup) or never came.
      terminal->input_closed = true;
      TXT_EndAsBySignal(SIGHUP);
    }
    terminal->decoder.Feed(std::string_view(buf, static_cast<size_t>(n)), NowMs());
    if (static_cast<size_t>(n) < sizeof buf) return;
  }
}

void DrainWakePipe() {
  char buf[64];
  while (read(wake_pipe[0], buf, sizeof buf) > 0) {
  }
}

// True while joystick events have to be fetched by SDL: then the wait wakes now and then.
bool JoystickNeedsPumping() {
  if (!terminal->sdl_video || !SDL_WasInit(SDL_INIT_JOYSTICK)) return false;
  if (SDL_JoystickEventState(SDL_QUERY) != SDL_ENABLE) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickOpened(i)) return true;
  }
  return false;
}

// SDL's video subsystem on its dummy driver, opened as any subsystem is (so that the rest of
// the program sees video as initialised), with the user's SDL_VIDEODRIVER left as it was.
bool OpenDummyVideo() {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  const std::optional<std::string> users = named ? std::optional<std::string>(named) : std::nullopt;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) >= 0;
  if (users) {
    setenv("SDL_VIDEODRIVER", users->c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  return opened;
}

// ---------------------------------------------------------------------------------------------
// The operations

int TermInit(const txt_backend_host_t* given) {
  host = given;
  if (!isatty(kInFd) || !isatty(kOutFd) || tcgetattr(kInFd, &saved_modes) != 0) {
    return 0;
  }
  raw_modes = saved_modes;
  raw_modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  // ISIG stays: Ctrl-C and Ctrl-Z keep their meaning.
  raw_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // Carriage returns reach the terminal as written: the frame writer moves the cursor with
  // them.
  raw_modes.c_oflag &= ~static_cast<tcflag_t>(OCRNL | ONOCR);
  raw_modes.c_cc[VMIN] = 1;
  raw_modes.c_cc[VTIME] = 0;

  // A terminal that cannot place its cursor (TERM=dumb, say) cannot show the screen: nothing is
  // written to it and the screen does not open.
  const txt_term_caps_t caps = TXT_DetectTerminalCaps(kOutFd);
  if (!caps.cursor_addressing) {
    return 0;
  }
  terminal.emplace(caps, host->palette);
  terminal->decoder = TermInputDecoder(TXT_EscapeDelayFromEnv(std::getenv("ESCDELAY")));
  terminal->decoder.SetKeyMapping(host->key_mapping != 0);
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  const int own_out = open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (own_out >= 0 && isatty(own_out)) {
    out_fd = own_out;
  } else if (own_out >= 0) {
    close(own_out);
  }

  InstallHandlers();
  TXT_SetEndingCleanup(TXT_CLEANUP_SCREEN, GiveBackModesAtOnce);
  TXT_SetQuitRequest(TXT_SignalBit(SIGTERM), RequestQuit);
  terminal->sdl_video = OpenDummyVideo();
  if (!exit_hook_installed) {
    std::atexit(GiveBackAtExit);
    exit_hook_installed = true;
  }
  terminal_wanted = 1;
  resized = 0;
  continued = 0;
  quit_asked = 0;
  TakeModes();
  ReadSize();
  terminal->writer.RequestRepaint();
  return 1;
}

void TermShutdown() {
  if (!terminal) return;
  terminal_wanted = 0;
  GiveBackModes();
  // What the terminal still sends (a mouse report on its way) must not reach the shell.
  tcflush(kInFd, TCIFLUSH);
  if (terminal->sdl_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  TXT_SetQuitRequest(0, nullptr);
  TXT_SetEndingCleanup(TXT_CLEANUP_SCREEN, nullptr);
  RemoveHandlers();
  if (out_fd != kOutFd) {
    const int own_out = out_fd;
    out_fd = kOutFd;
    close(own_out);
  }
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  terminal.reset();
}

// The writer compares every cell with what the terminal shows, so a refresh of a part is one
// of the whole screen, at no more cost.
void TermRefresh(const txt_refresh_t& refresh) {
  if (!terminal || !modes_taken) return;
  if (TooSmall()) {
    if (!terminal->size_message_shown) ShowSizeMessage();
    return;
  }
  if (terminal->size_message_shown) {
    terminal->size_message_shown = false;
    terminal->writer.RequestRepaint();
  }
  // Nothing is redrawn for a blink: a terminal that does not blink shows blinking cells
  // steady, in their shown phase (a screen reader would read each phase's line again).
  const TermFrameWriter::Parts frame = terminal->writer.FrameInParts(refresh.cells, true);
  if (!frame.cells.empty()) WriteAll(frame.cells.data(), frame.cells.size());
  if (!frame.onto_focus.empty()) {
    // A reader takes what arrives at once as one change of the screen: the move onto the
    // focus comes a moment later, on its own, unless a key is already waiting.
    pollfd in = {kInFd, POLLIN, 0};
    poll(&in, terminal->input_closed ? 0 : 1, kFocusAfterMs);
    WriteAll(frame.onto_focus.data(), frame.onto_focus.size());
  }
}

uint32_t TermClock() {
  return static_cast<uint32_t>(NowMs());
}

// Blinking cells never wake the wait: the terminal blinks them, or they are shown steady.
void TermSleep(int timeout, bool) {
  if (!terminal || timeout < 0) return;
  if (resized || continued || quit_asked) return;
  if (terminal->sdl_video && SDL_PollEvent(nullptr)) return;
  const int64_t now = NowMs();
  int64_t wait = timeout > 0 ? timeout : -1;
  auto limit = [&](int64_t ms) {
    if (ms < 0) ms = 0;
    if (wait < 0 || ms < wait) wait = ms;
  };
  const int64_t deadline = terminal->decoder.Deadline();
  if (deadline >= 0) limit(deadline - now);
  if (JoystickNeedsPumping()) limit(10);

  pollfd fds[2];
  nfds_t count = 0;
  if (!terminal->input_closed) fds[count++] = {kInFd, POLLIN, 0};
  if (wake_pipe[0] >= 0) fds[count++] = {wake_pipe[0], POLLIN, 0};
  poll(fds, count, static_cast<int>(wait));
  if (wake_pipe[0] >= 0) DrainWakePipe();
}

void TermSetWindowTitle(const char*) {
  // A terminal's title belongs to its user's shell; it is left alone.
}

int TermGetChar() {
  if (!terminal) return -1;
  SDL_Event event;
  while (terminal->sdl_video && SDL_PollEvent(&event)) {
    if (host->offer_event(&event)) continue;
    if (event.type == SDL_QUIT) return KEY_ESCAPE;
  }
  if (quit_asked) {
    quit_asked = 0;
    return KEY_ESCAPE;
  }
  if (resized || continued) {
    resized = 0;
    continued = 0;
    ReadSize();
    terminal->writer.RequestRepaint();
    terminal->size_message_shown = false;
    return 0;
  }
  ReadInput();
  while (const std::optional<txt_term_event_t> input = terminal->decoder.Next(NowMs())) {
    switch (input->kind) {
      case txt_term_event_kind_t::key:
        terminal->modifiers = input->modifiers;
        return input->code;
      case txt_term_event_kind_t::mouse_button:
        terminal->modifiers = 0;
        terminal->mouse_x = input->x;
        terminal->mouse_y = input->y;
        return input->code;
      case txt_term_event_kind_t::mouse_move:
        if (input->x != terminal->mouse_x || input->y != terminal->mouse_y) {
          terminal->mouse_x = input->x;
          terminal->mouse_y = input->y;
          return 0;
        }
        break;
    }
  }
  return -1;
}

int TermGetModifierState(txt_modifier_t mod) {
  return terminal && (terminal->modifiers & (1u << mod)) ? 1 : 0;
}

void TermGetMousePosition(int* x, int* y) {
  *x = terminal ? terminal->mouse_x : 0;
  *y = terminal ? terminal->mouse_y : 0;
}

void TermSettingsChanged() {
  if (terminal) terminal->decoder.SetKeyMapping(host->key_mapping != 0);
}

// A cell of the terminal is a cell of the screen.
// The cursor rests on the focus after every refresh: screen readers and Braille displays
// follow it.
void TermSetFocus(const txt_focus_t& focus) {
  if (terminal) terminal->writer.SetFocus(focus.x, focus.y, focus.editing);
}

int TermScale() {
  return 1;
}

void TermHandOver() {
  if (!terminal) return;
  terminal_wanted = 0;
  GiveBackModes();
}

// The other program has the terminal meanwhile: nothing of the screen is shown to keep.
void TermWaitShowing(int fd) { TXT_WaitForDescriptor(fd); }

void TermTakeBack() {
  if (!terminal) return;
  terminal_wanted = 1;
  TakeModes();
  ReadSize();
  terminal->writer.RequestRepaint();
  terminal->size_message_shown = false;
}

}  // namespace

const txt_backend_t txt_terminal_backend = {
    .init = TermInit,
    .shutdown = TermShutdown,
    .refresh = TermRefresh,
    .clock_ms = TermClock,
    .sleep = TermSleep,
    .set_window_title = TermSetWindowTitle,
    .get_char = TermGetChar,
    .get_modifier_state = TermGetModifierState,
    .get_mouse_position = TermGetMousePosition,
    .settings_changed = TermSettingsChanged,
    .hand_over = TermHandOver,
    .take_back = TermTakeBack,
    .wait_showing = TermWaitShowing,
    .scale = TermScale,
    .set_focus = TermSetFocus,
};
