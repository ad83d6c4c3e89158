// The widgets the dialogs build from the settings' facts, against quelix-config's rules for the
// same facts: for every setting a dialog edits with a widget of its own, a value the widget lets
// the user set is a value `set` stores, and a value the widget cannot give is one `set` refuses.
// The widgets are the real ones, driven with keys and clicks on the scripted screen; the rules
// are the tool's own (config_rules.h). The dialogs show the titles and labels of the table.

#include "setting_widgets.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "compatibility.h"
#include "config_rules.h"
#include "config_values.h"
#include "device_test_fixture.h"
#include "display.h"
#include "joystick.h"
#include "key_names.h"
#include "keyboard.h"
#include "mouse.h"
#include "multiplayer.h"
#include "sound.h"
#include "support/sdl_dummy_display.h"
#include "txt_spinctrl.h"

namespace {

class SettingWidgetsTest : public DeviceDialogTest {
 protected:
  // A window holding the setting's widget as the dialogs build it, selected.
  static void Open(const setting_facts_t& facts) {
    txt_window_t* window = TXT_NewWindow("probe");
    txt_widget_t* widget = NewSettingWidget(facts);
    ASSERT_NE(widget, nullptr) << facts.key;
    TXT_AddWidget(window, widget);
    TXT_SelectWidget(window, widget);
    RunPass();
  }

  static void CloseAll() {
    while (txt_window_t* window = TXT_GetActiveWindow()) TXT_CloseWindow(window);
  }

  static void Type(const std::string& text) {
    for (const char c : text) Press(static_cast<unsigned char>(c));
  }

  // A value of the same type that is not `value`.
  static setting_value_t Other(const setting_value_t& value) {
    if (const int* i = std::get_if<int>(&value)) return *i == 4096 ? 8192 : 4096;
    if (const float* f = std::get_if<float>(&value)) return *f + 100.0f;
    return std::optional<std::string>("#" + std::get<std::optional<std::string>>(value).value_or("") + "#");
  }

  // Whether the setting ends up holding `value` after `use` drives its widget, from the
  // built-in values and the setting holding another value.
  static bool WidgetGives(const setting_facts_t& facts, const setting_value_t& value,
                          const std::function<void()>& use) {
    RestoreBuiltInConfig();
    StoreValue(facts, Other(value));
    Open(facts);
    use();
    const bool gives = CurrentValue(facts) == value;
    CloseAll();
    return gives;
  }

  // Whether `set KEY TEXT` stores exactly `value`, from the built-in values.
  static bool ToolStores(const setting_facts_t& facts, const std::string& text, const setting_value_t& value) {
    RestoreBuiltInConfig();
    const std::optional<setting_ref_t> setting = FindSetting(facts.key);
    EXPECT_TRUE(setting.has_value()) << facts.key;
    if (!setting) return false;
    const set_result_t result = SetSetting(*setting, text, false);
    const bool stored = result.status == set_result_t::status_t::stored && CurrentValue(facts) == value;
    RestoreBuiltInConfig();
    return stored;
  }

