// Every setting of the engine's two configuration files, with everything known about it: the
// file and key it is stored under, its type and variable, its built-in value, how a dialog
// edits it (the widget, the range or the choices offered, the label, the dialog's title), the
// conflict group of a binding, and a description.
//
// This table is the one place of these facts. The store builds its two collections from it,
// the dialogs build their widgets from it, and quelix-config checks and describes values with
// it. The variables start at their built-in values, taken from here at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "compatibility_settings.h"
#include "dialog_titles.h"
#include "display_settings.h"
#include "file_only_settings.h"
#include "joystick_settings.h"
#include "keyboard_settings.h"
#include "mouse_settings.h"
#include "multiplayer_settings.h"
#include "sound_settings.h"

// The value types of the files.
enum default_type_t : int32_t {
  // The type decides how the untyped `location` is cast and which alternative of setting_value_t
  // carries the value: an int for DEFAULT_INT, DEFAULT_INT_HEX and DEFAULT_KEY, a float or an
  // optional text for the other two. A new type that is not an int needs its own case in
  // CurrentValue, StoreValue and BuiltinValue, and its index in ShownValue, since their default
  // branches treat the variable as an int.
  DEFAULT_INT = 0,      // written "%i"
  // Differs from DEFAULT_INT in its notation alone; the variable is an int as well. The built-in
  // OPL port, 904 in decimal, reads 0x388.
  DEFAULT_INT_HEX = 1,  // written "0x%x"
  // An unset variable and one that holds an empty text are two states: the start-up defaults fill
  // a chat macro that is unset and leave an empty one as the user made it.
  DEFAULT_STRING = 2,   // written between double quotes; the variable is a std::optional<std::string>
  // "%f" writes six decimals, so 2 becomes 2.000000, while a spin control shows as many as its
  // step calls for.
  DEFAULT_FLOAT = 3,    // written "%f"; the variable is a float
  // In memory the value is a key code, the same kind of number as the KEY_ constants and character
  // literals in the table. Comparing two bindings, as ClearConflicts does, therefore works on key
  // codes and has nothing to do with the scan code in the file.
  DEFAULT_KEY = 4,      // a key code, written as a keyboard scan code
};

// The table keeps the rows of `main` ahead of those of `extra`, and SettingsOf cuts it in two at
// the number of main rows. A row's place in the table and its file must therefore agree.
enum class setting_file_t : uint8_t {
  main,   // default.cfg
  extra,  // qlx-brask.cfg
};

// How a dialog edits a setting, and so which values it can give it.
enum class widget_t : uint8_t {
  // What a row has until an editing method such as CheckBox replaces it. ShownValue then gives the
  // value in the file's notation, and ValuesTaken words the answer from the type alone.
  none,                // no dialog: the files alone, any value of the type
  // A file may hold another number than 0 or 1. ShownValue treats whatever is not 0 as ticked and
  // prints the number beside it, so 5 reads "ticked (5)".
  check_box,           // 1 checked, 0 not
  // For keys whose sense is the reverse of their label: novert = 0 shows "Allow vertical mouse
  // movement" ticked. The stored number stays as the file has it; the reversal happens where the
  // value is shown.
  inverted_check_box,  // shown checked while the value is 0; 0 or 1
  // Both ends belong to the range, so the mouse speed can be 1 and can be 256. A value from the
  // file that lies outside it is still told by ShownValue as the number it is.
  spin_control,        // an integer from min to max
  // Needs a setting of type DEFAULT_FLOAT. The step also decides the decimals shown: with 0.1 the
  // value 2 reads 2.0. The integer fields min and max stay 0.
  float_spin_control,  // a number from float_min to float_max in steps of float_step
  // Needs a setting of type DEFAULT_STRING. The length is counted in characters: 40 for a chat
  // macro, 25 for the player name.
  input_box,           // up to max printable ASCII characters
  // The accepted keys form no range, so max stays 0 and min serves just to hold kNoKey, the value
  // NoneValue returns when a binding is cleared.
  key_input,           // a key the key prompt takes (key_names.h), or none
  // min is not a button but the mark for none, below the first button. ValuesTaken therefore
  // starts its list at button 0 and adds "(none)" at the end, instead of counting up from min.
  mouse_input,         // a mouse button from 0 to max, or none (min)
  // Buttons count from 0 in the variable and from 1 on the screen, so a stored 3 reads "BUTTON
  // #4". joyb_speed can also hold 20 or more, which stands for "Always run" and not for a button
  // to press.
  joystick_input,      // a joystick button from 0 to max, or none (min)
  // The limits tell which kind of result a row holds: from -1 for the joystick, from 0 for an
  // axis, 0 to 1 for an inversion flag. ValuesTaken chooses its wording by them, so changing a
  // row's limits can change what it is said to be.
  calibration,         // a joystick or an axis as calibration finds it: min to max
  // The row must have `choices` set: ShownValue and ValuesTaken follow that pointer without
  // testing it. Dropdown sets the widget and the pointer together.
  dropdown,            // one of `choices`
  // screen_width and screen_height both have this widget, since one button sets the pair. No range
  // is kept in the row; the sizes come from the window size lists and the display's modes, and
  // ValuesTaken tells the two rows apart by whether the key ends in "width".
  mode_buttons,        // a screen mode or window size, with the other display settings
  // The stored value is the number of bits per pixel, not a position in pixel_depths. A number
  // that list does not have is shown as that many bits.
  depth_buttons,       // one of the colour depths (pixel_depths)
};

// The bindings that take a newly bound input away from each other.
enum class conflict_group_t : uint8_t {
  // ClearConflicts returns at once for a setting without a group, and passes over such settings
  // when another one changes. Besides the settings that are no bindings at all, key_menu_confirm,
  // key_menu_abort and key_demo_quit are here, so 'y', 'n' and 'q' can be bound elsewhere without
  // clearing them.
  none,
  // Movement, action and weapon keys together with key_pause. The group spans both files: key_fire
  // is kept in default.cfg and key_weapon1 in the extra file, and binding one can clear the other,
  // so both files may need saving after a single change.
  game_controls,
  // A key may serve once in several groups. The up arrow is built in for key_up, key_menu_up and
  // key_map_north at the same time, and binding one of them leaves the other two alone.
  menu_navigation,
  // Holds the multiplayer message keys as well as the shortcuts proper, so binding "Send message"
  // to F2 takes that key from "Save game". KEY_ENTER is built in for key_message_refresh here and
  // for key_menu_forward in the menu group without a conflict.
  shortcut_keys,
  // 'g' is built in for key_map_grid here and for the message to the green player among the
  // shortcuts; moving either setting into the other's group would make the two clash.
  map,
  // Mouse buttons need a group apart from the joystick's because the numbers overlap: button 0
  // fires on both devices, and in one shared group binding the first would clear the second.
  mouse_buttons,
  // Covers the rows of both files, so binding joyb_nextweapon of the extra file to button 0 can
  // clear joyb_fire of the main one.
  joystick_buttons,
};

