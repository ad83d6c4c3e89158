// The parts of the manual pages written from the settings' table at build time, so that the
// manual says of every setting what the help window and quelix-config describe say: the
// SETTINGS section of quelix-config(6), grouped by dialog, and the main menu's entries of
// quelix-setup(6). A page names where each part goes by a marker line of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings_table.h"
#include "widget_topics.h"

// The marker lines, roff comments that the parts replace.
inline constexpr std::string_view kSettingsMarker = ".\\\" [settings]";
inline constexpr std::string_view kMainMenuMarker = ".\\\" [main menu]";

// Text for the body of a man(7) page: backslashes and hyphens escaped, and a line that would
// start with a control character kept as text.
std::string RoffText(std::string_view text);

// What a part says, or why it cannot be written: a setting without a description or a label,
// or one whose dialog is none of the dialogs the section knows.
struct manual_part_t {
  bool written = false;
  std::string text;     // roff lines, each ending in a line feed
  std::string problem;  // when not written
};

// One subsection per dialog, in the main menu's order, then the settings no dialog shows; in
// each, every setting in table order with its file, label, description, built-in value and the
// values it takes.
manual_part_t SettingsSection(std::span<const setting_facts_t> settings);

// The main menu's buttons and actions with what they do, in table order.
manual_part_t MainMenuEntries(std::span<const widget_topic_t> topics);

// The page with each marker line replaced by its part, from the tables of the program. Not
// written when a part cannot be, or when the page has no marker.
manual_part_t WritePage(std::string_view page);
