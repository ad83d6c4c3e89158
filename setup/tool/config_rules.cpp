/*
 * Turns the text given for a setting into a stored value, or into one line that says why not.
 * SetSetting picks a setter by the entry's type; the setter parses the text, compares the value
 * with what the widget in the setting's facts can set, and writes through the entry's untyped
 * location. The parsers only return an empty result on bad text, and the setters word the refusal.
 * The screen size depends on several settings at once, so SettleDisplay judges it from the global
 * variables after the single values are stored. NamedValue goes the other way and writes a key as
 * text that ParseKey reads.
 */
#include "config_rules.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "key_names.h"

namespace {

// Works on a copy, as the view is read-only. The cast to unsigned char matters because
// std::tolower is undefined for a negative char, which a byte above 127 can be.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A whole decimal integer (or, as the file may write one, "0x" and hexadecimal digits).
std::optional<long long> ParseInteger(std::string_view text) {
  long long value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  std::from_chars_result result{};
  // A bare "0x" fails the size test and falls to the decimal branch, which stops at the x and
  // refuses it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    unsigned long long hex = 0;
    result = std::from_chars(begin + 2, end, hex, 16);
    // The whole text must be used up, so "0x1g" is refused, and so is a value of more than 32 bits
    // such as 0x100000000.
    if (result.ec != std::errc() || result.ptr != end || hex > 0xffffffffull) return std::nullopt;
    // The 32 bits are taken as a signed int, so 0xffffffff gives -1, while the same number in
    // decimal, 4294967295, is out of range below.
    return static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(hex)));
  }
  // std::from_chars takes a minus sign but no plus sign, so the plus is stepped over here.
  if (!text.empty() && text[0] == '+') ++begin;
  result = std::from_chars(begin, end, value, 10);
  if (begin == end || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  // Callers cast the result to int without a check of their own; this range test is what keeps
  // that cast from changing the value.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  // std::strtod needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  // std::strtod would skip leading white space and accept " 1.5", so it is refused first.
  if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0]))) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // Refuses trailing text, "inf" and "nan", and a double too large for a float, such as 1e39,
  // before the cast narrows it.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value) ||
      std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

// Characters the file cannot keep: a line feed ends the value, and other control characters are
// cut from its end when it is read.
bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) return true;
  }
  return false;
}

// Bytes above 126 fail whether char is signed or not: a signed one is negative and so below 32, an
// unsigned one is above 126.
bool PrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

// The code alone cannot tell a number that stands for no key from the number 0, as both can give
// code 0, so the number is kept beside it.
struct key_value_t {
  int code = 0;
  std::optional<int> file_number;  // set when the value was the file's number
};

// The forms are tried in a fixed order, and the first that fits wins: "none", a quoted character,
// a number, a single character, a key's name.
std::optional<key_value_t> ParseKey(std::string_view text) {
  if (Lower(text) == "none") return key_value_t{kNoKey, std::nullopt};
  if (text.size() == 3 && text.front() == '\'' && text.back() == '\'') {
    const char c = text[1];
    if (c < 32 || c > 126) return std::nullopt;
    return key_value_t{std::tolower(static_cast<unsigned char>(c)), std::nullopt};
  }
  // Comes before the single character, so a bare digit is the file's number: 1 looks up
  // scantokey[1], while '1' in quotes has already given the digit's own code, 49.
  if (const std::optional<long long> number = ParseInteger(text)) {
    const long long n = *number;
    // The range test guards the table index. 200 gives code 0 with file_number 200, which SetKey
    // then treats as not offered.
    const int code = n >= 0 && n < 128 ? scantokey[n] : 0;
    return key_value_t{code, static_cast<int>(n)};
  }
  if (text.size() == 1 && text[0] >= 32 && text[0] <= 126) {
    // The dialog shows letters in capitals; both spell the one key.
    return key_value_t{std::tolower(static_cast<unsigned char>(text[0])), std::nullopt};
  }
  if (const std::optional<int> code = KeyOfName(text)) return key_value_t{*code, std::nullopt};
  return std::nullopt;
}

std::string ModeList(std::span<const screen_mode_t> modes) {
  std::string list;
  for (const screen_mode_t& mode : modes) list += (list.empty() ? "" : ", ") + ModeLabel(mode);
  return list;
}

set_result_t Refused(const default_t& entry, const std::string& why) {
  return {set_result_t::status_t::refused, std::string(entry.name) + ": " + why};
}

