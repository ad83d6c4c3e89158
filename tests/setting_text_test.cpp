// The settings' descriptions and the words their values are told in, over every setting of the
// table: each is named, described and kept in a file; a binding's description states the
// conflict rule of its group; and each value is told as the setting's widget draws it, within
// the limits the widget keeps to.

#include "setting_text.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "device_test_fixture.h"
#include "setting_widgets.h"
#include "sound.h"
#include "txt_spinctrl.h"
#include "widget_topics.h"

namespace {

// Counts a full stop only where a space or the end of the text follows it, so the stops in
// "default.cfg" and "2.5" do not count: "Keep 2.5. Done." gives 2. A stop inside closing quotes is
// not counted either, because a quote mark follows it.
int Sentences(const std::string& text) {
  int ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' && (i + 1 == text.size() || text[i + 1] == ' ')) ++ends;
  }
  return ends;
}

TEST(SettingDescriptions, EverySettingIsNamedDescribedAndKeptInAFile) {
  std::set<std::string> keys;
  for (const setting_facts_t& facts : kSettings) {
    SCOPED_TRACE(facts.key);
    // insert reports false in second for a key already present, which is how a duplicate shows up.
    EXPECT_TRUE(keys.insert(facts.key).second) << "a second setting of that key";
    EXPECT_FALSE(SettingTitle(facts).empty());
    EXPECT_NE(SettingTitle(facts), facts.key) << "named by its key alone";
    const std::string description = facts.description;
    // One to three plain sentences.
    ASSERT_FALSE(description.empty());
    // A description may close on a quotation mark. Sentences does not count a stop before that
    // mark, so such a text needs a full stop further up to pass the next check.
    EXPECT_TRUE(description.back() == '.' || description.back() == '"') << description;
    EXPECT_GE(Sentences(description), 1) << description;
    EXPECT_LE(Sentences(description), 3) << description;
    EXPECT_EQ(description.find("  "), std::string::npos) << description;
    EXPECT_NE(description.front(), ' ');
    const std::string file = FileName(facts.file);
    EXPECT_TRUE(file == "default.cfg" || file == "qlx-brask.cfg");
    EXPECT_FALSE(ValuesTaken(facts).empty());
    EXPECT_FALSE(ShownValue(facts, BuiltinValue(facts)).empty());
    // A setting no dialog edits says so first.
    EXPECT_EQ(facts.widget == widget_t::none,
              description.starts_with("The setup program keeps this setting as read and does not edit it."))
        << description;
    // Holds in both directions: a setting without a widget names no dialog, and a setting with one
    // must name its dialog.
    EXPECT_EQ(facts.dialog == nullptr, facts.widget == widget_t::none);
  }
  // The set holds distinct keys. 132 is the 43 settings of the main file plus the 89 of the extra
  // one, so a new setting changes this count too.
  EXPECT_EQ(keys.size(), 132u);
}

// What the dialogs do when an input is bound, as each binding's description must say it.
std::string ConflictRule(const setting_facts_t& facts) {
  // Begins with the comma and ends with the full stop, so each rule that uses it is completed by
  // it. The rule for no group has no Shift clause and carries its own stop.
  const std::string shift = ", unless Shift is held as the prompt opens.";
  switch (facts.group) {
    case conflict_group_t::game_controls:
      // key_pause belongs to the group as well, but its own text cannot list "Pause game" among
      // the other bindings it clears.
      if (std::string(facts.key) == "key_pause") {
        return "Binding it to a key that a movement, action or weapon key uses clears that other binding" + shift;
      }
      return "Binding it to a key that another movement, action or weapon key, or \"Pause game\", uses clears "
             "that other binding" + shift;
    case conflict_group_t::menu_navigation:
      return "Binding it to a key that another menu navigation key uses clears that other binding" + shift;
    case conflict_group_t::shortcut_keys:
      return "Binding it to a key that another shortcut or multiplayer message key uses clears that other "
             "binding" + shift;
    case conflict_group_t::map:
      return "Binding it to a key that another map key uses clears that other binding" + shift;
    case conflict_group_t::mouse_buttons:
      return "Binding a button that another mouse action uses clears that action" + shift;
    case conflict_group_t::joystick_buttons:
      return "Binding a button that another joystick action uses clears that action" + shift;
    case conflict_group_t::none:
      break;
  }
  return "Binding it clears no other binding, and no other binding clears it.";
}

