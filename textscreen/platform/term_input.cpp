#include "term_input.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "txt_keys.h"
#include "txt_sdl.h"

namespace {

constexpr char kEsc = '\x1b';
constexpr unsigned kShift = 1u << TXT_MOD_SHIFT;
constexpr unsigned kCtrl = 1u << TXT_MOD_CTRL;
constexpr unsigned kAlt = 1u << TXT_MOD_ALT;

// The modifiers of an xterm-style ";n" parameter: n - 1 holds Shift (1), Alt (2), Ctrl (4)
// and Meta (8), which the window counts as Alt too.
unsigned ModifiersOfParameter(int n) {
  if (n < 2) return 0;
  const int bits = n - 1;
  unsigned mods = 0;
  if (bits & 1) mods |= kShift;
  if (bits & (2 | 8)) mods |= kAlt;
  if (bits & 4) mods |= kCtrl;
  return mods;
}

std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      if (value < 100000) value = value * 10 + (c - '0');
      any = true;
    } else if (c == ';' || c == ':') {
      numbers.push_back(any ? value : -1);
      value = 0;
      any = false;
    }
  }
  numbers.push_back(any ? value : -1);
  return numbers;
}

int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return KEY_HOME;
    case 2: return KEY_INS;
    case 3: return KEY_DEL;
    case 4: case 8: return KEY_END;
    case 5: return KEY_PGUP;
    case 6: return KEY_PGDN;
    case 11: return KEY_F1;
    case 12: return KEY_F2;
    case 13: return KEY_F3;
    case 14: return KEY_F4;
    case 15: return KEY_F5;
    case 17: return KEY_F6;
    case 18: return KEY_F7;
    case 19: return KEY_F8;
    case 20: return KEY_F9;
    case 21: return KEY_F10;
    case 23: return KEY_F11;
    case 24: return KEY_F12;
    default: return 0;
  }
}

// The keys of a CSI or SS3 sequence named by its final byte alone.
int LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A': return KEY_UPARROW;
    case 'B': return KEY_DOWNARROW;
    case 'C': return KEY_RIGHTARROW;
    case 'D': return KEY_LEFTARROW;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': return KEY_F1;
    case 'Q': return KEY_F2;
    case 'R': return KEY_F3;
    case 'S': return KEY_F4;
    default: return 0;
  }
}

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead one.
int Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

int TXT_EscapeDelayFromEnv(const char* value) {
  if (value == nullptr || *value == '\0') return TXT_DEFAULT_ESCAPE_DELAY_MS;
  char* end = nullptr;
  const long ms = std::strtol(value, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000 || !(*value >= '0' && *value <= '9')) {
    return TXT_DEFAULT_ESCAPE_DELAY_MS;
  }
  return static_cast<int>(ms);
}

void TermInputDecoder::Feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  // What was decoded goes once it is at least half of what is kept, so that every byte is
  // moved a bounded number of times however large a paste is.
  if (head_ > 0 && head_ >= pending_.size() / 2) {
    pending_.erase(0, head_);
    head_ = 0;
  }
  pending_.append(bytes);
  pending_since_ = now_ms;
}

int64_t TermInputDecoder::Deadline() const {
  return Pending().empty() ? -1 : pending_since_ + escape_delay_ms_;
}

void TermInputDecoder::Consume(size_t n) {
  head_ += n;
  scanned_ = 0;
  if (head_ >= pending_.size()) {
    pending_.clear();
    head_ = 0;
  }
}

std::optional<txt_term_event_t> TermInputDecoder::Next(int64_t now_ms) {
  while (events_.empty() && !Pending().empty()) {
    const bool settle = now_ms - pending_since_ >= escape_delay_ms_;
    if (ParseOne(settle) == Parse::incomplete) break;
  }
  if (events_.empty()) return std::nullopt;
  txt_term_event_t event = events_.front();
  events_.pop_front();
  return event;
}

void TermInputDecoder::EmitKey(int code, unsigned modifiers) {
  // The window reports each modifier key as it goes down, before the key it modifies.
  if (modifiers & kShift) events_.push_back({txt_term_event_kind_t::key, KEY_RSHIFT, 0, 0, modifiers});
  if (modifiers & kCtrl) events_.push_back({txt_term_event_kind_t::key, KEY_RCTRL, 0, 0, modifiers});
  if (modifiers & kAlt) events_.push_back({txt_term_event_kind_t::key, KEY_RALT, 0, 0, modifiers});
  events_.push_back({txt_term_event_kind_t::key, code, 0, 0, modifiers});
}

