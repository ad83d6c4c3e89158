// A stand-in for the quelix engine, for trying the setup program without the game and for the
// end-to-end tests. It accepts exactly the engine's invocation, "@" and a response file, and:
//   -findiwads     exits with the mask of the IWADs in $QUELIX_IWADDIR (or the current folder);
//   -testcontrols  prints the files named by -config and -extraconfig and exits 0;
//   anything else  prints its arguments, one a line, and exits 0.
// Every run appends what it printed to $QUELIX_STANDIN_LOG when that is set, and the response
// file exactly as received to $QUELIX_STANDIN_RESPONSES. $QUELIX_STANDIN_EXIT_STATUS, when set,
// replaces the exit status of the last two forms. Its own errors (any other invocation, a
// response file it cannot read) end with status 128, which no IWAD mask can be taken for.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "standin_args.h"

namespace {

// The contents of a regular file; none for anything else (a directory, a FIFO, a device) or
// when reading fails.
std::optional<std::string> ReadFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.emplace();
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        text.reset();
        break;
      }
      text->append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return text;
}

void AppendTo(const char* env_name, const std::string& text) {
  const char* path = std::getenv(env_name);
  if (path == nullptr || *path == '\0') return;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << text;
}

// The value after `option`, or none.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, const std::string& option) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == option) return args[i + 1];
  }
  return std::nullopt;
}

bool HasOption(const std::vector<std::string>& args, const std::string& option) {
  for (const std::string& arg : args) {
    if (arg == option) return true;
  }
  return false;
}

std::string DescribeConfigFile(const char* option, const std::optional<std::string>& path) {
  std::ostringstream out;
  if (!path) {
    out << option << " not given\n";
    return out.str();
  }
  const std::optional<std::string> contents = ReadFile(*path);
  if (!contents) {
    out << option << " " << *path << ": cannot be read\n";
    return out.str();
  }
  out << option << " " << *path << ":\n" << *contents;
  if (!contents->empty() && contents->back() != '\n') out << '\n';
  return out.str();
}

int ExitStatus(int normal) {
  const char* status = std::getenv("QUELIX_STANDIN_EXIT_STATUS");
  return status != nullptr && *status != '\0' ? std::atoi(status) : normal;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] != '@') {
    std::fprintf(stderr, "usage: %s @response-file\n", argc > 0 ? argv[0] : "quelix");
    return kStandinErrorStatus;
  }
  const std::string response_path = argv[1] + 1;
  const std::optional<std::string> response = ReadFile(response_path);
  if (!response) {
    std::fprintf(stderr, "quelix: cannot read response file %s\n", response_path.c_str());
    return kStandinErrorStatus;
  }
  AppendTo("QUELIX_STANDIN_RESPONSES", *response);
  const std::vector<std::string> args = SplitResponseFile(*response);

  if (HasOption(args, "-findiwads")) {
    const char* dir = std::getenv("QUELIX_IWADDIR");
    return FindIwadMask(dir != nullptr && *dir != '\0' ? dir : ".");
  }

  std::string report;
  if (HasOption(args, "-testcontrols")) {
    report = "-testcontrols\n" + DescribeConfigFile("-config", OptionValue(args, "-config")) +
             DescribeConfigFile("-extraconfig", OptionValue(args, "-extraconfig"));
  } else {
    for (const std::string& arg : args) report += arg + "\n";
  }
  std::cout << report << std::flush;
  AppendTo("QUELIX_STANDIN_LOG", report);
  return ExitStatus(0);
}
