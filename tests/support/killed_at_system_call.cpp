/*
 * Forks a child that asks to be traced, then resumes it from one system-call stop to the next
 * until the wanted call is reached.
 */
#include "killed_at_system_call.h"

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

Traced RunKilledAtSystemCall(int n, const std::function<int()>& work) {
  // Unwritten stdio text would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(90);
    // Holds the child until the parent has set its options.
    raise(SIGSTOP);
    _exit(work());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return Traced::kBroken;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int entries = 0;
  int pass_signal = 0;
  while (true) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, pass_signal) != 0) return Traced::kBroken;
    pass_signal = 0;
    if (waitpid(pid, &status, 0) != pid) return Traced::kBroken;
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? Traced::kFinished : Traced::kBroken;
    if (WIFSIGNALED(status)) return Traced::kBroken;
    // PTRACE_O_TRACESYSGOOD adds 0x80 to system-call stops; another stop is a signal, passed on at
    // the next resume.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_signal = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info {};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) return Traced::kBroken;
    // A call stops at entry and at exit, so only entries are counted.
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY && ++entries == n) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return Traced::kKilled;
    }
  }
}
