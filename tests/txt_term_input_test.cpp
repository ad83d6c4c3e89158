// The terminal input decoder: every common encoding of each key gives the window's input code,
// Escape waits for the delay, Alt combinations, unknown sequences leave nothing behind, and
// mouse reports in both protocols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "txt_keys.h"
#include "txt_sdl.h"
#include "term_input.h"

namespace {

constexpr int64_t kLater = 1000;  // long after the Escape delay

// Flattens the events to plain numbers so a case can list them. A mouse move becomes negative to
// stay apart from key and button codes: column 20 of row 3 gives -1000 - 320 = -1320. Modifier
// masks and the position of a button press are lost here.
std::vector<int> Codes(TermInputDecoder& decoder, int64_t now) {
  std::vector<int> codes;
  // Next gives an empty optional when nothing can be decided at that time, which may mean that
  // bytes are still waiting.
  while (auto event = decoder.Next(now)) {
    if (event->kind == txt_term_event_kind_t::mouse_move) {
      codes.push_back(-1000 - (event->y * 100 + event->x));
    } else {
      codes.push_back(event->code);
    }
  }
  return codes;
}

// Uses a fresh decoder for each call, so no half-read sequence leaks from one case into the next.
// Feeding at 0 and reading at kLater settles any waiting Escape.
std::vector<int> Decode(const std::string& bytes, bool key_mapping = true) {
  TermInputDecoder decoder;
  decoder.SetKeyMapping(key_mapping);
  decoder.Feed(bytes, 0);
  return Codes(decoder, kLater);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

TEST(TermInput, EveryCommonEncodingGivesTheWindowsCode) {
  // A modifier arrives as a parameter of 1 plus bits for Shift (1), Alt (2) and Ctrl (4): 5 is
  // Ctrl, 7 is Ctrl with Alt. It comes out as separate key codes before the key. Swallowed
  // sequences are followed by a letter, so a leftover byte would show up in front of it.
  const Case kCases[] = {
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D",
       {KEY_UPARROW, KEY_DOWNARROW, KEY_RIGHTARROW, KEY_LEFTARROW}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD",
       {KEY_UPARROW, KEY_DOWNARROW, KEY_RIGHTARROW, KEY_LEFTARROW}},
      {"home/end CSI H F", "\x1b[H\x1b[F", {KEY_HOME, KEY_END}},
      {"home/end SS3", "\x1bOH\x1bOF", {KEY_HOME, KEY_END}},
      {"home/end 1~ 4~", "\x1b[1~\x1b[4~", {KEY_HOME, KEY_END}},
      {"home/end 7~ 8~", "\x1b[7~\x1b[8~", {KEY_HOME, KEY_END}},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {KEY_INS, KEY_DEL, KEY_PGUP, KEY_PGDN}},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {KEY_F1, KEY_F2, KEY_F3, KEY_F4}},
      {"F1-F4 CSI 11-14~", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {KEY_F1, KEY_F2, KEY_F3, KEY_F4}},
      {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12}},
      {"the gaps at 16 and 22 are nothing", "\x1b[16~\x1b[22~", {}},
      {"enter CR LF SS3 M", "\r\n\x1bOM", {KEY_ENTER, KEY_ENTER, KEY_ENTER}},
      {"backspace DEL and BS", "\x7f\x08", {KEY_BACKSPACE, KEY_BACKSPACE}},
      {"tab and back-tab", "\t\x1b[Z", {KEY_TAB, KEY_RSHIFT, KEY_TAB}},
      {"printable and UTF-8", "aZ 9~\xc3\xa9", {'a', 'Z', ' ', '9', '~', 0xE9}},
      {"Ctrl+letter", "\x01", {KEY_RCTRL, 1}},
      {"Alt+letter", "\x1bx", {KEY_RALT, 'x'}},
      {"Alt+Enter", "\x1b\r", {KEY_RALT, KEY_ENTER}},
      {"Ctrl+Left", "\x1b[1;5D", {KEY_RCTRL, KEY_LEFTARROW}},
      {"Shift+F1 CSI", "\x1b[1;2P", {KEY_RSHIFT, KEY_F1}},
      {"Shift+F1 SS3 digit", "\x1bO2P", {KEY_RSHIFT, KEY_F1}},
      {"Ctrl+Alt+Delete", "\x1b[3;7~", {KEY_RCTRL, KEY_RALT, KEY_DEL}},
      {"Shift+Up", "\x1b[1;2A", {KEY_RSHIFT, KEY_UPARROW}},
      {"CSI u Enter with Ctrl", "\x1b[13;5u", {KEY_RCTRL, KEY_ENTER}},
      {"Escape then Escape", "\x1b\x1b", {KEY_ESCAPE, KEY_ESCAPE}},
      {"unknown CSI swallowed", "\x1b[99;7;3zq", {'q'}},
      {"terminal answers swallowed", "\x1b[?1;2c\x1b[>0;10;1cx", {'x'}},
      {"focus reports swallowed", "\x1b[I\x1b[Ow", {'w'}},
      {"unknown SS3 swallowed", "\x1bOXy", {'y'}},
      {"broken sequence keeps what broke it", "\x1b[12\x1b[A", {KEY_UPARROW}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.codes);
  }
}

