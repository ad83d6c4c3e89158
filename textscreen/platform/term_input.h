// The input decoder of the terminal back end: the bytes a terminal sends, turned into the
// toolkit's input codes, the same codes the window gives for the same keys and clicks.
//
// Every common encoding of a key is accepted whatever TERM says (CSI and SS3 forms, the
// "1~"/"4~" and "7~"/"8~" forms of Home and End, the Linux console's function keys), with
// modifiers from a ";n" parameter. A key with modifiers comes after the codes of its modifier
// keys, as the window reports them when they are pressed. Escape followed by a byte that does
// not start a sequence is that key with Alt. A lone Escape is reported once no byte has
// followed it for the Escape delay. A sequence that is not understood is swallowed up to its
// final byte, so that nothing of it reaches an input box as text. Mouse reports come in the
// SGR form (CSI < b;x;y M) and the older X10 form (CSI M and three bytes).
#pragma once

#include "platform_only.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

enum class txt_term_event_kind_t { key, mouse_button, mouse_move };

struct txt_term_event_t {
  txt_term_event_kind_t kind;
  // A key code or a mouse code; unused for a move.
  int code = 0;
  // The cell of a mouse report (counted from 0).
  int x = 0;
  int y = 0;
  // The modifiers carried by the key's sequence (bits of 1 << txt_modifier_t).
  unsigned modifiers = 0;

  bool operator==(const txt_term_event_t&) const = default;
};

inline constexpr int TXT_DEFAULT_ESCAPE_DELAY_MS = 25;

// The Escape delay from an ESCDELAY value: a whole number of milliseconds from 0 to 10000;
// anything else (or none) gives the default.
int TXT_EscapeDelayFromEnv(const char* value);

class TermInputDecoder {
 public:
  explicit TermInputDecoder(int escape_delay_ms = TXT_DEFAULT_ESCAPE_DELAY_MS)
      : escape_delay_ms_(escape_delay_ms) {}

  // Bytes read from the terminal at time now_ms (any monotonic clock in milliseconds).
  void Feed(std::string_view bytes, int64_t now_ms);

  // The next event decoded by time now_ms, if any.
  std::optional<txt_term_event_t> Next(int64_t now_ms);

  // The time at which a held Escape (or an unfinished sequence) is to be settled, or -1 when
  // nothing waits for time. The idle wait must wake then.
  int64_t Deadline() const;

  // On (the default): keys give the characters they type. Off: letters give their lower-case
  // key and Ctrl with a letter gives the letter's key, as the window gives the raw key.
  void SetKeyMapping(bool on) { key_mapping_ = on; }

 private:
  enum class Parse { done, incomplete };
  Parse ParseOne(bool settle);
  void EmitKey(int code, unsigned modifiers);
  void EmitCharacter(int code, unsigned modifiers);
  size_t ParseCsi(size_t start, bool settle, bool* incomplete);
  void CsiKey(std::string_view params, char final_byte);
  void SgrMouse(std::string_view params, char final_byte);
  void MouseReport(int button, int x, int y, bool press);

  // The bytes not decoded yet: pending_ from head_ on.
  std::string_view Pending() const { return std::string_view(pending_).substr(head_); }
  void Consume(size_t n);

  int escape_delay_ms_;
  bool key_mapping_ = true;
  std::string pending_;
  size_t head_ = 0;
  // How far the unfinished sequence at the head was looked at, counted from the head.
  size_t scanned_ = 0;
  int64_t pending_since_ = 0;
  std::deque<txt_term_event_t> events_;
};