  // Both sides for one candidate value, with a trace naming the setting and the value.
  static void ExpectAgree(const setting_facts_t& facts, const std::string& text, const setting_value_t& value,
                          const std::function<void()>& use) {
    SCOPED_TRACE(std::string(facts.key) + " = \"" + text + "\"");
    EXPECT_EQ(WidgetGives(facts, value, use), ToolStores(facts, text, value));
  }
};

std::string Number(int n) { return std::to_string(n); }

std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// How quelix-config names key code `code`: a digit in quotes, a key by its name, else the
// character it types.
std::string ToolKeyText(int code) {
  if (code >= '0' && code <= '9') return std::string("'") + static_cast<char>(code) + "'";
  const std::string name = KeyName(code);
  return name.size() > 1 ? name : std::string(1, static_cast<char>(code));
}

TEST_F(SettingWidgetsTest, EveryWidgetAcceptsWhatSetAcceptsAndNothingElse) {
  int checked = 0;
  for (const setting_facts_t& facts : kSettings) {
    switch (facts.widget) {
      case widget_t::check_box:
      case widget_t::inverted_check_box: {
        // Space toggles the box; from 0 or from 1 it gives the other, and nothing else.
        for (const int from : {0, 1}) {
          const auto toggle = [&] {
            StoreValue(facts, from);
            Press(' ');
          };
          ExpectAgree(facts, Number(1 - from), 1 - from, toggle);
        }
        for (const int other : {-1, 2}) {
          ExpectAgree(facts, Number(other), other, [&] {
            Press(' ');
            Press(' ');
          });
        }
        break;
      }
      case widget_t::spin_control: {
        for (const int n : {facts.min - 1, facts.min, facts.min + 1, facts.max - 1, facts.max, facts.max + 1}) {
          ExpectAgree(facts, Number(n), n, [&] {
            Press(KEY_ENTER);
            Type(Number(n));
            Press(KEY_ENTER);
          });
        }
        break;
      }
      case widget_t::float_spin_control: {
        const float step = facts.float_step;
        for (const float f : {facts.float_min - step, facts.float_min, facts.float_min + step,
                              (facts.float_min + facts.float_max) / 2, facts.float_max, facts.float_max + step}) {
          // What a user types: one decimal, which is what the widget's field holds.
          const std::string text = OneDecimal(f);
          const float typed = std::strtof(text.c_str(), nullptr);
          ExpectAgree(facts, text, typed, [&] {
            Press(KEY_ENTER);
            Type(text);
            Press(KEY_ENTER);
          });
        }
        break;
      }
      case widget_t::input_box: {
        const std::string longest(static_cast<std::size_t>(facts.max), 'a');
        for (const std::string& text : {std::string(), std::string("Ann \"Bo\""), longest, longest + "a",
                                        std::string("caf\xc3\xa9"), std::string("a\tb")}) {
          ExpectAgree(facts, text, std::optional<std::string>(text), [&] {
            Press(KEY_ENTER);
            const auto& held = *static_cast<const std::optional<std::string>*>(facts.location);
            for (std::size_t i = held ? held->size() : 0; i > 0; --i) Press(KEY_BACKSPACE);
            Type(text);
            Press(KEY_ENTER);
          });
        }
        break;
      }
      case widget_t::key_input: {
        // Every key a keyboard gives the prompt: a key with a name or a character, unshifted
        // (no capital letters), Escape among them.
        for (int code = 1; code < 256; ++code) {
          if ((code >= 'A' && code <= 'Z') || KeyName(code).rfind("??", 0) == 0) continue;
          ExpectAgree(facts, ToolKeyText(code), code, [&] {
            Press(KEY_ENTER);
            Press(code);
          });
        }
        break;
      }
      case widget_t::mouse_input: {
        // Every button the window's back end delivers: SDL numbers them from 1, and the last
        // of the toolkit's mouse codes is never given (see kHighestMouseButton).
        for (int button = 0; button <= TXT_MOUSE_CODE_COUNT - 2; ++button) {
          ExpectAgree(facts, Number(button), button, [&] {
            Press(KEY_ENTER);
            PushClick(0, 0, TXT_MOUSE_CODE_BASE + button);
            RunPass();
          });
        }
        break;
      }
      case widget_t::joystick_input:
        // No joystick to press here; the widget takes SDL's button number, one byte, so
        // every number of that byte is one the dialog can bind.
        EXPECT_EQ(facts.max, std::numeric_limits<decltype(SDL_JoyButtonEvent{}.button)>::max()) << facts.key;
        EXPECT_TRUE(ToolStores(facts, Number(facts.max), facts.max)) << facts.key;
        EXPECT_FALSE(ToolStores(facts, Number(facts.max + 1), facts.max + 1)) << facts.key;
        break;
      default:
        continue;
    }
    ++checked;
  }
  // Every setting edited by a widget of its own, the 63 key bindings among them (11 check boxes, 5 spin controls and a float one, 11 input boxes, 63 keys, 9 mouse and 8 joystick buttons).
  EXPECT_EQ(checked, 108);
}

TEST(SettingFactsOfTheToolkit, TheTableStatesWhatTheToolkitDoes) {
  // The settings cannot see the toolkit; what they say of it must still be so.
  EXPECT_EQ(kHighestMouseButton, TXT_MOUSE_CODE_COUNT - 2);
  EXPECT_EQ(FactsOf(&mouse_acceleration).float_step, TXT_SPINCONTROL_FLOAT_STEP);
  for (int code = -300; code < 600; ++code) {
    char description[32] = {};
    TXT_GetKeyDescription(code, description);
    EXPECT_EQ(KeyName(code), description) << code;
  }
}

class DialogFactsTest : public DeviceDialogTest {
 protected:
  txt_test::SdlDummyDisplay display_;
};

TEST_F(DialogFactsTest, EachDialogBearsItsTitleAndTheLabelsOfItsSettings) {
  struct Dialog {
    const char* title;
    std::function<void()> open;
  };
  const Dialog dialogs[] = {
      {kMouseDialog, ConfigMouse},
      {kSoundDialog, ConfigSound},
      {kCompatibilityDialog, CompatibilitySettings},
      {kMultiplayerDialog, [] { MultiplayerConfig(); }},
      {kJoystickDialog, ConfigJoystick},
      {kKeyboardDialog, ConfigKeyboard},
      {kDisplayDialog, ConfigDisplay},
  };
  const auto screen = [] {
    std::string text;
    for (int y = 0; y < 25; ++y) text += Row(y) + "\n";
    return text;
  };
  for (const Dialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.title);
    RestoreBuiltInConfig();
    dialog.open();
    RunPass();
    std::string shown = screen();
    if (std::string(dialog.title) == kDisplayDialog) {
      // The aspect correction and the ENBRASK screen are in its "Advanced" window.
      Press('a');
      shown += screen();
      EXPECT_NE(shown.find(kAdvancedDisplayWindow), std::string::npos);
    }
    EXPECT_NE(shown.find(dialog.title), std::string::npos) << shown;
    for (const setting_facts_t& facts : kSettings) {
      if (facts.dialog == nullptr || std::string(facts.dialog) != dialog.title) continue;
      // The bindings of the other keys and buttons are in windows of their own; calibration and
      // the mode buttons show no label of the setting.
      const bool own_row = facts.widget == widget_t::check_box || facts.widget == widget_t::inverted_check_box ||
                           facts.widget == widget_t::spin_control || facts.widget == widget_t::float_spin_control ||
                           facts.widget == widget_t::input_box || facts.widget == widget_t::dropdown;
      if (!own_row) continue;
      EXPECT_NE(shown.find(facts.label), std::string::npos) << facts.key << ": " << facts.label << "\n" << shown;
    }
    while (txt_window_t* window = TXT_GetActiveWindow()) TXT_CloseWindow(window);
  }
}

}  // namespace