// The choices of a dropdown list: what it shows and the value each stores, in list order, and
// which choice the list shows for a value the file holds (any number; -1 for none of them).
struct choices_t {
  // `labels` and `values` run in parallel: position i of one belongs to position i of the other,
  // and both need at least `count` entries. Reordering a list means reordering both, and shown_as
  // with them, since it answers with a position.
  const char* const* labels;
  // The number a choice writes into the variable. It need not equal the position: "Digital" stores
  // 3 while being the third entry, at position 2.
  const int* values;
  // ChoiceText tests the answer of shown_as against this before it uses it as an index, and
  // ValuesTaken runs up to it, so a number too high would read past both arrays.
  int count;
  int (*shown_as)(int value);
};

// One row of the table. The builders below fill it with designated initialisers, which need an
// aggregate: a constructor or a private data member would stop them from compiling, while the
// private member function does no harm. The initialisers also have to follow the order of the
// fields, so moving a field can mean changing the builders. Fields a builder does not name keep
// the defaults given here.
struct setting_facts_t {
  setting_file_t file;
  // FindFacts and Find compare the whole key, capital letters included, and stop at the first
  // match. A second row with the same key would never be found by its name, so keys must be unique
  // across both files.
  const char* key;  // spelled exactly as in the file
  // Nothing ties this field to the variable once the address is a void pointer, so a wrong pair
  // would make CurrentValue and StoreValue read or write the wrong kind of object. The builders
  // take typed pointers and set both together, which keeps the pair right.
  default_type_t type;
  // The row does not own the variable; it holds its address. The pointer is not to const, so
  // StoreValue and ClearConflicts can change the setting although the row itself is a constant.
  // The address also identifies the setting in FindFactsOf, which is why an element of chat_macros
  // or key_multi_msgplayer needs a row and an address of its own.
  void* location;   // the variable; its type follows `type`

  // The built-in value, by type. A text of nullptr is an unset string; `builtin_user_name`
  // stands for the start-up default of the player name (multiplayer_settings.h).
  int builtin_int = 0;
  // Read for a setting of type DEFAULT_FLOAT; for other types it stays 0 and says nothing about
  // the setting. The same holds for the built-in fields of the other types.
  float builtin_float = 0;
  // nullptr and "" are different answers: BuiltinValue turns the first into an unset optional and
  // the second, as video_driver has it, into a set but empty text.
  const char* builtin_text = nullptr;
  // Takes precedence over builtin_text in BuiltinValue, which then asks DefaultPlayerName for the
  // name at run time. The row's text remains for BuiltinText, which is evaluated while compiling
  // and cannot look at the environment.
  bool builtin_user_name = false;

  // Says which of the fields below have a meaning for this row: the integer range, the float range
  // or the choices. The editing methods set the widget together with the fields it needs, so it
  // should not be changed by itself.
  widget_t widget = widget_t::none;
  // Stays nullptr for a row without a widget, so code that prints it must go by the widget first,
  // as ValuesTaken does when it names the dialog of a screen size.
  const char* dialog = nullptr;  // the title of the dialog that edits it (dialog_titles.h)
  // What the dialog shows beside or on its widget (without the spaces a dialog puts around it);
  // for a setting no dialog shows, the name its descriptions give it.
  const char* label = nullptr;
  // More than a lower limit. For a binding it is the value that means none, which NoneValue
  // returns, and for a calibration setting a negative minimum is what lets a negative value read
  // as "None set".
  int min = 0;                   // the range; for an input box, max is its length
  // The last value allowed, not one past it: "Sound channels" with 1 and 8 can be set to 8. It
  // stays 0 for the widgets that have no integer range, namely those for keys, lists, screen
  // modes, depths and decimal numbers.
  int max = 0;
  // The float limits have fields of their own because min and max are integers and could not hold
  // a limit or a step such as 0.1.
  float float_min = 0;
  float float_max = 0;
  // FloatText reads it for the decimals to show, for the value as well as for both limits. A step
  // of 1 or more, or the default 0, shows whole numbers.
  float float_step = 0;
  // Set by Dropdown and nullptr in other rows. The pointed-to list is shared, not copied.
  const choices_t* choices = nullptr;
  // ClearConflicts treats the variable of a grouped row as an int without looking at the type, so
  // a text or float setting must stay at none. The methods for keys, mouse buttons and joystick
  // buttons are the ones that set it.
  conflict_group_t group = conflict_group_t::none;
  // What the setting changes for the player, in one to three sentences; shown by the help window
  // of its widget (F1), by quelix-config describe and in the manual.
  const char* description = "";

  // Returns a changed copy and leaves the row it is called on as it was, so a call whose result is
  // dropped has no effect. That is what lets a table entry be one chain evaluated while compiling:
  // Int gives the key, variable and built-in value, SpinControl adds the widget, and Described
  // adds the text.
  constexpr setting_facts_t Described(const char* text) const {
    setting_facts_t facts = *this;
    facts.description = text;
    return facts;
  }
  // The name of a setting that no dialog shows, for its descriptions.
  constexpr setting_facts_t Named(const char* text) const {
    // Changes the label alone, so the widget stays none and the dialog nullptr. After an editing
    // method it would replace the label that method has just set, so a row has either this or an
    // editing method.
    setting_facts_t facts = *this;
    facts.label = text;
    return facts;
  }

