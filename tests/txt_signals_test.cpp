// The owner of the signals that end the program (txt_signals), with real signals sent to a
// forked child: each child installs the handler, sets its clean-ups and quit request, says it
// is ready, and is then sent the signal by the test, which reads what the child reported
// through a pipe and how it ended.
#include "txt_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Where a child's clean-ups and handlers report, one word a line. Only write() is used: they
// run inside a signal handler.
int report_fd = -1;

void Say(const char* word) {
  [[maybe_unused]] ssize_t n = write(report_fd, word, std::strlen(word));
  n = write(report_fd, "\n", 1);
}

void ScreenCleanup() { Say("screen"); }
void FilesCleanup() { Say("files"); }
void QuitRequest() { Say("quit"); }

// A clean-up during which a second ending signal comes: it must wait for this ending.
void ScreenCleanupRaisingSigint() {
  Say("screen");
  raise(SIGINT);
  Say("screen-done");
}

void PreviousHandler(int sig) {
  Say(sig == SIGTERM ? "previous-term" : "previous");
}

struct ChildEnd {
  std::string report;  // every line the child wrote, in order
  bool exited = false;
  int exit_status = -1;
  int signal = 0;      // the signal that ended it, or 0
};

// Runs `prepare` in a forked child, which then says "ready", runs `when_ready` and waits for
// the test to let it go (its control pipe closes), says "alive" and exits 0. The test sends it
// `send` once it is ready (0: none), and gives back what it reported and how it ended.
ChildEnd RunChild(const std::function<void()>& prepare, int send,
                  const std::function<void()>& when_ready = [] {}) {
  int report[2];
  int control[2];
  if (pipe(report) != 0 || pipe(control) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    close(control[1]);
    report_fd = report[1];
    prepare();
    Say("ready");
    when_ready();
    char byte;
    // A read interrupted by a handler is restarted (SA_RESTART) or tried again.
    while (read(control[0], &byte, 1) != 0) {
    }
    Say("alive");
    _exit(0);
  }
  close(report[1]);
  close(control[0]);

  std::string text;
  bool sent = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    if (!sent && text.find("ready\n") != std::string::npos) {
      if (send != 0) kill(child, send);
      sent = true;
      // A child that lives on after the signal is let go.
      close(control[1]);
      control[1] = -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ADD_FAILURE() << "the child did not end; it said: " << text;
      kill(child, SIGKILL);
      break;
    }
    pollfd fd = {report[0], POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(report[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  if (control[1] >= 0) close(control[1]);
  close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ChildEnd end;
  end.report = text;
  end.exited = WIFEXITED(status);
  end.exit_status = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

// A child as the program sets itself up: both clean-ups, the handler installed.
void InstallWithBothCleanups() {
  TXT_InstallEndingSignals();
  TXT_SetEndingCleanup(TXT_CLEANUP_SCREEN, ScreenCleanup);
  TXT_SetEndingCleanup(TXT_CLEANUP_FILES, FilesCleanup);
}

// The crash signals' actions as a child without a sanitizer's handlers has them, so that the
// signal ends it by its default action after the clean-ups.
void DefaultCrashActions() {
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, SIG_DFL);
}

TEST(EndingSignals, EachRunsTheCleanupsInOrderAndEndsTheProgramByItself) {
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(sig));
    const ChildEnd end = RunChild(
        [] {
          DefaultCrashActions();
          InstallWithBothCleanups();
        },
        sig);
    EXPECT_EQ(end.report, "ready\nscreen\nfiles\n");
    EXPECT_EQ(end.signal, sig);
  }
}

TEST(EndingSignals, AFaultOfTheProgramItselfRunsTheCleanups) {
  const ChildEnd end = RunChild(
      [] {
        DefaultCrashActions();
        InstallWithBothCleanups();
        // A write to a page that may only be read: a real fault, which no sanitizer's own
        // checks take for a bug of theirs to report first.
        void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) _exit(3);
        Say("faulting");
        *static_cast<volatile int*>(page) = 1;
      },
      0);
  EXPECT_EQ(end.report, "faulting\nscreen\nfiles\n");
  EXPECT_EQ(end.signal, SIGSEGV);
}

