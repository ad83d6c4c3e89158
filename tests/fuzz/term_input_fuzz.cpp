// Fuzz target for the terminal's input decoder: any bytes, fed whole and fed again split at
// points and with clock steps that the input chooses. Findings: splitting changes the events
// (every step between two reads is shorter than the Escape delay, so the decoder must wait for
// the rest of a sequence, as it does for bytes that come together); something is still pending
// once the Escape delay has passed; an event that is not one the toolkit knows; any report of the
// sanitizers.
//
// The input: one byte of settings (key mapping, the Escape delay), then pairs of a chunk length
// and a clock step that describe how the bytes after them are split, up to a 0xFF byte; then the
// bytes themselves.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "term_input.h"
#include "txt_keys.h"
#include "txt_sdl.h"

namespace {

struct Split {
  std::size_t length;
  int64_t step;  // before the chunk is read, less than the Escape delay
};

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void CheckValid(const txt_term_event_t& event) {
  constexpr unsigned kKnownModifiers = (1u << TXT_MOD_SHIFT) | (1u << TXT_MOD_CTRL) | (1u << TXT_MOD_ALT);
  if ((event.modifiers & ~kKnownModifiers) != 0) Fail("a modifier the toolkit does not know");
  switch (event.kind) {
    case txt_term_event_kind_t::key:
      if (event.code <= 0 || event.code > 0xFFFF) Fail("a key code out of range");
      if (event.x != 0 || event.y != 0) Fail("a key with a position");
      break;
    case txt_term_event_kind_t::mouse_button:
      if (event.code != TXT_MOUSE_CODE_LEFT && event.code != TXT_MOUSE_CODE_RIGHT &&
          event.code != TXT_MOUSE_CODE_MIDDLE && event.code != TXT_MOUSE_CODE_WHEEL_UP &&
          event.code != TXT_MOUSE_CODE_WHEEL_DOWN) {
        Fail("a mouse code the toolkit does not know");
      }
      [[fallthrough]];
    case txt_term_event_kind_t::mouse_move:
      if (event.x < 0 || event.y < 0) Fail("a mouse report off the screen's top or left");
      if (event.kind == txt_term_event_kind_t::mouse_move && (event.code != 0 || event.modifiers != 0)) {
        Fail("a move with a code");
      }
      break;
    default:
      Fail("an event of no kind");
  }
}

// Drains what the decoder gives at `now` into `events`, checking each.
void Drain(TermInputDecoder& decoder, int64_t now, std::vector<txt_term_event_t>& events) {
  while (const auto event = decoder.Next(now)) {
    CheckValid(*event);
    events.push_back(*event);
  }
}

// After the last read, once the Escape delay has passed: everything is out.
void Settle(TermInputDecoder& decoder, int64_t last_read, int delay, std::vector<txt_term_event_t>& events) {
  const int64_t deadline = decoder.Deadline();
  if (deadline != -1 && deadline != last_read + delay) Fail("a deadline that is not the Escape delay after the last read");
  Drain(decoder, last_read + delay, events);
  if (decoder.Deadline() != -1) Fail("bytes still pending after the Escape delay");
  if (decoder.Next(last_read + 10 * delay + 1000)) Fail("an event after everything was drained");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool key_mapping = (data[0] & 1) != 0;
  const int delay = 1 + (data[0] >> 1);  // 1 to 128 ms
  std::size_t at = 1;
  std::vector<Split> splits;
  while (at + 1 < size && data[at] != 0xFF) {
    splits.push_back({static_cast<std::size_t>(data[at]) + 1, static_cast<int64_t>(data[at + 1] % delay)});
    at += 2;
  }
  if (at < size && data[at] == 0xFF) ++at;
  const std::string_view bytes(reinterpret_cast<const char*>(data + at), size - at);

  // Whole, at one moment.
  TermInputDecoder whole(delay);
  whole.SetKeyMapping(key_mapping);
  std::vector<txt_term_event_t> expected;
  whole.Feed(bytes, 0);
  Drain(whole, 0, expected);
  Settle(whole, 0, delay, expected);

  // Split as the input says (the last split repeats), each chunk read a step after the last.
  TermInputDecoder split(delay);
  split.SetKeyMapping(key_mapping);
  std::vector<txt_term_event_t> got;
  int64_t now = 1000;
  std::size_t next = 0;
  for (std::size_t k = 0; next < bytes.size(); ++k) {
    const Split s = splits.empty() ? Split{1, 0} : splits[std::min(k, splits.size() - 1)];
    now += s.step;
    split.Feed(bytes.substr(next, s.length), now);
    next += s.length;
    Drain(split, now, got);
  }
  Settle(split, now, delay, got);

  if (got != expected) Fail("splitting the bytes changed the events");
  return 0;
}