  // The limits 0 and 1 are recorded for readers of the range; how a number shows follows from the
  // widget, which takes whatever is not 0 as ticked.
  constexpr setting_facts_t CheckBox(const char* in_dialog, const char* text) const {
    return Edited(widget_t::check_box, in_dialog, text, 0, 1);
  }
  // The row is the same as a check box's but for the widget. The built-in value given to Int is
  // therefore the stored number, not the state of the box: vanilla_keyboard_mapping starts at 1,
  // so its box starts without a tick.
  constexpr setting_facts_t InvertedCheckBox(const char* in_dialog, const char* text) const {
    return Edited(widget_t::inverted_check_box, in_dialog, text, 0, 1);
  }
  // Does not compare the limits with each other or with the built-in value. When a range changes,
  // the built-in value in the same row has to be kept inside it by hand: the mouse speed's 5 lies
  // within 1 to 256.
  constexpr setting_facts_t SpinControl(const char* in_dialog, const char* text, int low, int high) const {
    return Edited(widget_t::spin_control, in_dialog, text, low, high);
  }
  constexpr setting_facts_t FloatSpinControl(const char* in_dialog, const char* text, float low, float high,
                                             float step) const {
    // Edited takes integer limits, so it gets two zeros here and the real ones follow.
    // mouse_acceleration ends up with 1.0 to 5.0 and a step of 0.1, and starts at 2.0.
    setting_facts_t facts = Edited(widget_t::float_spin_control, in_dialog, text, 0, 0);
    facts.float_min = low;
    facts.float_max = high;
    facts.float_step = step;
    return facts;
  }
  // `length` goes into max, which ValuesTaken prints as the number of characters. The built-in
  // text is not measured against it, so a longer one in the table would go unnoticed here.
  constexpr setting_facts_t InputBox(const char* in_dialog, const char* text, int length) const {
    return Edited(widget_t::input_box, in_dialog, text, 0, length);
  }
  // The group is an argument because keys fall into several groups, or none, while the dialog is
  // fixed. kNoKey goes in as the lower limit so that NoneValue can find it there; the 0 after it
  // is a filler, not an upper limit.
  constexpr setting_facts_t KeyInput(const char* text, conflict_group_t in_group) const {
    setting_facts_t facts = Edited(widget_t::key_input, kKeyboardDialog, text, kNoKey, 0);
    facts.group = in_group;
    return facts;
  }
  // For rows made with Int, not Key: a button is stored as a plain number and must not be
  // translated like a key code. Dialog, limits and group are the same for the mouse bindings, so a
  // row gives just the label.
  constexpr setting_facts_t MouseInput(const char* text) const {
    setting_facts_t facts = Edited(widget_t::mouse_input, kMouseDialog, text, kNoMouseButton, kHighestMouseButton);
    facts.group = conflict_group_t::mouse_buttons;
    return facts;
  }
  // Works as MouseInput does, with the joystick's dialog, limits and group. The limit is the
  // highest joystick number that the axes and the joystick itself use too, so changing that
  // constant moves the range of these settings together.
  constexpr setting_facts_t JoystickInput(const char* text) const {
    setting_facts_t facts =
        Edited(widget_t::joystick_input, kJoystickDialog, text, kNoJoystickButton, kHighestJoystickNumber);
    facts.group = conflict_group_t::joystick_buttons;
    return facts;
  }
  // Sets no conflict group, since these values are measurements and may well be equal: both
  // inversion flags start at 0, and neither must clear the other.
  constexpr setting_facts_t Calibration(const char* text, int low, int high) const {
    return Edited(widget_t::calibration, kJoystickDialog, text, low, high);
  }
  // Keeps the pointer it is given, so the list must live as long as the table; the two lists
  // declared below have static lifetime. No limits are set, as the choices need not be consecutive
  // numbers (the music list stores 0, 3 and 8).
  constexpr setting_facts_t Dropdown(const char* in_dialog, const char* text, const choices_t* offered) const {
    setting_facts_t facts = Edited(widget_t::dropdown, in_dialog, text, 0, 0);
    facts.choices = offered;
    return facts;
  }
  // Passes no limits because there is no fixed range to give: the sizes on offer depend on full
  // screen, on the aspect ratio setting and on the display. The label says which half of the size
  // the row holds.
  constexpr setting_facts_t ModeButtons(const char* text) const {
    return Edited(widget_t::mode_buttons, kDisplayDialog, text, 0, 0);
  }
  // The depths on offer depend on the display, so the row has no limits and no list of its own;
  // ValuesTaken names the entries of pixel_depths and adds that the display decides.
  constexpr setting_facts_t DepthButtons(const char* text) const {
    return Edited(widget_t::depth_buttons, kDisplayDialog, text, 0, 0);
  }

 private:
  // The step the editing methods share. It overwrites the widget, dialog, label and integer range,
  // and leaves the float range, the choices and the group untouched, which is why callers set
  // those on the result. A row should get one editing method: after KeyInput, a second one would
  // change the widget but leave the old group in place.
  constexpr setting_facts_t Edited(widget_t kind, const char* in_dialog, const char* text, int low, int high) const {
    // Starting from a copy carries over the key, type, variable and built-in value that the
    // builder put in, so the editing methods need not know about them.
    setting_facts_t facts = *this;
    facts.widget = kind;
    facts.dialog = in_dialog;
    facts.label = text;
    facts.min = low;
    facts.max = high;
    return facts;
  }
};

// The choices of the sound dialog's two lists.
extern const choices_t sfx_device_choices;
// Rows store just the address, which is a constant even though the list is defined elsewhere, so
// the table can still be built while compiling. The contents of a list are read at run time and
// cannot be checked by the static assertions below.
extern const choices_t music_device_choices;

