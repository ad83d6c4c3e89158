#include "config_rules.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "compatibility.h"
#include "display.h"
#include "joystick.h"
#include "keyboard.h"
#include "mouse.h"
#include "multiplayer.h"
#include "sound.h"
#include "txt_sdl.h"
#include "txt_spinctrl.h"

namespace {

enum class rule_kind_t {
  file_only,        // no dialog: any value of the type
  flag,             // a check box: 0 or 1
  int_range,        // an integer spin control
  float_range,      // the float spin control
  text,             // an input box: printable ASCII, up to a length
  key,              // a key input
  mouse_button,     // a mouse input
  joystick_button,  // a joystick input
  joystick_number,  // a joystick or an axis, as calibration numbers them
  sfx_device,       // the sound effects list
  music_device,     // the music list
  screen_size,      // a window size or screen mode, checked with the other display settings
  screen_depth,     // a colour depth of the display dialog
};

struct rule_t {
  rule_kind_t kind = rule_kind_t::file_only;
  const char* dialog = nullptr;
  int min = 0;
  int max = 0;
  float fmin = 0;
  float fmax = 0;
};

constexpr const char* kDisplay = "Display Configuration";
constexpr const char* kJoystick = "Joystick configuration";
constexpr const char* kKeyboard = "Keyboard configuration";
constexpr const char* kMouse = "Mouse configuration";
constexpr const char* kSound = "Sound configuration";
constexpr const char* kCompatibility = "Compatibility";
constexpr const char* kMultiplayer = "Multiplayer Configuration";

// SDL numbers mouse buttons from 1 and the toolkit passes only those below its code count, so
// the last code of the count is never delivered.
constexpr int kHighestMouseButton = TXT_MOUSE_CODE_COUNT - 2;
// SDL 1.2 numbers joysticks, their axes and their buttons in one byte.
constexpr int kHighestJoystickNumber = 255;

rule_t Flag(const char* dialog) { return {rule_kind_t::flag, dialog, 0, 1}; }
rule_t Range(const char* dialog, int min, int max) { return {rule_kind_t::int_range, dialog, min, max}; }
rule_t Of(rule_kind_t kind, const char* dialog) { return {kind, dialog}; }

struct located_rule_t {
  const void* location;
  rule_t rule;
};

// Every integer, float and string setting a dialog edits; key bindings all belong to the
// keyboard dialog and are recognised by their type.
std::vector<located_rule_t> LocatedRules() {
  std::vector<located_rule_t> rules = {
      {&mouseSensitivity, Range(kMouse, kMouseSpeedMin, kMouseSpeedMax)},
      {&mouse_acceleration, {rule_kind_t::float_range, kMouse, 0, 0, kMouseAccelerationMin, kMouseAccelerationMax}},
      {&mouse_threshold, Range(kMouse, kMouseThresholdMin, kMouseThresholdMax)},
      {&usemouse, Flag(kMouse)},
      {&novert, Flag(kMouse)},
      {&grabmouse, Flag(kMouse)},
      {&dclick_use, Flag(kMouse)},
      {&sfxVolume, Range(kSound, kVolumeMin, kVolumeMax)},
      {&musicVolume, Range(kSound, kVolumeMin, kVolumeMax)},
      {&numChannels, Range(kSound, kSoundChannelsMin, kSoundChannelsMax)},
      {&snd_sfxdevice, Of(rule_kind_t::sfx_device, kSound)},
      {&snd_musicdevice, Of(rule_kind_t::music_device, kSound)},
      {&vanilla_savegame_limit, Flag(kCompatibility)},
      {&vanilla_demo_limit, Flag(kCompatibility)},
      {&vanilla_keyboard_mapping, Flag(kKeyboard)},
      {&usejoystick, Flag(kJoystick)},
      {&joystick_index, {rule_kind_t::joystick_number, kJoystick, -1, kHighestJoystickNumber}},
      {&joystick_x_axis, {rule_kind_t::joystick_number, kJoystick, 0, kHighestJoystickNumber}},
      {&joystick_y_axis, {rule_kind_t::joystick_number, kJoystick, 0, kHighestJoystickNumber}},
      {&joystick_x_invert, Flag(kJoystick)},
      {&joystick_y_invert, Flag(kJoystick)},
      {&fullscreen, Flag(kDisplay)},
      {&aspect_ratio_correct, Flag(kDisplay)},
      {&show_enbrask, Flag(kDisplay)},
      {&screen_width, Of(rule_kind_t::screen_size, kDisplay)},
      {&screen_height, Of(rule_kind_t::screen_size, kDisplay)},
      {&screen_bpp, Of(rule_kind_t::screen_depth, kDisplay)},
      {&net_player_name, {rule_kind_t::text, kMultiplayer, 0, kPlayerNameLength}},
  };
  for (int* button : {&mousebfire, &mousebstrafe, &mousebforward, &mousebstrafeleft, &mousebstraferight,
                      &mousebbackward, &mousebuse, &mousebprevweapon, &mousebnextweapon}) {
    rules.push_back({button, {rule_kind_t::mouse_button, kMouse, kNoMouseButton, kHighestMouseButton}});
  }
  for (int* button : {&joybfire, &joybstrafe, &joybuse, &joybspeed, &joybstrafeleft, &joybstraferight,
                      &joybprevweapon, &joybnextweapon}) {
    rules.push_back({button, {rule_kind_t::joystick_button, kJoystick, kNoJoystickButton, kHighestJoystickNumber}});
  }
  for (std::optional<std::string>& macro : chat_macros) {
    rules.push_back({&macro, {rule_kind_t::text, kMultiplayer, 0, kChatMacroLength}});
  }
  return rules;
}

rule_t RuleOf(const default_t& entry) {
  if (entry.type == DEFAULT_KEY) return Of(rule_kind_t::key, kKeyboard);
  static const std::vector<located_rule_t> rules = LocatedRules();
  for (const located_rule_t& located : rules) {
    if (located.location == entry.location) return located.rule;
  }
  return {};
}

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
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    unsigned long long hex = 0;
    result = std::from_chars(begin + 2, end, hex, 16);
    if (result.ec != std::errc() || result.ptr != end || hex > 0xffffffffull) return std::nullopt;
    return static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(hex)));
  }
  if (!text.empty() && text[0] == '+') ++begin;
  result = std::from_chars(begin, end, value, 10);
  if (begin == end || result.ec != std::errc() || result.ptr != end) return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  const std::string copy(text);
  if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0]))) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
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