TEST(EndingSignals, ACleanupLeftUnsetOrTakenBackIsSkipped) {
  const ChildEnd end = RunChild(
      [] {
        InstallWithBothCleanups();
        TXT_SetEndingCleanup(TXT_CLEANUP_SCREEN, nullptr);
      },
      SIGHUP);
  EXPECT_EQ(end.report, "ready\nfiles\n");
  EXPECT_EQ(end.signal, SIGHUP);
}

TEST(EndingSignals, ASecondSignalWaitsUntilTheFirstHasDoneItsCleanups) {
  const ChildEnd end = RunChild(
      [] {
        InstallWithBothCleanups();
        TXT_SetEndingCleanup(TXT_CLEANUP_SCREEN, ScreenCleanupRaisingSigint);
      },
      SIGHUP);
  // Each clean-up once, whole, and the first signal is the one that ends the program.
  EXPECT_EQ(end.report, "ready\nscreen\nscreen-done\nfiles\n");
  EXPECT_EQ(end.signal, SIGHUP);
}

TEST(EndingSignals, AQuitRequestReachesTheOpenScreenForItsSignalsAlone) {
  struct Case {
    int sig;
    const char* report;
    int ended_by;  // 0: the program goes on and exits by itself
  };
  const Case cases[] = {
      {SIGTERM, "ready\nquit\nalive\n", 0},
      {SIGINT, "ready\nquit\nalive\n", 0},
      {SIGHUP, "ready\nscreen\nfiles\n", SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.sig));
    const ChildEnd end = RunChild(
        [] {
          InstallWithBothCleanups();
          TXT_SetQuitRequest(TXT_SignalBit(SIGTERM) | TXT_SignalBit(SIGINT), QuitRequest);
        },
        c.sig);
    EXPECT_EQ(end.report, c.report);
    EXPECT_EQ(end.signal, c.ended_by);
    if (c.ended_by == 0) {
      EXPECT_TRUE(end.exited);
      EXPECT_EQ(end.exit_status, 0);
    }
  }
}

TEST(EndingSignals, WithTheQuitRequestTakenBackTheSignalEndsTheProgramAgain) {
  const ChildEnd end = RunChild(
      [] {
        InstallWithBothCleanups();
        TXT_SetQuitRequest(TXT_SignalBit(SIGTERM), QuitRequest);
        TXT_SetQuitRequest(0, nullptr);
      },
      SIGTERM);
  EXPECT_EQ(end.report, "ready\nscreen\nfiles\n");
  EXPECT_EQ(end.signal, SIGTERM);
}

TEST(EndingSignals, EachQuitRequestIsCounted) {
  // The count a wait compares with what it saw before (TXT_QuitRequestCount).
  const ChildEnd end = RunChild(
      [] {
        InstallWithBothCleanups();
        TXT_SetQuitRequest(TXT_SignalBit(SIGTERM), QuitRequest);
        const unsigned long before = TXT_QuitRequestCount();
        raise(SIGTERM);
        raise(SIGTERM);
        Say(TXT_QuitRequestCount() - before == 2 ? "counted-two" : "miscounted");
        // A signal that ends the program is no quit request.
        TXT_SetQuitRequest(0, nullptr);
      },
      0);
  EXPECT_EQ(end.report, "quit\nquit\ncounted-two\nready\nalive\n");
  EXPECT_TRUE(end.exited);
}

// A wait on a pipe that nobody writes, as long as `timeout_ms`, reported by how it ended.
void WaitUnlessQuitRequested(unsigned long seen, int timeout_ms) {
  int quiet[2];
  if (pipe(quiet) != 0) _exit(3);
  pollfd fd = {quiet[0], POLLIN, 0};
  // One call: the request's signal interrupts it, and it must say why.
  const int answer = TXT_PollUnlessQuitRequested(&fd, 1, timeout_ms, seen);
  Say(answer == TXT_QUIT_REQUESTED ? "wait-ended-by-quit" : answer == 0 ? "wait-timed-out" : "wait-other");
}

// The count of quit requests when the child said it was ready, before any signal of the test.
unsigned long seen_when_ready = 0;