namespace settings_table_detail {

// Taking an int pointer makes the compiler refuse a float or text variable, the check that is lost
// once the address is stored as a void pointer. The row it returns has no widget, label or
// description yet; without the last two the build stops at the assertion below.
constexpr setting_facts_t Int(setting_file_t file, const char* key, int* variable, int builtin) {
  return {.file = file, .key = key, .type = DEFAULT_INT, .location = variable, .builtin_int = builtin};
}
// The built-in value is an ordinary int and may be written in the table in either notation; the
// type is what makes it show as hexadecimal.
constexpr setting_facts_t Hex(setting_file_t file, const char* key, int* variable, int builtin) {
  return {.file = file, .key = key, .type = DEFAULT_INT_HEX, .location = variable, .builtin_int = builtin};
}
// `builtin` is a key code. Character literals and KEY_ constants can be mixed because both are
// plain ints: ',' for strafing left, KEY_RCTRL for firing, and kNoKey for a key that starts
// unbound, as the previous and next weapon do.
constexpr setting_facts_t Key(setting_file_t file, const char* key, int* variable, int builtin) {
  return {.file = file, .key = key, .type = DEFAULT_KEY, .location = variable, .builtin_int = builtin};
}
// The value goes into builtin_float, not builtin_int, so a variable of this kind has to take its
// start from BuiltinFloat; BuiltinInt would give it 0.
constexpr setting_facts_t Float(setting_file_t file, const char* key, float* variable, float builtin) {
  return {.file = file, .key = key, .type = DEFAULT_FLOAT, .location = variable, .builtin_float = builtin};
}
// The table keeps the pointer and not a copy of the text, so the text must have static lifetime,
// as a string literal has. The variable itself starts unset or gets its text at run time; nothing
// here writes to it.
constexpr setting_facts_t Text(setting_file_t file, const char* key, std::optional<std::string>* variable,
                               const char* builtin) {
  return {.file = file, .key = key, .type = DEFAULT_STRING, .location = variable, .builtin_text = builtin};
}
// Takes no built-in argument, since the name depends on the environment at run time. The text
// "player" and the flag go together: BuiltinValue obeys the flag, while BuiltinText returns the
// text.
constexpr setting_facts_t UserName(setting_file_t file, const char* key, std::optional<std::string>* variable) {
  return {.file = file,
          .key = key,
          .type = DEFAULT_STRING,
          .location = variable,
          .builtin_text = "player",
          .builtin_user_name = true};
}

// These short names stay inside the detail namespace so that they cannot clash with names in the
// files that include this header.
constexpr setting_file_t M = setting_file_t::main;
constexpr setting_file_t X = setting_file_t::extra;
constexpr conflict_group_t kControls = conflict_group_t::game_controls;
constexpr conflict_group_t kMenu = conflict_group_t::menu_navigation;
constexpr conflict_group_t kShortcuts = conflict_group_t::shortcut_keys;
constexpr conflict_group_t kMap = conflict_group_t::map;
// KeyInput has no default for its group, so a key that takes part in no conflict has to say so
// with this name; leaving the group out does not compile.
constexpr conflict_group_t kNoGroup = conflict_group_t::none;

// clang-format off
inline constexpr setting_facts_t kTable[] = {
    // The main file, default.cfg.
    Int(M, "mouse_sensitivity", &mouseSensitivity, 5)
        .SpinControl(kMouseDialog, "Speed", 1, 256)
        .Described("The speed of the mouse in the game: the higher, the faster."),
    Int(M, "sfx_volume", &sfxVolume, 8)
        .SpinControl(kSoundDialog, "SFX volume", 0, 15)
        .Described("The volume of the game's sound effects."),
    Int(M, "music_volume", &musicVolume, 8)
        .SpinControl(kSoundDialog, "Music volume", 0, 15)
        .Described("The volume of the game's music."),
    Int(M, "show_messages", &showMessages, 1).Named("Show messages")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it tells the "
                   "engine whether to show messages."),
    Key(M, "key_right", &key_right, KEY_RIGHTARROW)
        .KeyInput("Turn Right", kControls)
        .Described("The key that turns the player right. Binding it to a key that another movement, action or weapon"
                   " key, or \"Pause game\", uses clears that other binding, "
                   "unless Shift is held as the prompt opens."),
    Key(M, "key_left", &key_left, KEY_LEFTARROW)
        .KeyInput("Turn Left", kControls)
        .Described("The key that turns the player left. Binding it to a key that another movement, action or weapon "
                   "key, or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(M, "key_up", &key_up, KEY_UPARROW)
        .KeyInput("Move Forward", kControls)
        .Described("The key that moves the player forward. Binding it to a key that another movement, action or "
                   "weapon key, or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(M, "key_down", &key_down, KEY_DOWNARROW)
        .KeyInput("Move Backward", kControls)
        .Described("The key that moves the player backward. Binding it to a key that another movement, action or "
                   "weapon key, or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(M, "key_strafeleft", &key_strafeleft, ',')
        .KeyInput("Strafe Left", kControls)
        .Described("The key that moves the player sideways to the left (strafes left). Binding it to a key that "
                   "another movement, action or weapon key, or \"Pause game\", uses clears that other binding, unless "
                   "Shift is held as the prompt opens."),
    Key(M, "key_straferight", &key_straferight, '.')
        .KeyInput("Strafe Right", kControls)
        .Described("The key that moves the player sideways to the right (strafes right). Binding it to a key that "
                   "another movement, action or weapon key, or \"Pause game\", uses clears that other binding, unless "
                   "Shift is held as the prompt opens."),
    Key(M, "key_fire", &key_fire, KEY_RCTRL)
        .KeyInput("Fire/Attack", kControls)
        .Described("The key that fires the weapon or attacks. Binding it to a key that another movement, action or "
                   "weapon key, or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(M, "key_use", &key_use, ' ')
        .KeyInput("Use", kControls)
        .Described("The key for the game's \"use\" action. Binding it to a key that another movement, action or weapon"
                   " key, or \"Pause game\", uses clears that other binding, "
                   "unless Shift is held as the prompt opens."),
    Key(M, "key_strafe", &key_strafe, KEY_RALT)
        .KeyInput("Strafe On", kControls)
        .Described("The key that turns strafing (moving sideways) on. Binding it to a key that another movement, "
                   "action or weapon key, or \"Pause game\", uses clears that other binding, unless Shift is held as "
                   "the prompt opens."),
    Key(M, "key_speed", &key_speed, KEY_RSHIFT)
        .KeyInput("Speed On", kControls)
        .Described("The key that turns Speed (running) on; see also \"Always run\". Binding it to a key that another "
                   "movement, action or weapon key, or \"Pause game\", uses clears that other binding, unless Shift is"
                   " held as the prompt opens."),
    Int(M, "use_mouse", &usemouse, 1)
        .CheckBox(kMouseDialog, "Enable mouse")
        .Described("Whether the game uses the mouse. The other mouse settings stay editable with it off."),
    Int(M, "mouseb_fire", &mousebfire, 0).MouseInput("Fire weapon")
        .Described("The mouse button that fires the weapon. Binding a button that another mouse action uses clears "
                   "that action, unless Shift is held as the prompt opens."),
    Int(M, "mouseb_strafe", &mousebstrafe, 2).MouseInput("Strafe on")
        .Described("The mouse button that turns strafing (moving sideways) on. Binding a button that another mouse "
                   "action uses clears that action, unless Shift is held as the prompt opens."),
    Int(M, "mouseb_forward", &mousebforward, 1)
        .MouseInput("Move forward")
        .Described("The mouse button that moves the player forward. Binding a button that another mouse action uses "
                   "clears that action, unless Shift is held as the prompt opens."),
    Int(M, "use_joystick", &usejoystick, 0)
        .CheckBox(kJoystickDialog, "Enable joystick")
        .Described("Whether the game uses the joystick."),
    Int(M, "joyb_fire", &joybfire, 0).JoystickInput("Fire")
        .Described("The joystick button that fires the weapon. Binding a button that another joystick action uses "
                   "clears that action, unless Shift is held as the prompt opens."),
    Int(M, "joyb_strafe", &joybstrafe, 1).JoystickInput("Strafe")
        .Described("The joystick button that turns strafing (moving sideways) on. Binding a button that another "
                   "joystick action uses clears that action, unless Shift is held as the prompt opens."),
    Int(M, "joyb_use", &joybuse, 3).JoystickInput("Use")
        .Described("The joystick button for the game's \"use\" action. Binding a button that another joystick action "
                   "uses clears that action, unless Shift is held as the prompt opens."),
    Int(M, "joyb_speed", &joybspeed, 2).JoystickInput("Speed")
        .Described("The joystick button that turns Speed (running) on. A value of 20 or more stands for \"Always run\""
                   " of the keyboard dialog (ticking it stores 29), and the joystick dialog then shows no Speed row."),
    Int(M, "screenblocks", &screenblocks, 9).Named("Screen size")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the "
                   "engine's screen size, counted in blocks."),
    Int(M, "detaillevel", &detailLevel, 0).Named("Detail level")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the "
                   "engine's detail level."),
    Int(M, "snd_channels", &numChannels, 8)
        .SpinControl(kSoundDialog, "Sound channels", 1, 8)
        .Described("The number of sound channels for the game's sound effects."),
    Int(M, "snd_musicdevice", &snd_musicdevice, SNDDEVICE_GENMIDI)
        .Dropdown(kSoundDialog, "Music playback", &music_device_choices)
        .Described("\"Disabled\" (device 0) plays no music, \"OPL (Adlib/SB)\" plays it on the OPL synthesis of Adlib "
                   "and Sound Blaster cards (device 3), \"Native MIDI\" through MIDI (device 8). Another device number"
                   " shows as the choice it falls under (2 and 9 as \"OPL (Adlib/SB)\", any other as \"Disabled\") and "
                   "is kept until either list is changed."),
    Int(M, "snd_sfxdevice", &snd_sfxdevice, SNDDEVICE_SB)
        .Dropdown(kSoundDialog, "Sound effects", &sfx_device_choices)
        .Described("\"Disabled\" (device 0) plays no sound effects, \"PC "
                   "speaker\" plays them on the PC speaker (device "
                   "1), \"Digital\" as digital sound (device 3, the Sound Blaster). Another device number shows as the"
                   " choice it falls under (4 and above as \"Digital\", any other as \"Disabled\") and is kept until "
                   "either list is changed."),
    Int(M, "snd_sbport", &snd_sbport, 0).Named("Sound Blaster port")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the port "
                   "of a Sound Blaster card."),
    Int(M, "snd_sbirq", &snd_sbirq, 0).Named("Sound Blaster IRQ")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the "
                   "interrupt (IRQ) of a Sound Blaster card."),
    Int(M, "snd_sbdma", &snd_sbdma, 0).Named("Sound Blaster DMA")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the DMA "
                   "channel of a Sound Blaster card."),
    Int(M, "snd_mport", &snd_mport, 0).Named("Music port")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the port "
                   "of the music device."),
    Int(M, "usegamma", &usegamma, 0).Named("Gamma correction")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the gamma "
                   "correction level the engine uses."),
    Text(M, "chatmacro0", &chat_macros[0], "I'm ready to kick butt!")
        .InputBox(kMultiplayerDialog, "#10", 40)
        .Described("The text of chat macro #10, a ready message for chat in network games. The file keeps it as "
                   "chatmacro0."),
    Text(M, "chatmacro1", &chat_macros[1], "I'm OK.")
        .InputBox(kMultiplayerDialog, "#1", 40)
        .Described("The text of chat macro #1, a ready message for chat in network games."),
    Text(M, "chatmacro2", &chat_macros[2], "I'm not looking too good!")
        .InputBox(kMultiplayerDialog, "#2", 40)
        .Described("The text of chat macro #2, a ready message for chat in network games."),
    Text(M, "chatmacro3", &chat_macros[3], "Help!")
        .InputBox(kMultiplayerDialog, "#3", 40)
        .Described("The text of chat macro #3, a ready message for chat in network games."),
    Text(M, "chatmacro4", &chat_macros[4], "You suck!")
        .InputBox(kMultiplayerDialog, "#4", 40)
        .Described("The text of chat macro #4, a ready message for chat in network games."),
    Text(M, "chatmacro5", &chat_macros[5], "Next time, scumbag...")
        .InputBox(kMultiplayerDialog, "#5", 40)
        .Described("The text of chat macro #5, a ready message for chat in network games."),
    Text(M, "chatmacro6", &chat_macros[6], "Come here!")
        .InputBox(kMultiplayerDialog, "#6", 40)
        .Described("The text of chat macro #6, a ready message for chat in network games."),
    Text(M, "chatmacro7", &chat_macros[7], "I'll take care of it.")
        .InputBox(kMultiplayerDialog, "#7", 40)
        .Described("The text of chat macro #7, a ready message for chat in network games."),
    Text(M, "chatmacro8", &chat_macros[8], "Yes")
        .InputBox(kMultiplayerDialog, "#8", 40)
        .Described("The text of chat macro #8, a ready message for chat in network games."),
    Text(M, "chatmacro9", &chat_macros[9], "No")
        .InputBox(kMultiplayerDialog, "#9", 40)
        .Described("The text of chat macro #9, a ready message for chat in network games."),

    // The extra file, qlx-brask.cfg.
    Int(X, "autoadjust_video_settings", &autoadjust_video_settings, 1).Named("Adjust video settings")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it tells the "
                   "engine whether to adjust the video settings by itself."),
    Int(X, "fullscreen", &fullscreen, 1).CheckBox(kDisplayDialog, "Full screen")
        .Described("Whether the game runs in full screen rather than in a window. The dialog then offers screen "
                   "modes instead of window sizes."),
    Int(X, "aspect_ratio_correct", &aspect_ratio_correct, 1).CheckBox(kDisplayDialog, "Fix aspect ratio")
        .Described("Whether the game corrects the aspect ratio of its picture. It changes the window sizes offered, "
                   "and in full screen 320x240 is offered only with it off."),
    Int(X, "startup_delay", &startup_delay, 1000).Named("Start-up delay")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is a delay "
                   "the engine makes when it starts."),
    Int(X, "screen_width", &screen_width, 320).ModeButtons("Screen mode or window size: width")
        .Described("The width of the game's screen in pixels. With screen_height it is set by the screen mode chosen"
                   " in full screen or the window size chosen in a window; when the list offered changes, the size "
                   "nearest to the one last chosen is taken."),
    Int(X, "screen_height", &screen_height, 200).ModeButtons("Screen mode or window size: height")
        .Described("The height of the game's screen in pixels. With screen_width it is set by the screen mode chosen"
                   " in full screen or the window size chosen in a window; when the list offered changes, the size "
                   "nearest to the one last chosen is taken."),
    Int(X, "screen_bpp", &screen_bpp, 8).DepthButtons("Color depth")
        .Described("The colour depth of the game's full screen, in bits per pixel; the screen modes offered follow "
                   "it. The dialog shows the choice only when the display offers more than one depth."),
    Int(X, "grabmouse", &grabmouse, 1).CheckBox(kMouseDialog, "Grab mouse in windowed mode")
        .Described("Whether the game grabs the mouse while it runs in a window."),
    Int(X, "novert", &novert, 0).InvertedCheckBox(kMouseDialog, "Allow vertical mouse movement")
        .Described("Whether the game takes the mouse's vertical movement. The box is ticked when this setting is 0: "
                   "its key, novert, means no vertical movement."),
    Float(X, "mouse_acceleration", &mouse_acceleration, 2.0f)
        .FloatSpinControl(kMouseDialog, "Acceleration", 1.0f, 5.0f, 0.1f)
        .Described("How much the game accelerates the mouse's movement, together with \"Acceleration threshold\"."),
    Int(X, "mouse_threshold", &mouse_threshold, 10).SpinControl(kMouseDialog, "Acceleration threshold", 0, 32)
        .Described("The threshold of the mouse acceleration: how much movement it takes before \"Acceleration\" "
                   "applies."),
    Int(X, "snd_samplerate", &snd_samplerate, 44100).Named("Sample rate")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the sample"
                   " rate of the engine's sound output."),
    Hex(X, "opl_io_port", &opl_io_port, 0x388).Named("OPL port")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it is the I/O "
                   "port of an OPL music chip (Adlib, Sound Blaster)."),
    Int(X, "show_enbrask", &show_enbrask, 1).CheckBox(kDisplayDialog, "Show ENBRASK screen on exit")
        .Described("Whether the game shows its ENBRASK screen when it exits."),
    Int(X, "vanilla_savegame_limit", &vanilla_savegame_limit, 1)
        .CheckBox(kCompatibilityDialog, "Vanilla savegame limit")
        .Described("Whether the vanilla savegame limit, one of the game's compatibility limits, is on."),
    Int(X, "vanilla_demo_limit", &vanilla_demo_limit, 1).CheckBox(kCompatibilityDialog, "Vanilla demo limit")
        .Described("Whether the vanilla demo limit, one of the game's compatibility limits, is on."),
    Int(X, "vanilla_keyboard_mapping", &vanilla_keyboard_mapping, 1)
        .InvertedCheckBox(kKeyboardDialog, "Use native keyboard mapping")
        .Described("Whether the game uses the native keyboard mapping rather than the vanilla one. The box is ticked"
                   " when this setting is 0."),
    UserName(X, "player_name", &net_player_name).InputBox(kMultiplayerDialog, "Player name:", 25)
        .Described("Your name in network games. Until a file sets it, it is taken from USER or USERNAME, else it is "
                   "\"player\"."),
    Text(X, "video_driver", &video_driver, "").Named("Video driver")
        .Described("The setup program keeps this setting as read and does not edit it. It names the SDL video driver"
                   " to use, empty for SDL's own choice; the setup program opens its own window with it too, unless "
                   "SDL_VIDEODRIVER is set, which wins."),
    Int(X, "joystick_index", &joystick_index, -1).Calibration("Current joystick", -1, kHighestJoystickNumber)
        .Described("The joystick the game uses, picked by its first button press in the calibration that the "
                   "\"Current joystick\" button starts. The button shows its name, or \"None set\"."),
    Int(X, "joystick_x_axis", &joystick_x_axis, 0).Calibration("Horizontal axis", 0, kHighestJoystickNumber)
        .Described("Set by the joystick calibration: the axis that moved furthest while the stick was held left."),
    Int(X, "joystick_x_invert", &joystick_x_invert, 0).Calibration("Horizontal axis inverted", 0, 1)
        .Described("Set by the joystick calibration: 1 when holding the stick left gave a positive reading (the axis"
                   " is inverted), else 0."),
    Int(X, "joystick_y_axis", &joystick_y_axis, 1).Calibration("Vertical axis", 0, kHighestJoystickNumber)
        .Described("Set by the joystick calibration: the axis that moved furthest while the stick was held up."),
    Int(X, "joystick_y_invert", &joystick_y_invert, 0).Calibration("Vertical axis inverted", 0, 1)
        .Described("Set by the joystick calibration: 1 when holding the stick up gave a positive reading (the axis "
                   "is inverted), else 0."),
    Int(X, "joyb_strafeleft", &joybstrafeleft, -1).JoystickInput("Strafe Left")
        .Described("The joystick button that moves the player sideways to the left. Binding a button that another "
                   "joystick action uses clears that action, unless Shift is held as the prompt opens."),
    Int(X, "joyb_straferight", &joybstraferight, -1).JoystickInput("Strafe Right")
        .Described("The joystick button that moves the player sideways to the right. Binding a button that another "
                   "joystick action uses clears that action, unless Shift is held as the prompt opens."),
    Int(X, "joyb_prevweapon", &joybprevweapon, -1).JoystickInput("Previous weapon")
        .Described("The joystick button that selects the previous weapon. Binding a button that another joystick "
                   "action uses clears that action, unless Shift is held as the prompt opens."),
    Int(X, "joyb_nextweapon", &joybnextweapon, -1).JoystickInput("Next weapon")
        .Described("The joystick button that selects the next weapon. Binding a button that another joystick action "
                   "uses clears that action, unless Shift is held as the prompt opens."),
    Int(X, "dclick_use", &dclick_use, 1).CheckBox(kMouseDialog, "Double click acts as \"use\"")
        .Described("Whether a double click of the mouse triggers the game's \"use\" action."),
    Int(X, "mouseb_strafeleft", &mousebstrafeleft, -1).MouseInput("Strafe left")
        .Described("The mouse button that moves the player sideways to the left. Binding a button that another mouse"
                   " action uses clears that action, unless Shift is held as the prompt opens."),
    Int(X, "mouseb_straferight", &mousebstraferight, -1).MouseInput("Strafe right")
        .Described("The mouse button that moves the player sideways to the right. Binding a button that another "
                   "mouse action uses clears that action, unless Shift is held as the prompt opens."),
    Int(X, "mouseb_use", &mousebuse, -1).MouseInput("Use")
        .Described("The mouse button for the game's \"use\" action. Binding a button that another mouse action uses "
                   "clears that action, unless Shift is held as the prompt opens."),
    Int(X, "mouseb_backward", &mousebbackward, -1).MouseInput("Move backward")
        .Described("The mouse button that moves the player backward. Binding a button that another mouse action uses"
                   " clears that action, unless Shift is held as the prompt opens."),
    Int(X, "mouseb_prevweapon", &mousebprevweapon, -1).MouseInput("Previous weapon")
        .Described("The mouse button that selects the previous weapon. Binding a button that another mouse action "
                   "uses clears that action, unless Shift is held as the prompt opens."),
    Int(X, "mouseb_nextweapon", &mousebnextweapon, -1).MouseInput("Next weapon")
        .Described("The mouse button that selects the next weapon. Binding a button that another mouse action uses "
                   "clears that action, unless Shift is held as the prompt opens."),
    Int(X, "use_libsamplerate", &use_libsamplerate, 0).Named("Use libsamplerate")
        .Described("The setup program keeps this setting as read and does not edit it. By its name, it tells the "
                   "engine whether to use the libsamplerate library for its sound."),
    Key(X, "key_pause", &key_pause, KEY_PAUSE).KeyInput("Pause game", kControls)
        .Described("The key that pauses the game. Binding it to a key that a movement, action or weapon key uses "
                   "clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_activate", &key_menu_activate, KEY_ESCAPE).KeyInput("Activate menu", kMenu)
        .Described("The key that opens the game's menu. Binding it to a key that another menu navigation key uses "
                   "clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_up", &key_menu_up, KEY_UPARROW).KeyInput("Move cursor up", kMenu)
        .Described("The key that moves the cursor up in the game's menus. Binding it to a key that another menu "
                   "navigation key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_down", &key_menu_down, KEY_DOWNARROW).KeyInput("Move cursor down", kMenu)
        .Described("The key that moves the cursor down in the game's menus. Binding it to a key that another menu "
                   "navigation key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_left", &key_menu_left, KEY_LEFTARROW).KeyInput("Move slider left", kMenu)
        .Described("The key that moves a slider of the game's menus to the left. Binding it to a key that another "
                   "menu navigation key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_right", &key_menu_right, KEY_RIGHTARROW).KeyInput("Move slider right", kMenu)
        .Described("The key that moves a slider of the game's menus to the right. Binding it to a key that another "
                   "menu navigation key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_back", &key_menu_back, KEY_BACKSPACE).KeyInput("Go to previous menu", kMenu)
        .Described("The key that goes back to the previous menu. Binding it to a key that another menu navigation "
                   "key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_forward", &key_menu_forward, KEY_ENTER).KeyInput("Activate menu item", kMenu)
        .Described("The key that activates the menu item at the cursor. Binding it to a key that another menu "
                   "navigation key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_confirm", &key_menu_confirm, 'y').KeyInput("Confirm action", kNoGroup)
        .Described("The key that confirms an action when the game asks. Binding it clears no other binding, and no "
                   "other binding clears it."),
    Key(X, "key_menu_abort", &key_menu_abort, 'n').KeyInput("Cancel action", kNoGroup)
        .Described("The key that cancels an action when the game asks. Binding it clears no other binding, and no "
                   "other binding clears it."),
    Key(X, "key_menu_help", &key_menu_help, KEY_F1).KeyInput("Help screen", kShortcuts)
        .Described("The shortcut key that shows the game's help screen. Binding it to a key that another shortcut or"
                   " multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_menu_save", &key_menu_save, KEY_F2).KeyInput("Save game", kShortcuts)
        .Described("The shortcut key to save the game. Binding it to a key that another shortcut or multiplayer "
                   "message key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_load", &key_menu_load, KEY_F3).KeyInput("Load game", kShortcuts)
        .Described("The shortcut key to load a saved game. Binding it to a key that another shortcut or multiplayer "
                   "message key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_volume", &key_menu_volume, KEY_F4).KeyInput("Sound volume", kShortcuts)
        .Described("The shortcut key to the game's sound volume. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_menu_detail", &key_menu_detail, KEY_F5).KeyInput("Toggle detail", kShortcuts)
        .Described("The shortcut key that toggles the detail level. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_menu_qsave", &key_menu_qsave, KEY_F6).KeyInput("Quick save", kShortcuts)
        .Described("The shortcut key for a quick save. Binding it to a key that another shortcut or multiplayer "
                   "message key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_endgame", &key_menu_endgame, KEY_F7).KeyInput("End game", kShortcuts)
        .Described("The shortcut key to end the current game. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_menu_messages", &key_menu_messages, KEY_F8).KeyInput("Toggle messages", kShortcuts)
        .Described("The shortcut key that toggles the game's messages. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_menu_qload", &key_menu_qload, KEY_F9).KeyInput("Quick load", kShortcuts)
        .Described("The shortcut key for a quick load. Binding it to a key that another shortcut or multiplayer "
                   "message key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_quit", &key_menu_quit, KEY_F10).KeyInput("Quit game", kShortcuts)
        .Described("The shortcut key to quit the game. Binding it to a key that another shortcut or multiplayer "
                   "message key uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_menu_gamma", &key_menu_gamma, KEY_F11).KeyInput("Toggle gamma", kShortcuts)
        .Described("The shortcut key that toggles the gamma correction. Binding it to a key that another shortcut or"
                   " multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_spy", &key_spy, KEY_F12).KeyInput("Multiplayer spy", kShortcuts)
        .Described("The shortcut key for the multiplayer spy of network games. Binding it to a key that another "
                   "shortcut or multiplayer message key uses clears that other binding, unless Shift is held as the "
                   "prompt opens."),
    Key(X, "key_menu_incscreen", &key_menu_incscreen, KEY_EQUALS).KeyInput("Increase screen size", kShortcuts)
        .Described("The shortcut key that increases the screen size. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_menu_decscreen", &key_menu_decscreen, KEY_MINUS).KeyInput("Decrease screen size", kShortcuts)
        .Described("The shortcut key that decreases the screen size. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_map_toggle", &key_map_toggle, KEY_TAB).KeyInput("Toggle map", kMap)
        .Described("The key that toggles the map. Binding it to a key that another map key uses clears that other "
                   "binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_north", &key_map_north, KEY_UPARROW).KeyInput("Pan north", kMap)
        .Described("The key that pans the map north. Binding it to a key that another map key uses clears that other"
                   " binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_south", &key_map_south, KEY_DOWNARROW).KeyInput("Pan south", kMap)
        .Described("The key that pans the map south. Binding it to a key that another map key uses clears that other"
                   " binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_east", &key_map_east, KEY_RIGHTARROW).KeyInput("Pan east", kMap)
        .Described("The key that pans the map east. Binding it to a key that another map key uses clears that other "
                   "binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_west", &key_map_west, KEY_LEFTARROW).KeyInput("Pan west", kMap)
        .Described("The key that pans the map west. Binding it to a key that another map key uses clears that other "
                   "binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_zoomin", &key_map_zoomin, '=').KeyInput("Zoom in", kMap)
        .Described("The key that zooms the map in. Binding it to a key that another map key uses clears that other "
                   "binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_zoomout", &key_map_zoomout, '-').KeyInput("Zoom out", kMap)
        .Described("The key that zooms the map out. Binding it to a key that another map key uses clears that other "
                   "binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_maxzoom", &key_map_maxzoom, '0').KeyInput("Maximum zoom out", kMap)
        .Described("The key that zooms the map out as far as it goes. Binding it to a key that another map key uses "
                   "clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_follow", &key_map_follow, 'f').KeyInput("Follow mode", kMap)
        .Described("The key that toggles the map's follow mode. Binding it to a key that another map key uses clears"
                   " that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_grid", &key_map_grid, 'g').KeyInput("Toggle grid", kMap)
        .Described("The key that toggles the map's grid. Binding it to a key that another map key uses clears that "
                   "other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_mark", &key_map_mark, 'm').KeyInput("Mark location", kMap)
        .Described("The key that marks a location on the map. Binding it to a key that another map key uses clears "
                   "that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_map_clearmark", &key_map_clearmark, 'c').KeyInput("Clear all marks", kMap)
        .Described("The key that clears all marks from the map. Binding it to a key that another map key uses clears"
                   " that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon1", &key_weapon1, '1').KeyInput("Weapon 1", kControls)
        .Described("The key that selects weapon 1. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon2", &key_weapon2, '2').KeyInput("Weapon 2", kControls)
        .Described("The key that selects weapon 2. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon3", &key_weapon3, '3').KeyInput("Weapon 3", kControls)
        .Described("The key that selects weapon 3. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon4", &key_weapon4, '4').KeyInput("Weapon 4", kControls)
        .Described("The key that selects weapon 4. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon5", &key_weapon5, '5').KeyInput("Weapon 5", kControls)
        .Described("The key that selects weapon 5. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon6", &key_weapon6, '6').KeyInput("Weapon 6", kControls)
        .Described("The key that selects weapon 6. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon7", &key_weapon7, '7').KeyInput("Weapon 7", kControls)
        .Described("The key that selects weapon 7. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_weapon8", &key_weapon8, '8').KeyInput("Weapon 8", kControls)
        .Described("The key that selects weapon 8. Binding it to a key that another movement, action or weapon key, "
                   "or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt opens."),
    Key(X, "key_prevweapon", &key_prevweapon, kNoKey).KeyInput("Previous weapon", kControls)
        .Described("The key that selects the previous weapon. Binding it to a key that another movement, action or "
                   "weapon key, or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_nextweapon", &key_nextweapon, kNoKey).KeyInput("Next weapon", kControls)
        .Described("The key that selects the next weapon. Binding it to a key that another movement, action or "
                   "weapon key, or \"Pause game\", uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_message_refresh", &key_message_refresh, KEY_ENTER).KeyInput("Display last message", kShortcuts)
        .Described("The key that displays the last message again. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_demo_quit", &key_demo_quit, 'q').KeyInput("Finish recording demo", kNoGroup)
        .Described("The key that finishes the recording of a demo. Binding it clears no other binding, and no other "
                   "binding clears it."),
    Key(X, "key_multi_msg", &key_multi_msg, 't').KeyInput("Send message", kShortcuts)
        .Described("The key that sends a message in a network game. Binding it to a key that another shortcut or "
                   "multiplayer message key uses clears that other binding, unless Shift is held as the prompt "
                   "opens."),
    Key(X, "key_multi_msgplayer1", &key_multi_msgplayer[0], 'g').KeyInput("- to green", kShortcuts)
        .Described("The key that sends a message to the green player in a network game. Binding it to a key that "
                   "another shortcut or multiplayer message key uses clears that other binding, unless Shift is held"
                   " as the prompt opens."),
    Key(X, "key_multi_msgplayer2", &key_multi_msgplayer[1], 'i').KeyInput("- to indigo", kShortcuts)
        .Described("The key that sends a message to the indigo player in a network game. Binding it to a key that "
                   "another shortcut or multiplayer message key uses clears that other binding, unless Shift is held"
                   " as the prompt opens."),
    Key(X, "key_multi_msgplayer3", &key_multi_msgplayer[2], 'b').KeyInput("- to brown", kShortcuts)
        .Described("The key that sends a message to the brown player in a network game. Binding it to a key that "
                   "another shortcut or multiplayer message key uses clears that other binding, unless Shift is held"
                   " as the prompt opens."),
    Key(X, "key_multi_msgplayer4", &key_multi_msgplayer[3], 'r').KeyInput("- to red", kShortcuts)
        .Described("The key that sends a message to the red player in a network game. Binding it to a key that "
                   "another shortcut or multiplayer message key uses clears that other binding, unless Shift is held"
                   " as the prompt opens."),
};
// clang-format on