bool PrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

std::string KeyDescription(int code) {
  char buf[32] = {};
  TXT_GetKeyDescription(code, buf);
  return buf;
}

// Whether the key prompt can store the key code: a key with a name or a character, other than
// Escape (which cancels the prompt) and capital letters (keys arrive unshifted), or 0 (no key,
// which the keypad's 0 and full stop give, and the conflict rule leaves).
bool KeyOffered(int code) {
  if (code == 0) return true;
  if (code == KEY_ESCAPE || (code >= 'A' && code <= 'Z')) return false;
  return code > 0 && KeyDescription(code).rfind("??", 0) != 0;
}

struct key_value_t {
  int code = 0;
  std::optional<int> file_number;  // set when the value was the file's number
};

std::optional<key_value_t> ParseKey(std::string_view text) {
  if (Lower(text) == "none") return key_value_t{0, std::nullopt};
  if (text.size() == 3 && text.front() == '\'' && text.back() == '\'') {
    const char c = text[1];
    if (c < 32 || c > 126) return std::nullopt;
    return key_value_t{std::tolower(static_cast<unsigned char>(c)), std::nullopt};
  }
  if (const std::optional<long long> number = ParseInteger(text)) {
    const long long n = *number;
    const int code = n >= 0 && n < 128 ? scantokey[n] : 0;
    return key_value_t{code, static_cast<int>(n)};
  }
  if (text.size() == 1 && text[0] >= 32 && text[0] <= 126) {
    // The dialog shows letters in capitals; both spell the one key.
    return key_value_t{std::tolower(static_cast<unsigned char>(text[0])), std::nullopt};
  }
  const std::string wanted = Lower(text);
  for (int code = 1; code < 256; ++code) {
    const std::string name = KeyDescription(code);
    if (name.size() > 1 && name.rfind("??", 0) != 0 && Lower(name) == wanted) return key_value_t{code, std::nullopt};
  }
  return std::nullopt;
}