set_result_t Stored() { return {set_result_t::status_t::stored, {}}; }

set_result_t Forced(const default_t& entry, std::string_view text, const std::string& accepts) {
  return {set_result_t::status_t::forced,
          std::string(entry.name) + ": " + std::string(text) + " is forced (" + accepts + ")"};
}

// The cast is unchecked: call it only for an entry whose location points to an int, as the key and
// integer types do here.
int& IntOf(const default_t& entry) { return *static_cast<int*>(entry.location); }

// The dialog's name must not be null, so callers deal with settings that have no dialog before
// they ask for this text.
std::string TheDialog(const setting_facts_t& facts) { return std::string("the ") + facts.dialog + " dialog"; }

std::string OfferedChoices(const choices_t& choices) {
  std::string list;
  for (int i = 0; i < choices.count; ++i) {
    list += (i == 0 ? "" : ", ") + std::to_string(choices.values[i]) + " (" + choices.labels[i] + ")";
  }
  return list;
}

// A choice of a dropdown list, by the value it stores or by its label: its index, or -1.
int ParseChoice(std::string_view text, const choices_t& choices) {
  const std::optional<long long> number = ParseInteger(text);
  for (int i = 0; i < choices.count; ++i) {
    if (number ? *number == choices.values[i] : Lower(text) == Lower(choices.labels[i])) return i;
  }
  return -1;
}

set_result_t SetChoice(default_t& entry, const setting_facts_t& facts, std::string_view text, bool force) {
  const std::string accepts = TheDialog(facts) + " offers " + OfferedChoices(*facts.choices);
  const int choice = ParseChoice(text, *facts.choices);
  if (choice < 0) {
    // Parsed again to tell a number that is not in the list, which force may store, from text that
    // is neither number nor label, which force cannot help.
    const std::optional<long long> number = ParseInteger(text);
    if (!number) return Refused(entry, "\"" + std::string(text) + "\" is not a device number; " + accepts);
    if (!force) return Refused(entry, std::to_string(*number) + " is not offered; " + accepts);
    IntOf(entry) = static_cast<int>(*number);
    return Forced(entry, text, accepts);
  }
  // Takes the index of the choice, not its value, and is left to write the variable; the forced
  // path above writes the number to this one setting alone.
  ChooseSoundMode(&IntOf(entry), choice);
  return Stored();
}

set_result_t SetKey(default_t& entry, std::string_view text, bool force) {
  const std::string accepts = "a key by the name the keyboard dialog shows (UP, CTRL, F1, W or w, ',', '1'), "
                              "none, or the file's number of a key";
  const std::optional<key_value_t> key = ParseKey(text);
  if (!key) return Refused(entry, "\"" + std::string(text) + "\" names no key; " + accepts);
  // A file number that translates to code 0 does not count as offered unless it is 0 itself.
  // Without this, 200 could pass as whatever code 0 means.
  const bool offered = KeyOffered(key->code) && (!key->file_number || key->code != 0 || *key->file_number == 0);
  if (!offered && !force) {
    const std::string what = !KeyPromptTakes(key->code) ? KeyName(key->code) + " cancels the key prompt and cannot be bound"
                                                        : "the keyboard dialog cannot bind " + std::string(text);
    return Refused(entry, what + "; it accepts " + accepts);
  }
  IntOf(entry) = key->code;
  // A forced key given by name or character has no file number, so these two fields stay as they
  // were.
  if (!offered && key->file_number) {
    // Only the file's number can say this; it is kept as if the file had been read with it.
    entry.untranslated = *key->file_number;
    entry.original_translated = key->code;
  }
  if (!offered) return Forced(entry, text, "no key the keyboard dialog binds");
  // Must follow the assignment above: the call is given only the location, so the new code has to
  // be in the variable already. A forced key returns earlier and leaves the other bindings alone.
  ClearConflicts(entry.location);
  return Stored();
}

// What the dialog's widget for an integer setting offers, in words, and whether it offers
// `number`.
struct offer_t {
  std::string accepts;
  bool offered = true;
};

