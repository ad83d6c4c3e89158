#include "execute.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "m_argv.h"
#include "temp_folder.h"

namespace {

constexpr const char* kResponseFileName = "tessaril.rsp";

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string start_failure;
int start_failure_error = 0;

engine_run_hooks_t run_hooks;

// The folders execvp looks through for a bare name: those of PATH, or the C library's own list
// when PATH is unset.
std::string SearchPath() {
  if (const char* search = std::getenv("PATH")) return search;
  return "/bin:/usr/bin";
}

void NoteStartFailure(const std::string& path, int error) {
  start_failure_error = error;
  start_failure = "Could not start the engine " + path + ": " + std::strerror(error);
  if (path.find('/') != std::string::npos) {
    start_failure += " (it is taken from the folder the setup program was started from)";
  } else {
    start_failure += " (looked for in the folders of PATH: " + SearchPath() + ")";
  }
}

// What execve would answer for the file at `path`, without running it: 0 when it would start
// it; else ENOENT or ENOTDIR for a file that is not there, EACCES for one that cannot be run
// (not a regular file, not executable, on a file system mounted noexec).
int RunError(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EACCES;
  if (faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// Whether execvp goes on to the next folder of the search path after this answer.
bool SearchGoesOn(int error) {
  return error == EACCES || error == ENOENT || error == ENOTDIR || error == ESTALE || error == ENODEV ||
         error == ETIMEDOUT;
}

// What execvp would answer for a bare name: every folder of the search path in turn (an empty
// one is the current folder) until one has a file it can run, or answers what ends the search;
// a file found that cannot be run counts only when no folder has one that can.
int RunErrorOnPath(const std::string& name) {
  const std::string search = SearchPath();
  bool cannot_run = false;
  int error = ENOENT;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = search.find(':', begin);
    const std::string folder = search.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    error = RunError(folder.empty() ? name : folder + "/" + name);
    if (error == 0 || !SearchGoesOn(error)) return error;
    if (error == EACCES) cannot_run = true;
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return cannot_run ? EACCES : error;
}

// A descriptor that becomes ready to read when the child `pid` has ended; -1 where the system
// has none (before Linux 5.3).
int ProcessEndDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Reads the error number a child sends when it could not become the engine; 0 when the pipe
// closed without one (the engine started).
int ReadStartError(int fd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(fd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

std::string TempFile(const char* name) { return PrivateTempFolder() + "/" + name; }

std::unique_ptr<execute_context_t> NewExecuteContext() {
  auto context = std::make_unique<execute_context_t>();
  // A file made now, in the folder the program made: whatever had that name before is gone.
  const int fd = CreateTempFile(kResponseFileName);
  context->response_file = TempFile(kResponseFileName);
  context->stream = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (context->stream == nullptr) {
    if (fd >= 0) close(fd);
    std::fprintf(stderr, "Error opening response file\n");
    std::exit(-1);
  }
  return context;
}

void AddCmdLineParameter(execute_context_t* context, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(context->stream, format, args);
  va_end(args);
  std::fputc('\n', context->stream);
}

int ArgumentNeedsEscape(const char* argument) {
  for (const char* p = argument; *p != '\0'; ++p) {
    if (IsWhiteSpace(*p)) return 1;
  }
  return 0;
}

void PassThroughArguments(execute_context_t* context) {
  for (int i = 1; i < myargc; ++i) {
    if (ArgumentNeedsEscape(myargv[i])) {
      AddCmdLineParameter(context, "\"%s\"", myargv[i]);
    } else {
      AddCmdLineParameter(context, "%s", myargv[i]);
    }
  }
}

std::string GetFullExePath(const char* program) {
  const char* self = (myargc > 0 && myargv != nullptr && myargv[0] != nullptr) ? myargv[0] : "";
  const char* slash = std::strrchr(self, '/');
  if (slash == nullptr) return program;
  return std::string(self, static_cast<std::size_t>(slash - self + 1)) + program;
}

const std::string& EngineStartFailure() { return start_failure; }

bool EngineCanStart() {
  start_failure.clear();
  start_failure_error = 0;
  const std::string path = GetFullExePath(kEngineProgram);
  const int error = path.find('/') != std::string::npos ? RunError(path) : RunErrorOnPath(path);
  if (error != 0) NoteStartFailure(path, error);
  return error == 0;
}

int EngineStartFailureStatus() { return start_failure_error == ENOENT || start_failure_error == ENOTDIR ? 127 : 126; }

int ExecuteCommand(const char* program, const char* argument) {
  start_failure.clear();
  start_failure_error = 0;
  std::fflush(nullptr);  // nothing buffered may be written twice by the child
  // A pipe that closes by itself when the child becomes the engine: a child that cannot sends
  // its error number through it first.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    NoteStartFailure(GetFullExePath(program), errno);
    return -1;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    NoteStartFailure(GetFullExePath(program), errno);
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) {
    close(report[0]);
    const std::string path = GetFullExePath(program);
    char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(argument), nullptr};
    execvp(argv[0], argv);
    const int error = errno;
    if (write(report[1], &error, sizeof error) < 0) {
      // Nothing more can be told; the status still says the engine did not start.
    }
    _exit(kEngineStartFailed);
  }
  close(report[1]);
  const int start_error = ReadStartError(report[0]);
  close(report[0]);
  if (start_error != 0) NoteStartFailure(GetFullExePath(program), start_error);
  if (run_hooks.wait != nullptr) {
    const int ended = ProcessEndDescriptor(pid);
    if (ended >= 0) {
      run_hooks.wait(ended);
      close(ended);
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != kEngineStartFailed) return WEXITSTATUS(status);
  return -1;
}

int ExecuteBrask(std::unique_ptr<execute_context_t> context) {
  std::fclose(context->stream);
  context->stream = nullptr;
  const std::string argument = "@" + context->response_file;
  if (run_hooks.before != nullptr) run_hooks.before();
  const int result = ExecuteCommand(kEngineProgram, argument.c_str());
  if (run_hooks.after != nullptr) run_hooks.after();
  std::remove(context->response_file.c_str());
  return result;
}

void SetEngineRunHooks(engine_run_hooks_t hooks) { run_hooks = hooks; }

void DiscardExecuteContext(std::unique_ptr<execute_context_t> context) {
  std::fclose(context->stream);
  context->stream = nullptr;
  std::remove(context->response_file.c_str());
}

int FindInstalledIWADs() {
  auto context = NewExecuteContext();
  AddCmdLineParameter(context.get(), "-findiwads");
  const int result = ExecuteBrask(std::move(context));
  return result < 0 ? 0 : result;
}