std::string ModeList(std::span<const screen_mode_t> modes) {
  std::string list;
  for (const screen_mode_t& mode : modes) list += (list.empty() ? "" : ", ") + ModeLabel(mode);
  return list;
}

std::span<const screen_mode_t> WindowSizes() {
  if (aspect_ratio_correct) return screen_modes_scaled;
  return screen_modes_unscaled;
}

set_result_t Refused(const default_t& entry, const std::string& why) {
  return {set_result_t::status_t::refused, std::string(entry.name) + ": " + why};
}

set_result_t Stored() { return {set_result_t::status_t::stored, {}}; }

set_result_t Forced(const default_t& entry, std::string_view text, const std::string& accepts) {
  return {set_result_t::status_t::forced,
          std::string(entry.name) + ": " + std::string(text) + " is forced (" + accepts + ")"};
}

int& IntOf(const default_t& entry) { return *static_cast<int*>(entry.location); }

std::string OfferedChoices(const char* const* strings, int count, int (*device_for_mode)(int, int)) {
  std::string list;
  for (int mode = 0; mode < count; ++mode) {
    list += (mode == 0 ? "" : ", ") + std::to_string(device_for_mode(mode, -1)) + " (" + strings[mode] + ")";
  }
  return list;
}

// A device of one of the two sound lists, by its number or its name in the list: the mode it
// stands for, or -1.
int ParseSoundMode(std::string_view text, const char* const* strings, int count, int (*device_for_mode)(int, int)) {
  const std::optional<long long> number = ParseInteger(text);
  for (int mode = 0; mode < count; ++mode) {
    if (number ? *number == device_for_mode(mode, -1) : Lower(text) == Lower(strings[mode])) return mode;
  }
  return -1;
}

set_result_t SetSoundDevice(const default_t& entry, std::string_view text, bool force, bool effects) {
  const char* const* strings = effects ? sfxmode_strings : musmode_strings;
  const int count = effects ? static_cast<int>(NUM_SFXMODES) : static_cast<int>(NUM_MUSMODES);
  int (*device_for_mode)(int, int) = effects ? SfxDeviceForMode : MusicDeviceForMode;
  const std::string accepts = std::string("the ") + kSound + " dialog offers " +
                              OfferedChoices(strings, count, device_for_mode);
  const int mode = ParseSoundMode(text, strings, count, device_for_mode);
  if (mode < 0) {
    const std::optional<long long> number = ParseInteger(text);
    if (!number) return Refused(entry, "\"" + std::string(text) + "\" is not a device number; " + accepts);
    if (!force) return Refused(entry, std::to_string(*number) + " is not offered; " + accepts);
    IntOf(entry) = static_cast<int>(*number);
    return Forced(entry, text, accepts);
  }
  // A choice in either list rewrites both devices from the two modes shown.
  const int sfx_mode = effects ? mode : SfxModeForDevice(snd_sfxdevice);
  const int music_mode = effects ? MusicModeForDevice(snd_musicdevice) : mode;
  snd_sfxdevice = SfxDeviceForMode(sfx_mode, snd_sfxdevice);
  snd_musicdevice = MusicDeviceForMode(music_mode, snd_musicdevice);
  return Stored();
}