void InstallWithQuitRequest() {
  InstallWithBothCleanups();
  TXT_SetQuitRequest(TXT_SignalBit(SIGTERM), QuitRequest);
  seen_when_ready = TXT_QuitRequestCount();
}

TEST(EndingSignals, AWaitEndsAtOnceForAQuitRequestThatComesDuringIt) {
  // Far longer than the test's own limit: only the request can end the wait in time.
  const ChildEnd end = RunChild(InstallWithQuitRequest, SIGTERM,
                                [] { WaitUnlessQuitRequested(seen_when_ready, 60000); });
  EXPECT_EQ(end.report, "ready\nquit\nwait-ended-by-quit\nalive\n");
  EXPECT_TRUE(end.exited);
}

TEST(EndingSignals, AWaitEndsAtOnceForAQuitRequestThatCameSinceItsCount) {
  const ChildEnd end = RunChild(
      [] {
        InstallWithQuitRequest();
        const unsigned long seen = TXT_QuitRequestCount();
        raise(SIGTERM);
        WaitUnlessQuitRequested(seen, 60000);
      },
      0);
  EXPECT_EQ(end.report, "quit\nwait-ended-by-quit\nready\nalive\n");
}

TEST(EndingSignals, AWaitWithoutAQuitRequestTimesOutAndOtherSignalsStillEndTheProgram) {
  const ChildEnd timed_out = RunChild(InstallWithQuitRequest, 0,
                                      [] { WaitUnlessQuitRequested(seen_when_ready, 20); });
  EXPECT_EQ(timed_out.report, "ready\nwait-timed-out\nalive\n");

  const ChildEnd hung_up = RunChild(InstallWithQuitRequest, SIGHUP,
                                    [] { WaitUnlessQuitRequested(seen_when_ready, 60000); });
  EXPECT_EQ(hung_up.report, "ready\nscreen\nfiles\n");
  EXPECT_EQ(hung_up.signal, SIGHUP);
}

TEST(EndingSignals, ASignalIgnoredBeforehandStaysIgnored) {
  const ChildEnd end = RunChild(
      [] {
        std::signal(SIGHUP, SIG_IGN);
        InstallWithBothCleanups();
        TXT_InstallEndingSignals();  // again, as every part that needs a clean-up does
      },
      SIGHUP);
  EXPECT_EQ(end.report, "ready\nalive\n");
  EXPECT_TRUE(end.exited);
}

TEST(EndingSignals, AHandlerInPlaceBeforehandRunsAfterTheCleanups) {
  const ChildEnd end = RunChild(
      [] {
        struct sigaction own {};
        own.sa_handler = PreviousHandler;
        sigemptyset(&own.sa_mask);
        sigaction(SIGTERM, &own, nullptr);
        InstallWithBothCleanups();
      },
      SIGTERM);
  // The earlier handler does not end the process: it goes on and exits by itself.
  EXPECT_EQ(end.report, "ready\nscreen\nfiles\nprevious-term\nalive\n");
  EXPECT_TRUE(end.exited);
}

TEST(EndingSignals, AHandlerThatTookTheSignalOverIsPutBehindOnTheNextInstall) {
  const ChildEnd end = RunChild(
      [] {
        InstallWithBothCleanups();
        // A library that installs its own handler meanwhile (as SDL may).
        struct sigaction own {};
        own.sa_handler = PreviousHandler;
        sigemptyset(&own.sa_mask);
        sigaction(SIGTERM, &own, nullptr);
        TXT_InstallEndingSignals();
      },
      SIGTERM);
  EXPECT_EQ(end.report, "ready\nscreen\nfiles\nprevious-term\nalive\n");
}

TEST(EndingSignals, EndingAsBySignalRunsTheCleanupsEvenWhenTheSignalIsIgnored) {
  const ChildEnd end = RunChild(
      [] {
        std::signal(SIGHUP, SIG_IGN);
        InstallWithBothCleanups();
        TXT_EndAsBySignal(SIGHUP);
      },
      0);
  EXPECT_EQ(end.report, "screen\nfiles\n");
  EXPECT_EQ(end.signal, SIGHUP);
}

}  // namespace
