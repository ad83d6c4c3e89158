#include "txt_signals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = static_cast<int>(std::size(kEndingSignals));

// What the handler reads. Each is written whole by the program and read whole by the handler.
std::atomic<void (*)()> cleanups[TXT_NUM_CLEANUP_STAGES];
std::atomic<void (*)()> quit_request{nullptr};
std::atomic<unsigned long> quit_signals{0};
std::atomic<unsigned long> quit_requests{0};

struct sigaction before[kSignalCount];  // what each signal did before the handler was installed

static_assert(std::atomic<void (*)()>::is_always_lock_free && std::atomic<unsigned long>::is_always_lock_free,
              "the handler reads these without a lock");

int IndexOf(int sig) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kEndingSignals[i] == sig) return i;
  }
  return -1;
}

void RunCleanups() {
  for (auto& cleanup : cleanups) {
    if (void (*run)() = cleanup.load()) run();
  }
}

// Runs the clean-ups and lets `sig` do what it did before; it is delivered as soon as the
// handler returns (the signal is blocked until then). A fault raised by an instruction comes
// again when the instruction runs again, and meets the same action.
void EndBy(int sig) {
  RunCleanups();
  const int index = IndexOf(sig);
  struct sigaction then {};
  if (index >= 0) then = before[index];
  // Only a handler of its own goes on; an ignored or never-handled signal ends by its default.
  if ((then.sa_flags & SA_SIGINFO) == 0 && (then.sa_handler == SIG_IGN || then.sa_handler == SIG_DFL)) {
    then = {};
    then.sa_handler = SIG_DFL;
    sigemptyset(&then.sa_mask);
  }
  sigaction(sig, &then, nullptr);
  raise(sig);
}

void OnEndingSignal(int sig) {
  const int saved_errno = errno;
  void (*request)() = quit_request.load();
  if (request != nullptr && (quit_signals.load() & TXT_SignalBit(sig)) != 0) {
    request();
    quit_requests.fetch_add(1);
  } else {
    EndBy(sig);
  }
  errno = saved_errno;
}

}  // namespace

void TXT_InstallEndingSignals() {
  struct sigaction own {};
  own.sa_handler = OnEndingSignal;
  own.sa_flags = SA_RESTART;
  // One ending at a time: a second signal waits until the first has done its clean-ups.
  sigemptyset(&own.sa_mask);
  for (const int sig : kEndingSignals) sigaddset(&own.sa_mask, sig);
  // Installing again keeps what is in place: the handler itself, or an ignored signal. A
  // handler that took the signal over since is what the signal does before, and the program's
  // handler goes back in front of it.
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    sigaction(kEndingSignals[i], nullptr, &current);
    const bool simple = (current.sa_flags & SA_SIGINFO) == 0;
    if (simple && (current.sa_handler == OnEndingSignal || current.sa_handler == SIG_IGN)) continue;
    before[i] = current;
    sigaction(kEndingSignals[i], &own, nullptr);
  }
}

void TXT_SetEndingCleanup(txt_cleanup_stage_t stage, void (*cleanup)()) {
  if (stage >= 0 && stage < TXT_NUM_CLEANUP_STAGES) cleanups[stage].store(cleanup);
}

void TXT_SetQuitRequest(unsigned long signals, void (*request)()) {
  quit_request.store(nullptr);
  quit_signals.store(signals);
  quit_request.store(request);
}

unsigned long TXT_QuitRequestCount() {
  return quit_requests.load();
}

int TXT_PollUnlessQuitRequested(pollfd* fds, nfds_t count, int timeout_ms, unsigned long seen) {
  // The signals that may ask to quit are held back from the look at the count until the wait
  // itself lets them in, so that none can come between the two unseen.
  sigset_t quit_signals_set;
  sigemptyset(&quit_signals_set);
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&quit_signals_set, sig);
  sigset_t before_wait;
  sigprocmask(SIG_BLOCK, &quit_signals_set, &before_wait);
  int answer = TXT_QUIT_REQUESTED;
  if (quit_requests.load() == seen) {
    timespec limit {};
    if (timeout_ms >= 0) {
      limit.tv_sec = timeout_ms / 1000;
      limit.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
    }
    answer = ppoll(fds, count, timeout_ms >= 0 ? &limit : nullptr, &before_wait);
    const int poll_errno = errno;
    if (quit_requests.load() != seen) answer = TXT_QUIT_REQUESTED;
    errno = poll_errno;
  }
  const int saved_errno = errno;
  sigprocmask(SIG_SETMASK, &before_wait, nullptr);
  errno = saved_errno;
  return answer;
}

void TXT_EndAsBySignal(int sig) {
  sigset_t block;
  sigfillset(&block);
  sigprocmask(SIG_BLOCK, &block, nullptr);
  RunCleanups();
  struct sigaction end {};
  end.sa_handler = SIG_DFL;
  sigemptyset(&end.sa_mask);
  sigaction(sig, &end, nullptr);
  raise(sig);
  sigset_t only;
  sigfillset(&only);
  sigdelset(&only, sig);
  sigprocmask(SIG_SETMASK, &only, nullptr);  // delivers it
  _exit(128 + sig);
}