set_result_t SetKey(default_t& entry, std::string_view text, bool force) {
  const std::string accepts = "a key by the name the keyboard dialog shows (UP, CTRL, F1, w, ',', '1'), "
                              "none, or the file's number of a key";
  const std::optional<key_value_t> key = ParseKey(text);
  if (!key) return Refused(entry, "\"" + std::string(text) + "\" names no key; " + accepts);
  const bool offered = KeyOffered(key->code) && (!key->file_number || key->code != 0 || *key->file_number == 0);
  if (!offered && !force) {
    const std::string what = key->code == KEY_ESCAPE ? "ESC cancels the key prompt and cannot be bound"
                                                     : "the keyboard dialog cannot bind " + std::string(text);
    return Refused(entry, what + "; it accepts " + accepts);
  }
  IntOf(entry) = key->code;
  if (!offered && key->file_number) {
    // Only the file's number can say this; it is kept as if the file had been read with it.
    entry.untranslated = *key->file_number;
    entry.original_translated = key->code;
  }
  if (!offered) return Forced(entry, text, "no key the keyboard dialog binds");
  ClearKeyConflicts(&IntOf(entry));
  return Stored();
}

set_result_t SetInteger(default_t& entry, const rule_t& rule, std::string_view text, bool force) {
  std::optional<long long> number = ParseInteger(text);
  const bool none_word = Lower(text) == "none";
  if (none_word && (rule.kind == rule_kind_t::mouse_button || rule.kind == rule_kind_t::joystick_button)) {
    number = rule.min;
  }
  if (!number) return Refused(entry, "\"" + std::string(text) + "\" is not an integer");

  std::string accepts;
  bool offered = true;
  switch (rule.kind) {
    case rule_kind_t::file_only:
      break;
    case rule_kind_t::flag:
      accepts = std::string("the ") + rule.dialog + " dialog's check box sets 0 or 1";
      offered = *number == 0 || *number == 1;
      break;
    case rule_kind_t::int_range:
    case rule_kind_t::joystick_number:
      accepts = std::string("the ") + rule.dialog + " dialog offers " + std::to_string(rule.min) + " to " +
                std::to_string(rule.max);
      offered = *number >= rule.min && *number <= rule.max;
      break;
    case rule_kind_t::mouse_button:
    case rule_kind_t::joystick_button:
      accepts = std::string("the ") + rule.dialog + " dialog binds buttons 0 to " + std::to_string(rule.max) +
                ", or none (" + std::to_string(rule.min) + ")";
      offered = *number >= rule.min && *number <= rule.max;
      break;
    case rule_kind_t::screen_depth: {
      accepts = std::string("the ") + rule.dialog + " dialog offers ";
      offered = false;
      for (const pixel_depth_t& depth : pixel_depths) {
        accepts += std::to_string(depth.bpp) + (&depth == &pixel_depths[3] ? "" : ", ");
        offered = offered || *number == depth.bpp;
      }
      break;
    }
    case rule_kind_t::screen_size:
      break;  // checked with the other display settings, in SettleDisplay
    default:
      return Refused(entry, "is not an integer setting");
  }
  if (!offered && !force) return Refused(entry, std::string(text) + " is not offered; " + accepts);
  IntOf(entry) = static_cast<int>(*number);
  if (!offered) return Forced(entry, text, accepts);
  if (rule.kind == rule_kind_t::mouse_button) ClearMouseButtonConflicts(&IntOf(entry));
  if (rule.kind == rule_kind_t::joystick_button) ClearJoystickButtonConflicts(&IntOf(entry));
  return Stored();
}

set_result_t SetFloat(default_t& entry, const rule_t& rule, std::string_view text, bool force) {
  const std::optional<float> value = ParseFloat(text);
  if (!value) return Refused(entry, "\"" + std::string(text) + "\" is not a number");
  float& variable = *static_cast<float*>(entry.location);
  if (rule.kind == rule_kind_t::file_only) {
    variable = *value;
    return Stored();
  }
  char limits[96];
  std::snprintf(limits, sizeof limits, "the %s dialog offers %.1f to %.1f in steps of %.1f", rule.dialog, rule.fmin,
                rule.fmax, TXT_SPINCONTROL_FLOAT_STEP);
  const double steps = *value / TXT_SPINCONTROL_FLOAT_STEP;
  const bool offered = *value >= rule.fmin && *value <= rule.fmax && std::fabs(steps - std::round(steps)) < 1e-3;
  if (!offered && !force) return Refused(entry, std::string(text) + " is not offered; " + limits);
  variable = *value;
  if (!offered) return Forced(entry, text, limits);
  return Stored();
}

