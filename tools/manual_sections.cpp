/*
 * Builds manual page text in roff from the program's tables of settings and widgets. WritePage
 * walks a page line by line, copies ordinary lines and puts the result of SettingsSection or
 * MainMenuEntries in place of a marker line. A failure travels back as a manual_part_t with
 * `written` false, and the first one ends the work. Table text goes through RoffText before it is
 * joined to the macros, because escaping a finished line would turn its macro into plain text.
 */
#include "manual_sections.h"

#include <vector>

#include "setting_text.h"

namespace {

// The dialogs in the order the main menu opens them.
constexpr const char* kDialogOrder[] = {
    kDisplayDialog, kJoystickDialog,      kKeyboardDialog,    kMouseDialog,
    kSoundDialog,   kCompatibilityDialog, kMultiplayerDialog,
};

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of spaces alone must leave here: substr throws when its start is npos.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

manual_part_t Problem(std::string why) { return {false, "", std::move(why)}; }

// One sentence a line, as roff wants them: it then ends each with the wider space of a sentence.
std::string SentenceLines(std::string_view text) {
  std::string lines(text);
  // Adding to `i` rather than subtracting from the unsigned size keeps text shorter than two
  // characters from wrapping around.
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    const char next = lines[i + 2];
    // "Off. Then" is split, while "e.g. this" and "No. 5" stay whole. The line feed takes the
    // space's place, so the length and the indices hold.
    if (lines[i] == '.' && lines[i + 1] == ' ' && ((next >= 'A' && next <= 'Z') || next == '"')) lines[i + 1] = '\n';
  }
  return lines;
}

void AddSetting(std::string& roff, const setting_facts_t& facts) {
  roff += ".TP\n.B " + RoffText(facts.key) + "\n";
  roff += RoffText("\"" + SettingTitle(facts) + "\", in " + FileName(facts.file) + ".") + "\n";
  roff += RoffText(SentenceLines(facts.description)) + "\n";
  roff += ".br\n" + RoffText("Built-in: " + ShownValue(facts, BuiltinValue(facts)) + ".") + "\n";
  roff += ".br\n" + RoffText("Values: " + ValuesTaken(facts) + ".") + "\n";
}

}  // namespace

std::string RoffText(std::string_view text) {
  std::string roff;
  for (const char c : text) {
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      roff += "\\-";
    } else if (c == '\n') {
      roff += '\n';
    } else {
      // Looking at the output's last character finds line starts: ".5" becomes "\&.5", but "0.5"
      // is unchanged.
      if ((c == '.' || c == '\'') && (roff.empty() || roff.back() == '\n')) roff += "\\&";
      roff += c;
    }
  }
  return roff;
}

manual_part_t SettingsSection(std::span<const setting_facts_t> settings) {
  // The whole table is checked first, since the loops below would silently drop a setting whose
  // dialog matches no known name.
  for (const setting_facts_t& facts : settings) {
    if (facts.description == nullptr || facts.description[0] == '\0') {
      return Problem(std::string("the setting ") + facts.key + " has no description");
    }
    if (facts.label == nullptr || facts.label[0] == '\0') {
      return Problem(std::string("the setting ") + facts.key + " has no label");
    }
    if (facts.dialog == nullptr) continue;
    bool known = false;
    for (const char* dialog : kDialogOrder) known = known || std::string_view(dialog) == facts.dialog;
    if (!known) return Problem(std::string("the setting ") + facts.key + " names an unknown dialog, " + facts.dialog);
  }
  std::string roff;
  for (const char* dialog : kDialogOrder) {
    std::string entries;
    for (const setting_facts_t& facts : settings) {
      if (facts.dialog != nullptr && std::string_view(facts.dialog) == dialog) AddSetting(entries, facts);
    }
    // A dialog without settings gets no heading.
    if (!entries.empty()) roff += ".SS " + RoffText(dialog) + "\n" + entries;
  }
  std::string entries;
  for (const setting_facts_t& facts : settings) {
    if (facts.dialog == nullptr) AddSetting(entries, facts);
  }
  if (!entries.empty()) roff += ".SS Only in the files\n" + entries;
  return {true, roff, ""};
}

manual_part_t MainMenuEntries(std::span<const widget_topic_t> topics) {
  std::string roff;
  for (const widget_topic_t& topic : topics) {
    if (!topic.main_menu) continue;
    if (topic.description == nullptr || topic.description[0] == '\0') {
      return Problem(std::string("the main menu's ") + topic.label + " has no description");
    }
    roff += ".TP\n.B " + RoffText(Trimmed(topic.label)) + "\n" + RoffText(SentenceLines(topic.description)) + "\n";
  }
  if (roff.empty()) return Problem("the main menu has no entries");
  return {true, roff, ""};
}

manual_part_t WritePage(std::string_view page) {
  std::string out;
  bool replaced = false;
  while (!page.empty()) {
    const std::size_t end = page.find('\n');
    const std::string_view line = page.substr(0, end);
    // Without a final line feed `end` is npos, and npos + 1 wraps to 0, which would remove nothing
    // and loop forever.
    page.remove_prefix(end == std::string_view::npos ? page.size() : end + 1);
    manual_part_t part;
    // The match is exact, so a marker with a trailing space is copied as an ordinary line.
    if (line == kSettingsMarker) {
      part = SettingsSection(kSettings);
    } else if (line == kMainMenuMarker) {
      part = MainMenuEntries(WidgetTopics());
    } else {
      out += std::string(line) + "\n";
      continue;
    }
    if (!part.written) return part;
    out += part.text;
    // Set even when the part's text is empty, as it is for an empty settings table.
    replaced = true;
  }
  if (!replaced) return Problem("the page has no marker line of a part");
  return {true, out, ""};
}