// With mapping off, a letter stands for its key and not for the text typed, so A gives 'a'. Ctrl
// with D arrives as byte 4 and gives 'd' after the Ctrl code, where mapping would keep the control
// value.
TEST(TermInput, WithoutKeyMappingLettersGiveTheirKey) {
  const Case kCases[] = {
      {"upper case", "A", {'a'}},
      {"lower case", "q", {'q'}},
      {"Ctrl+letter", "\x04", {KEY_RCTRL, 'd'}},
      {"other keys unchanged", "\x1b[A\t", {KEY_UPARROW, KEY_TAB}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes, false), c.codes);
  }
}

TEST(TermInput, ModifierStateTravelsWithTheKey) {
  TermInputDecoder decoder;
  // The parameter 6 is 1 + 1 for Shift + 4 for Ctrl.
  decoder.Feed("\x1b[1;6C", 0);  // Ctrl+Shift+Right
  std::vector<txt_term_event_t> events;
  while (auto e = decoder.Next(0)) events.push_back(*e);
  ASSERT_EQ(events.size(), 3u);
  // The TXT_MOD values are bit positions, so each has to be shifted into a mask. The full mask is
  // expected on all three events, including the first modifier's own.
  const unsigned both = (1u << TXT_MOD_SHIFT) | (1u << TXT_MOD_CTRL);
  for (const txt_term_event_t& e : events) EXPECT_EQ(e.modifiers, both);
  EXPECT_EQ(events[2].code, KEY_RIGHTARROW);
}

TEST(TermInput, ALoneEscapeWaitsForTheDelay) {
  TermInputDecoder decoder(25);
  decoder.Feed("\x1b", 100);
  // The time of arrival plus the delay, 100 + 25. A caller can sleep until then and ask again.
  EXPECT_EQ(decoder.Deadline(), 125);
  EXPECT_EQ(Codes(decoder, 110), std::vector<int>{});
  EXPECT_EQ(Codes(decoder, 124), std::vector<int>{});
  // The delay counts as over at the deadline itself, not one step after it. With nothing left
  // waiting, the deadline then reads -1.
  EXPECT_EQ(Codes(decoder, 125), std::vector<int>{KEY_ESCAPE});
  EXPECT_EQ(decoder.Deadline(), -1);

  // A sequence split across reads within the delay is still one key.
  decoder.Feed("\x1b", 200);
  // The later bytes arrive before 225, when the Escape from 200 would have been given out as a key
  // of its own.
  decoder.Feed("[", 210);
  EXPECT_EQ(Codes(decoder, 215), std::vector<int>{});
  decoder.Feed("1~", 220);
  EXPECT_EQ(Codes(decoder, 220), std::vector<int>{KEY_HOME});

  // Escape and '[' with nothing after them is Alt with '['; an unfinished longer sequence is
  // dropped once the delay has passed.
  decoder.Feed("\x1b[", 300);
  EXPECT_EQ(Codes(decoder, 330), (std::vector<int>{KEY_RALT, '['}));
  decoder.Feed("\x1b[1;", 400);
  EXPECT_EQ(Codes(decoder, 430), std::vector<int>{});
  // Shows that the dropped "ESC[1;" is really gone: had it been kept, this z would have ended the
  // sequence and vanished with it.
  decoder.Feed("z", 440);
  EXPECT_EQ(Codes(decoder, 440), std::vector<int>{'z'});

  // With no delay, Escape comes at once.
  TermInputDecoder instant(0);
  instant.Feed("\x1b", 5);
  EXPECT_EQ(Codes(instant, 5), std::vector<int>{KEY_ESCAPE});
}