void TermInputDecoder::EmitCharacter(int code, unsigned modifiers) {
  if (!key_mapping_) {
    if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
    if (code >= 1 && code <= 26 && (modifiers & kCtrl)) code += 'a' - 1;
  }
  EmitKey(code, modifiers);
}

void TermInputDecoder::MouseReport(int button, int x, int y, bool press) {
  if (x < 0 || y < 0) return;
  if (button & 32) {
    events_.push_back({txt_term_event_kind_t::mouse_move, 0, x, y, 0});
    return;
  }
  if (!press || (button & 128)) return;
  int code;
  if (button & 64) {
    if ((button & 3) > 1) return;
    code = (button & 3) == 0 ? TXT_MOUSE_CODE_WHEEL_UP : TXT_MOUSE_CODE_WHEEL_DOWN;
  } else {
    switch (button & 3) {
      case 0: code = TXT_MOUSE_CODE_LEFT; break;
      case 1: code = TXT_MOUSE_CODE_MIDDLE; break;
      case 2: code = TXT_MOUSE_CODE_RIGHT; break;
      default: return;  // the X10 form's release
    }
  }
  events_.push_back({txt_term_event_kind_t::mouse_button, code, x, y, 0});
}

void TermInputDecoder::SgrMouse(std::string_view params, char final_byte) {
  const std::vector<int> n = Numbers(params);
  if (n.size() != 3 || n[0] < 0 || n[1] < 1 || n[2] < 1) return;
  MouseReport(n[0], n[1] - 1, n[2] - 1, final_byte == 'M');
}

void TermInputDecoder::CsiKey(std::string_view params, char final_byte) {
  if (!params.empty() && params[0] == '<') {
    if (final_byte == 'M' || final_byte == 'm') SgrMouse(params.substr(1), final_byte);
    return;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) {
    return;  // a private form (CSI ? or CSI >): an answer of the terminal, not a key
  }
  const std::vector<int> n = Numbers(params);
  const unsigned mods = n.size() >= 2 ? ModifiersOfParameter(n[1]) : 0;
  switch (final_byte) {
    case '~':
      if (const int key = TildeKey(n[0])) EmitKey(key, mods);
      return;
    case 'Z':
      EmitKey(KEY_TAB, mods | kShift);
      return;
    case 'u': {
      // The "CSI code ; modifiers u" form of keys some terminals send.
      const int code = n[0];
      if (code == 13) EmitKey(KEY_ENTER, mods);
      else if (code == 9) EmitKey(KEY_TAB, mods);
      else if (code == 27) EmitKey(KEY_ESCAPE, mods);
      else if (code == 127 || code == 8) EmitKey(KEY_BACKSPACE, mods);
      else if (code >= 32 && code <= 0xFFFF) EmitCharacter(code, mods);
      return;
    }
    case 'M':
      // The decimal form of mouse reports: button + 32, column, row.
      if (n.size() == 3 && n[0] >= 32) MouseReport(n[0] - 32, n[1] - 1, n[2] - 1, true);
      return;
    default:
      if (const int key = LetterKey(final_byte)) EmitKey(key, mods);
      return;
  }
}