consteval std::size_t CountIn(setting_file_t file) {
  // Counted from the rows themselves, so the place where SettingsOf cuts the table moves along
  // when a row is added to the main file's part.
  std::size_t n = 0;
  for (const setting_facts_t& facts : kTable) n += facts.file == file ? 1 : 0;
  return n;
}

// A setting without a label or a description stops the build: the help window, quelix-config
// and the manual would have nothing to say about it.
consteval bool EverySettingIsNamedAndDescribed() {
  for (const setting_facts_t& facts : kTable) {
    // The label is tested for nullptr before its first character is read, since nullptr is what a
    // row has without Named or an editing method. A description starts as an empty text, so
    // testing its first character is enough. A label made of spaces alone would pass; SettingTitle
    // then falls back to the key.
    if (facts.label == nullptr || facts.label[0] == '\0' || facts.description[0] == '\0') return false;
  }
  return true;
}
// Evaluated in each file that includes this header, so a new row without a label or description is
// noticed at the first compilation and not when a user opens its help.
static_assert(EverySettingIsNamedAndDescribed(), "every setting has a label and a description");

// The compile-time counterpart of FindFacts. It returns a reference into kTable, never a null
// pointer, so BuiltinInt and its siblings can read a field at once; a misspelt key in a variable's
// definition becomes a build error instead of a silent 0.
consteval const setting_facts_t& Find(std::string_view key) {
  for (const setting_facts_t& facts : kTable) {
    if (std::string_view(facts.key) == key) return facts;
  }
  throw "no setting of that key";  // not a constant expression: the build stops here
}

}  // namespace settings_table_detail