set_result_t SetString(default_t& entry, const rule_t& rule, std::string_view text, bool force) {
  if (HasControlCharacter(text)) {
    return Refused(entry, "a control character (a line feed, a tab) cannot be kept in the file");
  }
  std::optional<std::string>& variable = *static_cast<std::optional<std::string>*>(entry.location);
  if (rule.kind == rule_kind_t::file_only) {
    variable = std::string(text);
    return Stored();
  }
  const std::string accepts = std::string("the ") + rule.dialog + " dialog takes up to " + std::to_string(rule.max) +
                              " printable ASCII characters";
  const bool offered = PrintableAscii(text) && text.size() <= static_cast<std::size_t>(rule.max);
  if (!offered && !force) return Refused(entry, "\"" + std::string(text) + "\" is not offered; " + accepts);
  variable = std::string(text);
  if (!offered) return Forced(entry, text, accepts);
  return Stored();
}

}  // namespace

set_result_t SetSetting(setting_ref_t setting, std::string_view text, bool force) {
  default_t& entry = *setting.entry;
  const rule_t rule = RuleOf(entry);
  switch (entry.type) {
    case DEFAULT_KEY:
      return SetKey(entry, text, force);
    case DEFAULT_FLOAT:
      return SetFloat(entry, rule, text, force);
    case DEFAULT_STRING:
      return SetString(entry, rule, text, force);
    case DEFAULT_INT:
    case DEFAULT_INT_HEX:
      if (rule.kind == rule_kind_t::sfx_device || rule.kind == rule_kind_t::music_device) {
        return SetSoundDevice(entry, text, force, rule.kind == rule_kind_t::sfx_device);
      }
      return SetInteger(entry, rule, text, force);
  }
  return Refused(entry, "has a type of no value");
}

set_result_t SettleDisplay(const std::set<std::string>& named, bool force) {
  const bool size_named = named.count("screen_width") || named.count("screen_height");
  const bool mode_named = named.count("fullscreen") || named.count("aspect_ratio_correct") || named.count("screen_bpp");
  if (!size_named && !mode_named) return Stored();
  const screen_mode_t size = {screen_width, screen_height};
  const std::string shown = ModeLabel(size);
  const std::string keys = "screen_width, screen_height: ";
  if (!fullscreen) {
    const std::span<const screen_mode_t> sizes = WindowSizes();
    const std::string offers = std::string("in a window the ") + kDisplay + " dialog offers " + ModeList(sizes) +
                               (aspect_ratio_correct ? " (aspect ratio corrected)" : " (aspect ratio not corrected)");
    if (size_named) {
      for (const screen_mode_t& mode : sizes) {
        if (mode.w == size.w && mode.h == size.h) return Stored();
      }
      if (force) return {set_result_t::status_t::forced, keys + shown + " is forced (" + offers + ")"};
      return {set_result_t::status_t::refused, keys + shown + " is not offered; " + offers};
    }
    // As the dialog does when the list of sizes changes: the nearest size offered.
    const std::vector<int> all = ShownModes(sizes, 0, aspect_ratio_correct);
    const int best = FindBestMode(sizes, all, screen_width, screen_height);
    if (best >= 0) {
      screen_width = sizes[static_cast<std::size_t>(best)].w;
      screen_height = sizes[static_cast<std::size_t>(best)].h;
    }
    return Stored();
  }
  if (!GoodFullscreenMode(size, aspect_ratio_correct)) {
    const std::string usable = std::string(" (320x200, 640x400, ") + (aspect_ratio_correct ? "" : "320x240, ") +
                               "or at least 640x480)";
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
  if (code == 0) return "none";
  if (code >= '0' && code <= '9') return std::string("'") + static_cast<char>(code) + "'";
  const std::string name = KeyDescription(code);
  if (name.size() > 1 && name.rfind("??", 0) != 0) return name;
  // A letter by the key's own character, as it is typed: the dialog shows it in capitals.
  if (code > 32 && code <= 126) return std::string(1, static_cast<char>(code));
  return FileText(entry);
}

const char* DialogOf(const default_t& entry) { return RuleOf(entry).dialog; }