TermInputDecoder::Parse TermInputDecoder::ParseOne(bool settle) {
  const std::string_view pending = Pending();
  const unsigned char c = static_cast<unsigned char>(pending[0]);
  unsigned mods = 0;
  size_t start = 0;
  if (c == kEsc) {
    if (pending.size() == 1) {
      if (!settle) return Parse::incomplete;
      Consume(1);
      EmitKey(KEY_ESCAPE, 0);
      return Parse::done;
    }
    const char second = pending[1];
    if (second == '[') {
      bool incomplete = false;
      const size_t used = ParseCsi(2, settle, &incomplete);
      if (incomplete) return Parse::incomplete;
      Consume(used);
      return Parse::done;
    }
    if (second == 'O') {
      if (pending.size() == 2) {
        if (!settle) return Parse::incomplete;
        Consume(2);
        EmitCharacter('O', kAlt);
        return Parse::done;
      }
      // SS3, with an optional modifier digit ("ESC O 5 P"). The digits already looked at
      // while the sequence was unfinished are not looked at again.
      size_t i = std::max<size_t>(2, scanned_);
      while (i < pending.size() && pending[i] >= '0' && pending[i] <= '9') ++i;
      if (i == pending.size()) {
        if (!settle) {
          scanned_ = i;
          return Parse::incomplete;
        }
        Consume(pending.size());
        return Parse::done;
      }
      const char final_byte = pending[i];
      const int mod_param = Numbers(pending.substr(2, i - 2))[0];
      Consume(i + 1);
      const unsigned ss3_mods = ModifiersOfParameter(mod_param);
      if (final_byte == 'M') {
        EmitKey(KEY_ENTER, ss3_mods);
      } else if (const int key = LetterKey(final_byte)) {
        EmitKey(key, ss3_mods);
      }
      return Parse::done;
    }
    if (second == kEsc) {
      Consume(1);
      EmitKey(KEY_ESCAPE, 0);
      return Parse::done;
    }
    mods = kAlt;
    start = 1;
  }

  // One character, with Alt when Escape came before it.
  const unsigned char b = static_cast<unsigned char>(pending[start]);
  size_t used = 1;
  int code;
  if (b < 0x80) {
    code = b;
  } else if (const int len = Utf8Length(b)) {
    if (pending.size() - start < static_cast<size_t>(len)) {
      if (!settle) return Parse::incomplete;
      code = b;
    } else {
      char32_t cp = b & (0xFF >> (len + 1));
      bool valid = true;
      for (int k = 1; k < len; ++k) {
        const unsigned char cont = static_cast<unsigned char>(pending[start + k]);
        if ((cont & 0xC0) != 0x80) valid = false;
        cp = (cp << 6) | (cont & 0x3F);
      }
      if (valid) {
        used = static_cast<size_t>(len);
        code = cp <= 0xFFFF ? static_cast<int>(cp) : 0;
      } else {
        code = b;
      }
    }
  } else {
    code = b;  // not UTF-8: the byte as it is
  }
  Consume(start + used);

  switch (code) {
    case 0:
      return Parse::done;
    case '\r':
    case '\n':
      EmitKey(KEY_ENTER, mods);
      return Parse::done;
    case '\t':
      EmitKey(KEY_TAB, mods);
      return Parse::done;
    case 0x7F:
    case 0x08:
      EmitKey(KEY_BACKSPACE, mods);
      return Parse::done;
    default:
      break;
  }
  if (code < 0x20) {
    EmitCharacter(code, mods | kCtrl);
  } else {
    EmitCharacter(code, mods);
  }
  return Parse::done;
}

// Decodes the CSI sequence whose parameters begin at start; answers the bytes it took.
size_t TermInputDecoder::ParseCsi(size_t start, bool settle, bool* incomplete) {
  const std::string_view pending = Pending();
  const size_t size = pending.size();
  if (start == size) {
    // "ESC [" with nothing after it for the delay is Alt with '['.
    if (!settle) {
      *incomplete = true;
      return 0;
    }
    EmitCharacter('[', kAlt);
    return size;
  }
  if (pending[start] == 'M') {
    // X10 mouse report: three bytes follow, each the value + 32.
    if (size < start + 4) {
      if (!settle) *incomplete = true;
      return size;
    }
    const int button = static_cast<unsigned char>(pending[start + 1]) - 32;
    const int x = static_cast<unsigned char>(pending[start + 2]) - 33;
    const int y = static_cast<unsigned char>(pending[start + 3]) - 33;
    MouseReport(button, x, y, true);
    return start + 4;
  }
  if (pending[start] == '[') {
    // The Linux console's F1-F5: ESC [ [ A to E.
    if (size < start + 2) {
      if (!settle) *incomplete = true;
      return size;
    }
    const char letter = pending[start + 1];
    if (letter >= 'A' && letter <= 'E') {
      EmitKey(letter == 'E' ? KEY_F5 : KEY_F1 + (letter - 'A'), 0);
    }
    return start + 2;
  }
  // The bytes already looked at while the sequence was unfinished are not looked at again.
  size_t i = std::max(start, scanned_);
  while (i < size) {
    const unsigned char b = static_cast<unsigned char>(pending[i]);
    if (b >= 0x40 && b <= 0x7E) {
      CsiKey(pending.substr(start, i - start), static_cast<char>(b));
      return i + 1;
    }
    if (b < 0x20 || b > 0x7E) {
      return i;  // broken off: drop what came so far, keep the byte that broke it
    }
    ++i;
  }
  if (!settle) {
    *incomplete = true;
    scanned_ = size;
  }
  return size;
}
