/*
 * Turns a setting's row and value into words for the user. ShownValue first checks that the
 * variant holds the alternative the setting's type calls for, then lets the widget choose the
 * wording, and falls back to the file's own notation for a setting without a dialog. ValuesTaken
 * goes by the widget too, then by the type, to word what may be entered. Both draw on the same
 * small helpers, so a button or a decimal number reads alike as a value and as a limit.
 */
#include "setting_text.h"

#include <cmath>
#include <cstdio>

#include "key_names.h"
#include "txt_keys.h"

namespace {

// The format must take its precision from an argument, as "%.*f" does: snprintf reads the decimals
// first and the value second. 64 characters hold the largest float with six decimals (39 digits, a
// point, six more and a sign); a longer text would be cut short.
std::string Printed(const char* format, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, format, decimals, value);
  return text;
}

// The decimals a float spin control shows: as many as its step has, 1 for 0.1.
int StepDecimals(float step) {
  // Keeps zero and negative steps away from the logarithm; a step of 1 or more needs no decimals.
  if (step <= 0 || step >= 1) return 0;
  // 0.01 as a float lies slightly under 0.01, so its negated logarithm is slightly over 2 and
  // would round up to 3. Taking 1e-6 off first gives 2. A step of 0.05 gives about 1.3, and so 2
  // as well.
  return static_cast<int>(std::ceil(-std::log10(static_cast<double>(step)) - 1e-6));
}

std::string FloatText(const setting_facts_t& facts, float value) {
  return Printed("%.*f", value, StepDecimals(facts.float_step));
}

// An unset text and an empty one read the same, as two quotes with nothing between them.
std::string Quoted(const std::optional<std::string>& text) { return "\"" + text.value_or("") + "\""; }

// The number a button's name counts from 1, widened so that the largest number a file can hold
// still shows one more.
std::string ButtonNumber(int button) { return "BUTTON #" + std::to_string(static_cast<long long>(button) + 1); }

std::string AsTheFileWritesIt(const setting_facts_t& facts, const setting_value_t& value) {
  switch (facts.type) {
    case DEFAULT_FLOAT:
      return Printed("%.*f", std::get<float>(value), 6);
    case DEFAULT_STRING:
      return Quoted(std::get<std::optional<std::string>>(value));
    case DEFAULT_INT_HEX: {
      char text[16];
      // The cast prints a negative number by its bit pattern: -1 becomes 0xffffffff, ten
      // characters, which fits.
      std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(std::get<int>(value)));
      return text;
    }
    // The table's key rows have the key_input widget, so ShownValue names their keys before it
    // gets this far.
    default:
      return std::to_string(std::get<int>(value));
  }
}

std::string Ticked(bool ticked, int value) {
  return std::string(ticked ? "ticked" : "not ticked") + " (" + std::to_string(value) + ")";
}

// The number in brackets is the stored value, not the one the shown choice would store, so a value
// that merely falls under a choice can still be told from it.
std::string ChoiceText(const choices_t& choices, int value) {
  const int shown = choices.shown_as(value);
  // A list shows "???" for a choice it does not have, as the toolkit's lists do.
  const char* label = shown >= 0 && shown < choices.count ? choices.labels[shown] : "???";
  return std::string(label) + " (" + std::to_string(value) + ")";
}

std::string DepthText(int bpp) {
  for (const pixel_depth_t& depth : pixel_depths) {
    if (depth.bpp == bpp) return depth.description;
  }
  // A file can hold a depth that pixel_depths does not list; it is then told by its number.
  return std::to_string(bpp) + " bits";
}

std::string SizeList(std::span<const screen_mode_t> modes) {
  std::vector<std::string> labels;
  for (const screen_mode_t& mode : modes) labels.push_back(ModeLabel(mode));
  return Alternatives(labels);
}

}  // namespace

const char* FileName(setting_file_t file) { return file == setting_file_t::main ? "default.cfg" : "qlx-brask.cfg"; }

std::string SettingTitle(const setting_facts_t& facts) {
  const std::string label = facts.label != nullptr ? facts.label : facts.key;
  const std::size_t first = label.find_first_not_of(' ');
  if (first == std::string::npos) return facts.key;
  // For the label "  Use " first is 2 and the last letter is at 4, so 4 - 2 + 1 = 3 characters are
  // kept.
  return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

std::string MouseButtonName(int button) {
  if (button < 0) return "(none)";
  static constexpr const char* kNamed[] = {"LEFT", "RIGHT", "MID"};
  if (button < 3) return kNamed[button];
  return ButtonNumber(button);
}

std::string JoystickButtonName(int button) { return button < 0 ? "(none)" : ButtonNumber(button); }

std::string Alternatives(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With three items, i = 1 adds a comma and i = 2 adds " or ". A single item gets no joint, and
    // an empty list gives an empty text.
    if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
    text += items[i];
  }
  return text;
}

