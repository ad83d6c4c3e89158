// The signals that end the program, with one owner. TXT_InstallEndingSignals (TXT_Init calls
// it, and so does every part of the program that needs a clean-up however the program ends)
// installs one handler for SIGHUP, SIGINT, SIGQUIT and SIGTERM and for the crash signals
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. It stays in place until the program ends; nothing
// else of the program installs or restores a handler of these signals. A signal that is ignored
// when the handlers are installed (as under nohup) stays ignored.
//
// An ending signal either asks the open screen to close, as its close button does (see
// TXT_SetQuitRequest), or ends the program: the clean-ups run in the order of their stages, and
// the signal then goes on to what it did before the handler was installed (its default action,
// as a rule), so the program ends by that signal.
#pragma once

#include <poll.h>

enum txt_cleanup_stage_t {
  TXT_CLEANUP_SCREEN,  // give the terminal back as it was found
  TXT_CLEANUP_FILES,   // remove the program's temporary files
  TXT_NUM_CLEANUP_STAGES,
};

void TXT_InstallEndingSignals();

// Sets the clean-up of `stage` (NULL: none). It runs inside a signal handler, so it may only make
// async-signal-safe calls; it may also run after an ordinary clean-up has already run.
void TXT_SetEndingCleanup(txt_cleanup_stage_t stage, void (*cleanup)());

// While `request` is set, the ending signals in `signals` (a mask of 1 << signal number) call it
// instead of ending the program; NULL lets them end it again. `request` runs inside the handler.
void TXT_SetQuitRequest(unsigned long signals, void (*request)());

// How many times an ending signal has called the quit request so far.
unsigned long TXT_QuitRequestCount();

// What TXT_PollUnlessQuitRequested answers when a quit request came.
inline constexpr int TXT_QUIT_REQUESTED = -2;

// Waits as poll() does, for up to timeout_ms (negative: no limit), but ends at once with
// TXT_QUIT_REQUESTED when the count of quit requests is no longer `seen` (a
// TXT_QuitRequestCount taken before), whether the request came before the wait or during it:
// for a wait inside a callback that must not hold back the user's wish to quit. Answers poll's
// answer otherwise (-1 with errno EINTR when another signal's handler ran).
int TXT_PollUnlessQuitRequested(pollfd* fds, nfds_t count, int timeout_ms, unsigned long seen);

// Ends the program as the signal `sig` would if it arrived now, the clean-ups included, even
// when the signal is ignored: for a hang-up noticed otherwise than by SIGHUP.
[[noreturn]] void TXT_EndAsBySignal(int sig);

inline constexpr unsigned long TXT_SignalBit(int sig) { return 1ul << sig; }