TEST(TermInput, MouseReportsInBothProtocols) {
  // This form sends each number as one byte, the button offset by 32 and the cell, counted from 0,
  // by 33. Left at column 10, row 5 becomes a space, '+' (43) and '&' (38).
  auto x10 = [](int button, int x, int y) {
    return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(33 + x) +
           static_cast<char>(33 + y);
  };
  // The SGR form counts cells from 1 and ends in M for a press and m for a release; the older form
  // reports a release as button 3. Releases give no code. Button 35 is motion (32) with no button
  // (3), and 16 is the Ctrl bit, which must not change which button is reported.
  const Case kCases[] = {
      {"SGR left press and release", "\x1b[<0;11;6M\x1b[<0;11;6m", {TXT_MOUSE_CODE_LEFT}},
      {"SGR middle and right", "\x1b[<1;1;1M\x1b[<2;1;1M", {TXT_MOUSE_CODE_MIDDLE, TXT_MOUSE_CODE_RIGHT}},
      {"SGR wheel", "\x1b[<64;3;3M\x1b[<65;3;3M", {TXT_MOUSE_CODE_WHEEL_UP, TXT_MOUSE_CODE_WHEEL_DOWN}},
      {"SGR motion without a button", "\x1b[<35;21;4M", {-1000 - 320}},
      {"SGR press with Ctrl held", "\x1b[<16;2;2M", {TXT_MOUSE_CODE_LEFT}},
      {"X10 left press and release", x10(0, 10, 5) + x10(3, 10, 5), {TXT_MOUSE_CODE_LEFT}},
      {"X10 right", x10(2, 0, 0), {TXT_MOUSE_CODE_RIGHT}},
      {"X10 wheel", x10(64, 1, 1) + x10(65, 1, 1), {TXT_MOUSE_CODE_WHEEL_UP, TXT_MOUSE_CODE_WHEEL_DOWN}},
      {"decimal form", "\x1b[32;5;9M", {TXT_MOUSE_CODE_LEFT}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes), c.codes);
  }

  // The cell of a press, counted from 0, in both forms.
  for (const std::string& press : {std::string("\x1b[<0;11;6M"), x10(0, 10, 5)}) {
    TermInputDecoder decoder;
    decoder.Feed(press, 0);
    // Read at the time of feeding: a complete report needs no delay.
    const auto event = decoder.Next(0);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->kind, txt_term_event_kind_t::mouse_button);
    EXPECT_EQ(event->x, 10);
    EXPECT_EQ(event->y, 5);
  }
}

TEST(TermInput, EscapeDelayFromTheEnvironment) {
  // The whole text has to be a number from 0 to 10000. Anything else, even with a valid start as
  // in "12ms" or a leading space, gives the default of 25 and not the part that could be read.
  struct DelayCase { const char* value; int want; };
  static constexpr DelayCase kCases[] = {
      {nullptr, 25}, {"", 25}, {"0", 0}, {"100", 100}, {"10000", 10000},
      {"10001", 25}, {"-5", 25}, {"12ms", 25}, {" 7", 25},
  };
  for (const DelayCase& c : kCases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    EXPECT_EQ(TXT_EscapeDelayFromEnv(c.value), c.want);
  }
}



// Keeps the complete events, unlike Codes, so comparisons also cover modifiers and mouse
// positions.
std::vector<txt_term_event_t> Events(const std::string& bytes) {
  TermInputDecoder decoder;
  decoder.Feed(bytes, 0);
  std::vector<txt_term_event_t> events;
  while (auto event = decoder.Next(kLater)) events.push_back(*event);
  return events;
}

// A modifier parameter of any length reads as the same number in the SS3 form as in the CSI
// form (large ones are held at a bound), and what follows is decoded as ever.
TEST(TermInput, AnSs3ModifierOfManyDigitsReadsAsTheCsiFormDoes) {
  // 4294967298 is 2 to the power 32 plus 2, so a 32-bit counter that wrapped would read it as 2,
  // plain Shift. The next value is too large for 64 bits as well.
  const std::string kDigits[] = {"2", "99999", "4294967298", "99999999999999999999", std::string(5000, '7')};
  for (const std::string& digits : kDigits) {
    SCOPED_TRACE(digits.substr(0, 30));
    const std::vector<txt_term_event_t> ss3 = Events("\x1bO" + digits + "Px");
    const std::vector<txt_term_event_t> csi = Events("\x1b[1;" + digits + "Px");
    EXPECT_EQ(ss3, csi);
    ASSERT_FALSE(ss3.empty());
    // The trailing x must still come out as a key, which shows that the sequence ended at P and
    // took nothing after it.
    EXPECT_EQ(ss3.back().code, 'x');
  }
}

// A sequence that arrives a byte at a time, however long, gives what it gives whole.
TEST(TermInput, ALongSequenceFedByteByByteDecodesAsWhole) {
  const std::string kInputs[] = {"\x1b[" + std::string(3000, '1') + ";2Ax", "\x1bO" + std::string(3000, '3') + "Qy",
                                 "\x1b[<0;5;" + std::string(2000, '9') + "Mz"};
  for (const std::string& input : kInputs) {
    TermInputDecoder decoder;
    std::vector<txt_term_event_t> events;
    for (std::size_t i = 0; i < input.size(); ++i) {
      // The time only switches between 0 and 1, so the delay never runs out inside a sequence,
      // however many bytes it has. Reading after each byte makes the decoder face every possible
      // split.
      decoder.Feed(input.substr(i, 1), static_cast<int64_t>(i % 2));
      while (auto event = decoder.Next(static_cast<int64_t>(i % 2))) events.push_back(*event);
    }
    while (auto event = decoder.Next(kLater)) events.push_back(*event);
    EXPECT_EQ(events, Events(input));
    // Nothing may be left waiting once the input has been decoded.
    EXPECT_EQ(decoder.Deadline(), -1);
  }
}

}  // namespace