// Every setting: the main file's in file order, then the extra file's.
inline constexpr std::span<const setting_facts_t> kSettings = settings_table_detail::kTable;

// Serves both as the number of main rows and as the index of the first extra row, which holds as
// long as the main rows stand first. With 43 main rows, the row at index 43 is
// autoadjust_video_settings.
inline constexpr std::size_t kMainFileSettings = settings_table_detail::CountIn(setting_file_t::main);
inline constexpr std::size_t kExtraFileSettings = settings_table_detail::CountIn(setting_file_t::extra);
// Adding or removing a setting stops the build here until the number is changed too. It compares
// how many rows each file has and not their order, so a new row still has to be put into the part
// of its file, at the place it has there.
static_assert(kMainFileSettings == 43 && kExtraFileSettings == 89, "the engine's files hold 43 and 89 settings");

// The settings of one file, in file order.
constexpr std::span<const setting_facts_t> SettingsOf(setting_file_t file) {
  // The first 43 rows for the main file, the other 89 for the extra one. The span points into the
  // table and copies nothing. No row's `file` is looked at here, so a row standing in the wrong
  // part would be handed out with the wrong file.
  return file == setting_file_t::main ? kSettings.first(kMainFileSettings) : kSettings.subspan(kMainFileSettings);
}

// A variable's built-in value, for its definition (an integer, key or float setting).
consteval int BuiltinInt(std::string_view key) { return settings_table_detail::Find(key).builtin_int; }
// Meant for a row made with Float. For a row of another type the field still has its default, so
// the result is 0 and not an error; the key has to name a setting of the right type.
consteval float BuiltinFloat(std::string_view key) { return settings_table_detail::Find(key).builtin_float; }
// Gives nullptr for a setting that is not a text. For player_name it gives "player" whatever the
// environment says; the name the program really starts with comes from BuiltinValue.
consteval const char* BuiltinText(std::string_view key) { return settings_table_detail::Find(key).builtin_text; }