std::string ShownValue(const setting_facts_t& facts, const setting_value_t& value) {
  // A value of another type than the setting's is none of its values.
  const std::size_t alternative = facts.type == DEFAULT_FLOAT ? 1 : facts.type == DEFAULT_STRING ? 2 : 0;
  // std::get throws on the wrong alternative, so this test comes before the switch. The cases also
  // count on the table giving a widget to a setting of a fitting type, such as a text for the
  // input box.
  if (value.index() != alternative) return "";
  switch (facts.widget) {
    case widget_t::check_box:
      return Ticked(std::get<int>(value) != 0, std::get<int>(value));
    case widget_t::inverted_check_box:
      return Ticked(std::get<int>(value) == 0, std::get<int>(value));
    case widget_t::float_spin_control:
      return FloatText(facts, std::get<float>(value));
    case widget_t::input_box:
      return Quoted(std::get<std::optional<std::string>>(value));
    case widget_t::key_input:
      return std::get<int>(value) == kNoKey ? "(none)" : KeyName(std::get<int>(value));
    case widget_t::mouse_input:
      return MouseButtonName(std::get<int>(value));
    case widget_t::joystick_input:
      return JoystickButtonName(std::get<int>(value));
    case widget_t::calibration:
      // A negative minimum marks the joystick itself; the axes start at 0 and have no such state.
      if (facts.min < 0 && std::get<int>(value) < 0) return "None set (" + std::to_string(std::get<int>(value)) + ")";
      return std::to_string(std::get<int>(value));
    case widget_t::dropdown:
      return ChoiceText(*facts.choices, std::get<int>(value));
    case widget_t::depth_buttons:
      return DepthText(std::get<int>(value));
    case widget_t::spin_control:
    case widget_t::mode_buttons:
      return std::to_string(std::get<int>(value));
    case widget_t::none:
      break;
  }
  return AsTheFileWritesIt(facts, value);
}

std::string ValuesTaken(const setting_facts_t& facts) {
  switch (facts.widget) {
    case widget_t::check_box:
      return "ticked (1) or not ticked (0)";
    case widget_t::inverted_check_box:
      return "ticked (0) or not ticked (1)";
    case widget_t::spin_control:
      return std::to_string(facts.min) + " to " + std::to_string(facts.max);
    case widget_t::float_spin_control:
      // For mouse_acceleration this gives "1.0 to 5.0 in steps of 0.1", the step setting the
      // decimals of the limits too.
      return FloatText(facts, facts.float_min) + " to " + FloatText(facts, facts.float_max) + " in steps of " +
             FloatText(facts, facts.float_step);
    case widget_t::input_box:
      return "up to " + std::to_string(facts.max) + " printable ASCII characters";
    case widget_t::key_input:
      return "any key but " + KeyName(KEY_ESCAPE) + ", or (none)";
    case widget_t::mouse_input:
      return MouseButtonName(0) + ", " + MouseButtonName(1) + ", " + MouseButtonName(2) + ", " + MouseButtonName(3) +
             " to " + MouseButtonName(facts.max) + ", or (none)";
    case widget_t::joystick_input:
      return JoystickButtonName(0) + " to " + JoystickButtonName(facts.max) + ", or (none)";
    case widget_t::calibration:
      // Three kinds of setting share this widget and are told apart by range: 0 to 1 is an
      // inversion flag, a negative minimum the joystick, the rest an axis. The flag must be tested
      // before the axis, as both start at 0.
      if (facts.min == 0 && facts.max == 1) return "0 or 1, as the calibration measures it";
      if (facts.min < 0) {
        return "a joystick the calibration picks, 0 to " + std::to_string(facts.max) + ", or None set (" +
               std::to_string(facts.min) + ")";
      }
      return "an axis the calibration picks, " + std::to_string(facts.min) + " to " + std::to_string(facts.max);
    case widget_t::dropdown: {
      std::vector<std::string> choices;
      for (int i = 0; i < facts.choices->count; ++i) {
        choices.push_back(std::string(facts.choices->labels[i]) + " (" + std::to_string(facts.choices->values[i]) +
                          ")");
      }
      return Alternatives(choices);
    }
    case widget_t::mode_buttons: {
      // Width and height share one widget, so the key's ending picks the word.
      const bool width = std::string_view(facts.key).ends_with("width");
      return std::string("the ") + (width ? "width" : "height") + " of a size the " + facts.dialog +
             " dialog offers: in a window " + SizeList(screen_modes_scaled) + " with \"Fix aspect ratio\" ticked, " +
             SizeList(screen_modes_unscaled) + " without it; in full screen a mode of the display, " +
             FullscreenRuleText(0) + " (320x240 only without \"Fix aspect ratio\")";
    }
    case widget_t::depth_buttons: {
      std::vector<std::string> depths;
      for (const pixel_depth_t& depth : pixel_depths) depths.push_back(depth.description);
      return Alternatives(depths) + ", those the display offers";
    }
    case widget_t::none:
      break;
  }
  switch (facts.type) {
    case DEFAULT_INT_HEX:
      return "any whole number, written in hexadecimal";
    case DEFAULT_FLOAT:
      return "any number";
    case DEFAULT_STRING:
      return "any text of one line";
    default:
      return "any whole number";
  }
}