TEST(SettingDescriptions, EachBindingStatesTheConflictRuleOfItsGroup) {
  int bindings = 0;
  for (const setting_facts_t& facts : kSettings) {
    // Picked by widget and not by group, because some key bindings, such as key_menu_confirm, are
    // in no group and must still state that nothing is cleared.
    if (facts.widget != widget_t::key_input && facts.widget != widget_t::mouse_input &&
        facts.widget != widget_t::joystick_input) {
      continue;
    }
    SCOPED_TRACE(facts.key);
    ++bindings;
    // The rule ends the description; joyb_speed adds what "Always run" does with it.
    const std::string description = facts.description;
    const std::string rule = ConflictRule(facts);
    // Counted above but exempt from the exact ending, since its text goes on after the rule.
    if (std::string(facts.key) == "joyb_speed") {
      EXPECT_NE(description.find("Always run"), std::string::npos);
      continue;
    }
    // The space put before the rule makes it a sentence of its own after some other text; a
    // description made of the rule alone fails.
    EXPECT_TRUE(description.ends_with(" " + rule)) << description;
  }
  // 80 bindings: 63 keys (10 + 53), 9 mouse buttons and 8 joystick buttons.
  EXPECT_EQ(bindings, 10 + 9 + 8 + 53);
}

TEST(SettingDescriptions, TheManualsMainMenuAndEveryTopicHaveAText) {
  std::set<std::string> ids;
  int main_menu = 0;
  for (const widget_topic_t& topic : WidgetTopics()) {
    SCOPED_TRACE(topic.id);
    EXPECT_TRUE(ids.insert(topic.id).second);
    const std::string id = topic.id;
    EXPECT_TRUE(id.starts_with("button:") || id.starts_with("field:"));
    // A button's topic is found by the label it shows.
    if (id.starts_with("button:")) {
      // "button:" is 7 characters long, so a topic "button:Save" must bear the label "Save".
      EXPECT_EQ(id.substr(7), topic.label);
    }
    EXPECT_GE(Sentences(topic.description), 1);
    EXPECT_LE(Sentences(topic.description), 3);
    main_menu += topic.main_menu ? 1 : 0;
  }
  // Ten buttons, "Warp" (F1) and "Quit" (Escape).
  EXPECT_EQ(main_menu, 12);
}

// Compares the words of setting_text.h with what real widgets draw or accept on the scripted
// screen. Samples supplies values to store, Drawn reads the widget's cells back, and AsShown turns
// those cells into the form ShownValue uses.
class SettingValuesTest : public DeviceDialogTest {
 protected:
  // What the widget draws, from its first cell, without the spaces that pad it.
  static std::string Drawn(txt_widget_t* widget) {
    // Uses the widget's current position and width, so the test runs a pass on the window before
    // it calls this.
    std::string text = Text(widget->x, widget->y, static_cast<int>(widget->w));
    const std::size_t last = text.find_last_not_of(' ');
    // Only the end is trimmed. Leading cells stay, because AsShown counts from the widget's left
    // edge.
    return last == std::string::npos ? "" : text.substr(0, last + 1);
  }

  // The value as the widget draws it, told the way ShownValue tells it.
  static std::string AsShown(const setting_facts_t& facts, txt_widget_t* widget) {
    const std::string drawn = Drawn(widget);
    // The location holds an int for these two types only; reading a float or string through an int
    // pointer would be wrong. The 0 for other types goes unused, as only the check boxes print the
    // number.
    const int value = facts.type == DEFAULT_INT || facts.type == DEFAULT_KEY ? *static_cast<int*>(facts.location) : 0;
    switch (facts.widget) {
      case widget_t::check_box:
      case widget_t::inverted_check_box:
        // Cell 1 is the mark between the brackets. The tick comes from the screen and the number
        // from the variable, so an inverted box holding 0 reads "ticked (0)".
        return std::string(drawn[1] == '\x07' ? "ticked" : "not ticked") + " (" + std::to_string(value) + ")";
      case widget_t::input_box:
        return "\"" + drawn + "\"";
      case widget_t::spin_control:
      case widget_t::float_spin_control: {
        // Between the arrows.
        const std::string inside = drawn.substr(2, drawn.size() - 4);
        return inside.substr(inside.find_first_not_of(' '));
      }
      default:
        return drawn;
    }
  }

  // Values to try: the built-in one, the ends of the range and beyond, and some file values.
  static std::vector<setting_value_t> Samples(const setting_facts_t& facts) {
    switch (facts.type) {
      case DEFAULT_FLOAT:
        return {BuiltinValue(facts), facts.float_min, facts.float_max, 2.5f, 9.0f};
      case DEFAULT_STRING:
        return {BuiltinValue(facts), std::optional<std::string>(), std::optional<std::string>("a b\"c")};
      case DEFAULT_KEY:
        return {BuiltinValue(facts), 0, 'q', KEY_F10, KEY_PAUSE, ','};
      default:
        // For a check box with range 0 to 1 this tries 0, 1, -1, 8 and 2 besides the built-in
        // value, so stored numbers the box itself could not produce are told too.
        return {BuiltinValue(facts), facts.min, facts.max, facts.min - 1, facts.max + 7, 2};
    }
  }
};

