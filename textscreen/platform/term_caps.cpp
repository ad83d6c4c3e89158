// Only this file sees ncurses: its headers define names (KEY_ENTER, KEY_HOME, ...) that the
// toolkit's key codes also use.
#include "term_caps.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool HasString(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

// Whether terminfo's capability, given the parameters, is exactly the sequence the frame writer
// writes for it.
bool Gives(const char* name, std::string_view want, int p1, int p2 = 0) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return false;
  const char* given = tiparm(value, p1, p2);
  return given != nullptr && want == given;
}

// Whether terminfo's capability is exactly this sequence.
bool Is(const char* name, std::string_view want) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) && want == value;
}

// Whether the terminal's alternate character set maps each of the letters to itself.
bool AcsKeeps(std::string_view letters) {
  const char* value = tigetstr(const_cast<char*>("acsc"));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return false;
  const std::string_view pairs = value;
  for (const char letter : letters) {
    bool kept = false;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
      kept = kept || (pairs[i] == letter && pairs[i + 1] == letter);
    }
    if (!kept) return false;
  }
  return true;
}

bool OnTheLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

// Whether a terminal shows its line-drawing set wrongly in a UTF-8 locale, or keeps a copy of
// its screen in which the set's cells are the set's letters (the Linux console's /dev/vcsu,
// which Braille and screen readers read): as curses judges it, by the entry's "U8" or by TERM.
bool LineSetIgnoredWithUtf8() {
  const int u8 = tigetnum(const_cast<char*>("U8"));
  if (u8 >= 0) return u8 != 0;
  const char* term = std::getenv("TERM");
  return OnTheLinuxConsole() || (term != nullptr && std::strncmp(term, "screen", 6) == 0);
}

bool IsSetAndNotEmpty(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

void TXT_ApplyColorEnvironment(const txt_term_color_env_t& env, txt_term_caps_t* caps) {
  caps->direct_color = false;
  if (env.terminfo_colors == -2) {
    caps->colors = 8;
  } else {
    caps->colors = std::max(env.terminfo_colors, 0);
  }
  if (IsSetAndNotEmpty(env.no_color)) {
    caps->colors = 0;
  }
  // COLORTERM is inherited from the terminal emulator into whatever runs in it: it adds depth
  // to colours terminfo names, never colours to a terminal that has none.
  if (caps->colors > 0 && env.colorterm != nullptr &&
      (std::strcmp(env.colorterm, "truecolor") == 0 || std::strcmp(env.colorterm, "24bit") == 0)) {
    caps->colors = std::max(caps->colors, 256);
    caps->direct_color = true;
  }
}

txt_term_caps_t TXT_DetectTerminalCaps(int fd) {
  txt_term_caps_t caps;
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous_locale = previous ? previous : "C";
  std::setlocale(LC_CTYPE, "");
  caps.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, previous_locale.c_str());

  int error = 0;
  int terminfo_colors = -2;
  if (setupterm(nullptr, fd, &error) == OK) {
    terminfo_colors = tigetnum(const_cast<char*>("colors"));
    if (terminfo_colors < 0) terminfo_colors = -1;
    caps.terminal_blinks = HasString("blink");
    caps.attrs = {HasString("rev"), HasString("bold"), HasString("smul"), HasString("dim")};
    caps.cursor_addressing = HasString("cup");
    caps.repeats_character = Gives("rep", "x\x1b[4b", 'x', 5);
    caps.moves_to_column = Gives("hpa", "\x1b[5G", 4);
    caps.moves_rows = Gives("csr", "\x1b[3;10r", 2, 9) && Gives("il", "\x1b[3L", 3) &&
                       Gives("dl", "\x1b[3M", 3);
    caps.reverse_index = Is("ri", "\x1bM");
    const bool as_g0 = Is("smacs", "\x1b(0") && Is("rmacs", "\x1b(B");
    const bool as_g1 = Is("smacs", "\x0e") && Is("rmacs", "\x0f") &&
                       (Is("enacs", "\x1b)0") || Is("enacs", "\x1b(B\x1b)0"));
    caps.line_set_with_utf8 = (as_g0 || as_g1) && AcsKeeps("ajklmnqtuvwx") &&
                              !LineSetIgnoredWithUtf8();
    caps.line_set_by_shift = as_g1 && !as_g0 && (caps.line_set_with_utf8 || OnTheLinuxConsole());
    del_curterm(cur_term);
  }
  TXT_ApplyColorEnvironment({std::getenv("COLORTERM"), std::getenv("NO_COLOR"), terminfo_colors},
                            &caps);
  // The Linux console shows SGR 5 as a bright background: the program blinks there itself.
  if (const char* term = std::getenv("TERM"); term && std::strncmp(term, "linux", 5) == 0) {
    caps.terminal_blinks = false;
  }
  return caps;
}