// The facts of the setting stored in `variable`, or of the key `key`; nullptr for none.
const setting_facts_t* FindFactsOf(const void* variable);
// The key must match exactly. Unlike FactsOf, this may be asked about a name that does not exist,
// such as one typed by a user, so the caller has to test for nullptr before using the result.
const setting_facts_t* FindFacts(std::string_view key);

// The facts of a setting's variable, which must be one (a dialog building its widgets).
const setting_facts_t& FactsOf(const void* variable);

// A setting's value, by its type.
using setting_value_t = std::variant<int, float, std::optional<std::string>>;

// The value the variable holds now.
setting_value_t CurrentValue(const setting_facts_t& facts);
// Writes the variable as it is told: it does not compare the value with the row's range or
// choices, and it does not clear conflicting bindings. A caller that stores a new binding and
// wants the group rule applied calls ClearConflicts afterwards. The value must hold the
// alternative that fits the setting's type, as CurrentValue and BuiltinValue return it.
void StoreValue(const setting_facts_t& facts, const setting_value_t& value);

// The value the program starts with when neither file exists: the table's, after the start-up
// defaults (the chat macros' texts, the player name from the environment).
setting_value_t BuiltinValue(const setting_facts_t& facts);

// What a value that holds no binding is for the setting's kind of binding (0 for a key, -1 for a
// button).
int NoneValue(const setting_facts_t& facts);

// The conflict rule of every group: once `variable` holds a newly bound input, every other
// setting of its group that holds the same input is set to its none value, in table order.
// A setting of no group changes nothing.
void ClearConflicts(const void* variable);