offer_t IntegerOffer(const setting_facts_t& facts, long long number) {
  switch (facts.widget) {
    case widget_t::check_box:
    case widget_t::inverted_check_box:
      return {TheDialog(facts) + "'s check box sets 0 or 1", number == 0 || number == 1};
    // A calibration setting with the range 0 to 1 is worded as a switch; one with a wider range is
    // described and checked like a spin control.
    case widget_t::calibration:
      if (facts.min == 0 && facts.max == 1) {
        return {TheDialog(facts) + "'s calibration sets 0 or 1", number == 0 || number == 1};
      }
      [[fallthrough]];
    case widget_t::spin_control:
      return {TheDialog(facts) + " offers " + std::to_string(facts.min) + " to " + std::to_string(facts.max),
              number >= facts.min && number <= facts.max};
    case widget_t::mouse_input:
    case widget_t::joystick_input:
      return {TheDialog(facts) + " binds buttons 0 to " + std::to_string(facts.max) + ", or none (" +
                  std::to_string(facts.min) + ")",
              number >= facts.min && number <= facts.max};
    case widget_t::depth_buttons: {
      // Starts as not offered, because the loop can only turn it to true, when one of the depths
      // equals the number.
      offer_t offer{TheDialog(facts) + " offers ", false};
      for (std::size_t i = 0; i < std::size(pixel_depths); ++i) {
        offer.accepts += (i == 0 ? "" : ", ") + std::to_string(pixel_depths[i].bpp);
        offer.offered = offer.offered || number == pixel_depths[i].bpp;
      }
      return offer;
    }
    default:
      // No dialog, or the screen size, which is checked with the other display settings in
      // SettleDisplay.
      return {};
  }
}

set_result_t SetInteger(default_t& entry, const setting_facts_t& facts, std::string_view text, bool force) {
  std::optional<long long> number = ParseInteger(text);
  const bool none_word = Lower(text) == "none";
  // The word is read only for mouse and joystick bindings; for other integer settings "none" is
  // refused as not an integer.
  if (none_word && (facts.widget == widget_t::mouse_input || facts.widget == widget_t::joystick_input)) {
    number = NoneValue(facts);
  }
  if (!number) return Refused(entry, "\"" + std::string(text) + "\" is not an integer");
  const offer_t offer = IntegerOffer(facts, *number);
  if (!offer.offered && !force) return Refused(entry, std::string(text) + " is not offered; " + offer.accepts);
  IntOf(entry) = static_cast<int>(*number);
  if (!offer.offered) return Forced(entry, text, offer.accepts);
  ClearConflicts(entry.location);
  return Stored();
}

set_result_t SetFloat(default_t& entry, const setting_facts_t& facts, std::string_view text, bool force) {
  const std::optional<float> value = ParseFloat(text);
  if (!value) return Refused(entry, "\"" + std::string(text) + "\" is not a number");
  float& variable = *static_cast<float*>(entry.location);
  // With no widget there are no limits to check, and the facts' dialog name and step are not used.
  if (facts.widget == widget_t::none) {
    variable = *value;
    return Stored();
  }
  char limits[96];
  std::snprintf(limits, sizeof limits, "the %s dialog offers %.1f to %.1f in steps of %.1f", facts.dialog,
                facts.float_min, facts.float_max, facts.float_step);
  // Steps are counted from zero, not from float_min, and the tolerance allows for steps like 0.1
  // having no exact binary form. With a step of 0.1, 1.3 gives about 13 and passes, while 1.25
  // gives 12.5 and does not.
  const double steps = *value / facts.float_step;
  const bool offered =
      *value >= facts.float_min && *value <= facts.float_max && std::fabs(steps - std::round(steps)) < 1e-3;
  if (!offered && !force) return Refused(entry, std::string(text) + " is not offered; " + limits);
  variable = *value;
  if (!offered) return Forced(entry, text, limits);
  return Stored();
}

set_result_t SetString(default_t& entry, const setting_facts_t& facts, std::string_view text, bool force) {
  // Tested before force is looked at, so force cannot store such text, nor can a setting without a
  // dialog.
  if (HasControlCharacter(text)) {
    return Refused(entry, "a control character (a line feed, a tab) cannot be kept in the file");
  }
  std::optional<std::string>& variable = *static_cast<std::optional<std::string>*>(entry.location);
  if (facts.widget == widget_t::none) {
    variable = std::string(text);
    return Stored();
  }
  const std::string accepts =
      TheDialog(facts) + " takes up to " + std::to_string(facts.max) + " printable ASCII characters";
  // The length is in bytes, which equals characters here because the text must also be ASCII.
  const bool offered = PrintableAscii(text) && text.size() <= static_cast<std::size_t>(facts.max);
  if (!offered && !force) return Refused(entry, "\"" + std::string(text) + "\" is not offered; " + accepts);
  variable = std::string(text);
  if (!offered) return Forced(entry, text, accepts);
  return Stored();
}

}  // namespace

