// What quelix-config accepts for each setting: the values the setup program's dialogs can set,
// read from the settings' facts (settings_table.h) that the dialogs build their widgets from,
// and the changes a dialog makes along with a value, through the settings' own functions (a key
// bound in the keyboard dialog clears the same key from the other bindings of its group, a sound
// mode rewrites both devices, a new window mode selects the nearest offered size).
//
// A value of the right type that no dialog offers is refused, unless it is forced: the files hold
// it and the engine reads it, so a forced value is stored as given, without the dialog's changes.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "config_values.h"

struct set_result_t {
  enum class status_t {
    stored,   // the dialog offers it; stored with the dialog's changes
    forced,   // no dialog offers it; stored as given because it was forced
    refused,  // not stored; `message` says what the setting accepts
  };
  status_t status = status_t::refused;
  std::string message;  // one line, starting with the key
};

// Checks `text` for the setting and stores it (see above).
set_result_t SetSetting(setting_ref_t setting, std::string_view text, bool force);

// After every pair of one command has been stored: the screen mode as the display dialog leaves
// it. A window size that is not offered is refused; when only the mode (full screen, aspect
// correction, depth) changed, the offered size nearest to the configured one is selected. With
// `force` a size that is not offered is kept, as forced. `named` holds the keys the command set.
set_result_t SettleDisplay(const std::set<std::string>& named, bool force);

// The value of a key binding by the name the keyboard dialog shows for it ("UP", "CTRL",
// "EQUALS", a letter in capitals as "W", a sign as ","), a digit in single quotes ("'1'": a bare
// number is the file's number), "none" for no key, and the file's number for a key with no
// name. Other settings give FileText. Every one of them set reads back as the same key.
std::string NamedValue(const default_t& entry);

// Which dialog edits the setting, or nullptr for the settings that only the files hold.
const char* DialogOf(const default_t& entry);
