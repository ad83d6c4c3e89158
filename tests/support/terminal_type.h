// A terminal type as terminfo describes it: the terminal back end's capabilities for a TERM
// value, with the environment's colour variables (COLORTERM, NO_COLOR) out of the way while it
// is looked up, and the environment given back afterwards.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "term_caps.h"

class TerminalType {
 public:
  explicit TerminalType(const char* term) {
    for (const char* name : {"TERM", "COLORTERM", "NO_COLOR"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
    setenv("TERM", term, 1);
    const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    caps_ = TXT_DetectTerminalCaps(fd);
    close(fd);
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  const txt_term_caps_t& caps() const { return caps_; }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  txt_term_caps_t caps_;
};