// The entry's type decides how its location is cast, so the two must agree. An integer setting
// shown as a dropdown goes to SetChoice, which also accepts labels.
set_result_t SetSetting(setting_ref_t setting, std::string_view text, bool force) {
  default_t& entry = *setting.entry;
  const setting_facts_t& facts = *setting.facts;
  switch (entry.type) {
    case DEFAULT_KEY:
      return SetKey(entry, text, force);
    case DEFAULT_FLOAT:
      return SetFloat(entry, facts, text, force);
    case DEFAULT_STRING:
      return SetString(entry, facts, text, force);
    case DEFAULT_INT:
    case DEFAULT_INT_HEX:
      if (facts.widget == widget_t::dropdown) return SetChoice(entry, facts, text, force);
      return SetInteger(entry, facts, text, force);
  }
  return Refused(entry, "has a type of no value");
}

// Reads the global variables, so it must run after SetSetting has stored the command's pairs. A
// refusal does not put the earlier values back.
set_result_t SettleDisplay(const std::set<std::string>& named, bool force) {
  const bool size_named = named.count("screen_width") || named.count("screen_height");
  const bool mode_named = named.count("fullscreen") || named.count("aspect_ratio_correct") || named.count("screen_bpp");
  if (!size_named && !mode_named) return Stored();
  const screen_mode_t size = {screen_width, screen_height};
  const std::string shown = ModeLabel(size);
  const std::string keys = "screen_width, screen_height: ";
  if (!fullscreen) {
    const std::span<const screen_mode_t> sizes = WindowSizes();
    const std::string offers = std::string("in a window the ") + kDisplayDialog + " dialog offers " + ModeList(sizes) +
                               (aspect_ratio_correct ? " (aspect ratio corrected)" : " (aspect ratio not corrected)");
    // A size the command named is kept or refused, never replaced by another; the nearest size is
    // selected only when the command left the size alone.
    if (size_named) {
      for (const screen_mode_t& mode : sizes) {
        if (mode.w == size.w && mode.h == size.h) return Stored();
      }
      if (force) return {set_result_t::status_t::forced, keys + shown + " is forced (" + offers + ")"};
      return {set_result_t::status_t::refused, keys + shown + " is not offered; " + offers};
    }
    // As the dialog does when the list of sizes changes: the nearest size offered.
    SelectNearestMode(sizes, ShownModes(sizes, 0, aspect_ratio_correct), size);
    return Stored();
  }
  // Applies even when no size was named: turning on full screen or aspect correction alone is
  // refused if the present size does not suit it, and no nearest size is picked.
  if (!GoodFullscreenMode(size, aspect_ratio_correct)) {
    const std::string usable = " (" + FullscreenRuleText(aspect_ratio_correct) + ")";
    if (force) {
      return {set_result_t::status_t::forced, keys + shown + " is forced (not a full-screen mode the game can use" +
                                                  usable + ")"};
    }
    return {set_result_t::status_t::refused,
            keys + shown + " is not a full-screen mode the game can use" +
                (aspect_ratio_correct ? " with aspect ratio correction" : "") + usable +
                "; set screen_width and screen_height to one"};
  }
  return Stored();
}

std::string NamedValue(const default_t& entry) {
  if (entry.type != DEFAULT_KEY) return FileText(entry);
  const int code = *static_cast<const int*>(entry.location);
  if (code == kNoKey) return "none";
  // Quoted because ParseKey reads a bare digit as the file's number: code 49 is written '1' and
  // reads back as 49.
  if (code >= '0' && code <= '9') return std::string("'") + static_cast<char>(code) + "'";
  // A capital's code is no key a keyboard gives (keys arrive unshifted): its name would read
  // back as the small letter.
  if (code >= 'A' && code <= 'Z') return FileText(entry);
  // As the keyboard dialog shows it: a letter in capitals (which set reads in either case), a
  // sign as itself.
  const std::string name = KeyName(code);
  if (name.rfind("??", 0) != 0) return name;
  return FileText(entry);
}

// Gives nullptr both when no facts are found for the location and when the facts name no dialog.
const char* DialogOf(const default_t& entry) {
  const setting_facts_t* facts = FindFactsOf(entry.location);
  return facts != nullptr ? facts->dialog : nullptr;
}