TEST_F(SettingValuesTest, EveryValueIsToldAsTheSettingsWidgetDrawsIt) {
  int widgets = 0;
  for (const setting_facts_t& facts : kSettings) {
    for (const setting_value_t& value : Samples(facts)) {
      StoreValue(facts, value);
      txt_window_t* window = TXT_NewWindow(nullptr);
      txt_widget_t* widget = NewSettingWidget(facts);
      // Whether a widget is built depends on the setting and not on the value, so the other
      // samples are skipped. The window is already open and has to be closed first.
      if (widget == nullptr) {
        TXT_CloseWindow(window);
        break;
      }
      TXT_AddWidget(window, widget);
      RunPass();
      SCOPED_TRACE(std::string(facts.key) + " " + Drawn(widget));
      // The value is read back from the variable instead of reusing the sample, so both sides
      // describe what the setting holds after the pass.
      EXPECT_EQ(ShownValue(facts, CurrentValue(facts)), AsShown(facts, widget));
      TXT_CloseWindow(window);
    }
    StoreValue(facts, BuiltinValue(facts));
    // Counted once per setting, from the table's widget kind.
    widgets += facts.widget == widget_t::none ? 0 : 1;
  }
  EXPECT_GT(widgets, 100);
}

TEST_F(SettingValuesTest, ASpinControlKeepsToTheRangeItsValuesTell) {
  for (const setting_facts_t& facts : kSettings) {
    if (facts.widget != widget_t::spin_control) continue;
    SCOPED_TRACE(facts.key);
    int& variable = *static_cast<int*>(facts.location);
    txt_window_t* window = TXT_NewWindow(nullptr);
    txt_widget_t* control = NewSettingWidget(facts);
    TXT_AddWidget(window, control);
    TXT_SelectWidget(window, control);
    // Far below the range, then a step up: the lowest value; far above, a step down: the
    // highest.
    variable = facts.min - 1000;
    // One step from 1000 below is still under the minimum, so the result shows the limit the
    // control enforces and not plain counting.
    Press(KEY_RIGHTARROW);
    const int lowest = variable;
    Press(KEY_LEFTARROW);
    // A step down from the lowest value must not move it, which shows that it really is the end.
    EXPECT_EQ(variable, lowest);
    variable = facts.max + 1000;
    Press(KEY_LEFTARROW);
    const int highest = variable;
    Press(KEY_RIGHTARROW);
    EXPECT_EQ(variable, highest);
    // The ends come from driving the control and not from facts.min and facts.max, so the words
    // are checked against behaviour.
    EXPECT_EQ(ValuesTaken(facts), std::to_string(lowest) + " to " + std::to_string(highest));
    TXT_CloseWindow(window);
    StoreValue(facts, BuiltinValue(facts));
  }
}

TEST_F(SettingValuesTest, AnInputBoxTakesAsManyCharactersAsItsValuesTell) {
  for (const setting_facts_t& facts : kSettings) {
    if (facts.widget != widget_t::input_box) continue;
    SCOPED_TRACE(facts.key);
    auto& variable = *static_cast<std::optional<std::string>*>(facts.location);
    // Starts empty, so that the final length is the number of typed characters the box kept.
    variable = "";
    txt_window_t* window = TXT_NewWindow(nullptr);
    txt_widget_t* box = NewSettingWidget(facts);
    TXT_AddWidget(window, box);
    TXT_SelectWidget(window, box);
    Press(KEY_ENTER);
    // Runs past the limit on purpose: a box that takes 20 characters keeps 20. Limits above 60
    // could not be measured this way.
    for (int i = 0; i < 60; ++i) Press('x');
    // The first Enter opened the box for editing; this one stores the text in the variable.
    Press(KEY_ENTER);
    EXPECT_EQ(ValuesTaken(facts), "up to " + std::to_string(variable->size()) + " printable ASCII characters");
    TXT_CloseWindow(window);
    StoreValue(facts, BuiltinValue(facts));
  }
}

TEST_F(SettingValuesTest, ADeviceIsToldByTheChoiceTheSoundDialogShowsForIt) {
  for (int device = -1; device <= 10; ++device) {
    SCOPED_TRACE(device);
    snd_sfxdevice = device;
    // Both devices get the same number, so one opening of the dialog checks both lists.
    snd_musicdevice = device;
    ConfigSound();
    RunPass();
    for (const auto& [label, variable] : {std::pair<const char*, int*>{"Sound effects", &snd_sfxdevice},
                                           std::pair<const char*, int*>{"Music playback", &snd_musicdevice}}) {
      const setting_facts_t& facts = FactsOf(variable);
      const auto [x, y] = ControlOf(label);
      std::string shown = Text(x, y, 14);
      // Trims the padding. For a blank field find_last_not_of gives npos, and npos + 1 wraps to 0,
      // which leaves an empty string.
      shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
      EXPECT_EQ(ShownValue(facts, device), shown + " (" + std::to_string(device) + ")");
    }
    // Leaves the dialog, so the next round's ConfigSound builds a new one from the next device
    // number.
    Press(KEY_ESCAPE);
  }
}

}  // namespace
