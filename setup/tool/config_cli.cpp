/*
 * Turns the command line into one sub-command run and an exit status. Parse sorts the words into
 * file options, flags, command and arguments; RunConfigCommand checks them, hands the file options
 * to the store through myargc and myargv, loads the configuration and calls the command's
 * function. Those functions work on the settings in memory, and only Set and Reset go on to save,
 * once nothing has been refused. Results go to standard output and messages to standard error, so
 * a script can read the one without the other.
 */
#include "config_cli.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config_bindings.h"
#include "config_describe.h"
#include "config_output.h"
#include "config_save.h"
#include "config_rules.h"
#include "config_files.h"
#include "config_values.h"
#include "m_argv.h"

#ifndef QUELIX_VERSION
#define QUELIX_VERSION "unknown"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: quelix-config [-config FILE] [-extraconfig FILE] COMMAND [ARGUMENTS]\n"
    "Reads and changes the settings of quelix-setup's two configuration files.\n"
    "\n"
    "  list [--changed] [--describe] [--json]\n"
    "                                 every setting: file, key and value as the file writes it\n"
    "                                 (--describe: and its description)\n"
    "  get [--names] [--json] KEY...  the values of the settings named\n"
    "  describe KEY...                what each setting named is: its label, dialog, description,\n"
    "                                 file, built-in value, the values it takes and its value now\n"
    "  set [--force] KEY VALUE...     change settings; every pair is checked before anything is written\n"
    "  reset [KEY...]                 the built-in values (every setting when no key is named)\n"
    "  diff [--json]                  the settings that differ from the built-in values, old and new\n"
    "  path                           the main file and the extra file\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 success, 1 a refused key or value or a failed save, 2 bad usage.\n"
    "See quelix-config(6).\n";

struct command_line_t {
  // The program's name and the file options, as the store reads them from myargv.
  std::vector<std::string> store_args;
  std::string command;
  // The words after the command in the order given: keys, or for set, keys and values in turn.
  std::vector<std::string> words;
  bool json = false;
  bool changed = false;
  bool names = false;
  bool force = false;
  bool describe = false;
  bool help = false;
  bool version = false;
};

// A key or a value given on the command line may hold anything: the terminal is shown no
// control character of it.
void Message(const std::string& text) {
  std::fprintf(stderr, "quelix-config: %s\n", EscapedForMessage(text).c_str());
}

int Usage(const std::string& problem) {
  Message(problem + " (see quelix-config --help)");
  return kExitUsage;
}

// Options may come anywhere. "-config" and "-extraconfig" take the next word, as the setup
// program takes them; a word "--" ends the options, so that a value may start with "--" (and a
// value "-config" after it names no file).
std::optional<std::string> Parse(int argc, char** argv, command_line_t& line) {
  line.store_args = {argv[0]};
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // Only the first "--" is dropped: once options is false, a second one is an ordinary word.
    if (options && word == "--") {
      options = false;
    } else if (options && (strcasecmp(argv[i], "-config") == 0 || strcasecmp(argv[i], "-extraconfig") == 0)) {
      // M_CheckParm ignores letter case, so "-CONFIG" has to be caught here too, or the store
      // would not see it and it would be taken for the command. The next word is the file name
      // even if it starts with a dash.
      if (i + 1 >= argc) return std::string(word) + " needs a file name";
      line.store_args.insert(line.store_args.end(), {argv[i], argv[i + 1]});
      ++i;
    } else if (options && word == "--json") {
      line.json = true;
    } else if (options && word == "--changed") {
      line.changed = true;
    } else if (options && word == "--names") {
      line.names = true;
    } else if (options && word == "--force") {
      line.force = true;
    } else if (options && word == "--describe") {
      line.describe = true;
    } else if (options && (word == "--help" || word == "-h")) {
      line.help = true;
    } else if (options && word == "--version") {
      line.version = true;
    } else if (options && word.size() > 2 && word.substr(0, 2) == "--") {
      // Apart from -h and the file options, a word with a single dash passes as an ordinary one,
      // so the value -5 needs no "--" before it.
      return "unknown option " + std::string(word);
    } else if (line.command.empty()) {
      line.command = word;
    } else {
      line.words.emplace_back(word);
    }
  }
  return std::nullopt;
}

// Options each command takes.
std::optional<std::string> CheckOptions(const command_line_t& line) {
  const std::string& c = line.command;
  if (line.json && c != "list" && c != "get" && c != "diff") return "--json goes with list, get and diff";
  if (line.changed && c != "list") return "--changed goes with list";
  if (line.names && c != "get") return "--names goes with get";
  if (line.force && c != "set") return "--force goes with set";
  if (line.describe && c != "list") return "--describe goes with list";
  return std::nullopt;
}

std::string UnknownKey(const std::string& key) {
  std::string text = "unknown setting \"" + key + "\"";
  // With key_up and key_use as the nearest keys, the text for key_upp reads: unknown setting
  // "key_upp"; did you mean key_up, key_use?
  const std::vector<std::string> nearest = NearestKeys(key);
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    text += (i == 0 ? "; did you mean " : ", ") + nearest[i];
  }
  return text + (nearest.empty() ? " (quelix-config list shows every setting)" : "?");
}

void ReportUnreadable(const std::vector<unreadable_file_t>& unreadable) {
  for (const unreadable_file_t& file : unreadable) {
    Message("cannot read " + file.path + ": " + file.reason + "; its settings show the built-in values");
  }
}

// Puts a setting's fields on one line, where JsonObject gives each member its own. Keys are quoted
// here but values are copied as they are, so each must be JSON text already.
std::string InlineObject(const std::vector<json_member_t>& members) {
  std::string json = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    json += (i == 0 ? "" : ", ") + JsonString(members[i].key) + ": " + members[i].value;
  }
  return json + "}";
}

// Serves both list and diff in one pass over the table. Under --json, --changed leaves out the
// same settings as diff does but adds no "builtin" field.
int List(const command_line_t& line, bool diff) {
  const bool against_builtin = line.changed || diff;
  std::vector<json_member_t> members;
  std::string out;
  for (const setting_ref_t& setting : AllSettings()) {
    const default_t& entry = *setting.entry;
    const std::string text = FileText(entry);
    const std::string builtin = against_builtin ? BuiltinText(setting) : std::string();
    // The texts are compared, not the values, so two values that the file would write alike count
    // as equal.
    if (against_builtin && text == builtin) continue;
    if (line.json) {
      std::vector<json_member_t> fields = {{"file", JsonString(FileLabel(*setting.collection))}};
      if (diff) fields.push_back({"builtin", JsonValue(entry.type, BuiltinValue(*setting.facts), builtin)});
      fields.push_back({"value", JsonValue(entry.type, CurrentValue(*setting.facts), text)});
      if (line.describe) fields.push_back({"description", JsonString(DescriptionOf(setting))});
      members.push_back({entry.name, InlineObject(fields)});
    } else if (diff) {
      // The list's line with the built-in value, then the value now.
      const std::string listed = ListLine(setting);
      // Relies on ListLine ending with exactly the text of FileText: cutting that many characters
      // off leaves the file label and the key. With 5 now and 8 built in, the line ends in "8 ->
      // 5".
      out += listed.substr(0, listed.size() - text.size()) + builtin + " -> " + text + "\n";
    } else {
      out += ListLine(setting) + (line.describe ? "\t" + DescriptionOf(setting) : "") + "\n";
    }
  }
  std::fputs(out.c_str(), stdout);
  if (line.json) std::printf("%s\n", JsonObject(members).c_str());
  return kExitSuccess;
}

int Get(const command_line_t& line) {
  if (line.words.empty()) return Usage("get needs at least one key");
  std::vector<json_member_t> members;
  // Values are collected before any is printed, so an unknown key leaves standard output empty
  // while the loop still reports every other unknown key.
  std::vector<std::string> values;
  bool refused = false;
  for (const std::string& key : line.words) {
    const std::optional<setting_ref_t> setting = FindSetting(key);
    if (!setting) {
      Message(UnknownKey(key));
      refused = true;
      continue;
    }
    const default_t& entry = *setting->entry;
    if (line.json) {
      const std::string value = line.names && entry.type == DEFAULT_KEY
                                    ? JsonString(NamedValue(entry))
                                    : JsonValue(entry.type, CurrentValue(*setting->facts), FileText(entry));
      members.push_back({key, value});
    } else if (line.names && entry.type == DEFAULT_KEY) {
      values.push_back(NamedValue(entry));
    } else if (entry.type == DEFAULT_STRING) {
      // The text itself, without the file's quotes.
      const std::string text = FileText(entry);
      // A text of abc in quotes is five characters, so substr(1, 3) gives abc; a text too short to
      // hold both quotes gives an empty line.
      values.push_back(text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string());
    } else {
      values.push_back(FileText(entry));
    }
  }
  if (refused) return kExitRefused;
  if (line.json) {
    std::printf("%s\n", JsonObject(members).c_str());
  } else {
    for (const std::string& value : values) std::printf("%s\n", value.c_str());
  }
  return kExitSuccess;
}

// Each setting named, as describe prints it, a blank line between two.
int Describe(const command_line_t& line) {
  if (line.words.empty()) return Usage("describe needs at least one key");
  std::string out;
  bool refused = false;
  for (const std::string& key : line.words) {
    const std::optional<setting_ref_t> setting = FindSetting(key);
    if (!setting) {
      Message(UnknownKey(key));
      refused = true;
      continue;
    }
    out += (out.empty() ? "" : "\n") + DescribeSetting(*setting);
  }
  if (refused) return kExitRefused;
  std::fputs(out.c_str(), stdout);
  return kExitSuccess;
}

int Set(const command_line_t& line) {
  if (line.words.empty() || line.words.size() % 2 != 0) return Usage("set needs pairs of a key and a value");
  // Has to be made before the first SetSetting, as it records what each binding holds at this
  // point.
  binding_watch_t bindings;
  std::set<std::string> named;
  std::vector<std::string> notes;
  bool refused = false;
  for (std::size_t i = 0; i < line.words.size(); i += 2) {
    const std::string& key = line.words[i];
    const std::optional<setting_ref_t> setting = FindSetting(key);
    if (!setting) {
      Message(UnknownKey(key));
      // Going on after a refusal lets one run report every bad pair. Pairs already applied changed
      // memory only, and the return before the save leaves the files as they were.
      refused = true;
      continue;
    }
    const set_result_t result = SetSetting(*setting, line.words[i + 1], line.force);
    // Called after each pair, not once at the end, so that a later pair can settle an earlier
    // loss: if giving UP to key_up empties key_down and the next pair gives key_down an input, no
    // line is printed for key_down.
    bindings.Changed(key);
    if (result.status == set_result_t::status_t::refused) {
      Message(result.message + (line.force ? "" : " (--force writes any value of the right type)"));
      refused = true;
    } else if (result.status == set_result_t::status_t::forced) {
      notes.push_back(result.message);
    }
    named.insert(key);
  }
  if (!refused) {
    // Sees the settings with every pair applied, together with the keys that were named; after a
    // refusal there is nothing left to settle.
    const set_result_t display = SettleDisplay(named, line.force);
    if (display.status == set_result_t::status_t::refused) {
      Message(display.message + " (--force writes any value of the right type)");
      refused = true;
    } else if (display.status == set_result_t::status_t::forced) {
      notes.push_back(display.message);
    }
  }
  if (refused) {
    Message("nothing was written");
    return kExitRefused;
  }
  // Held back until here, so that a run that writes nothing does not announce forced values or
  // cleared bindings.
  for (const std::string& note : notes) Message(note);
  for (const std::string& cleared : bindings.Cleared()) Message(cleared);
  return SaveConfiguration() ? kExitSuccess : kExitRefused;
}

int Reset(const command_line_t& line) {
  if (line.words.empty()) {
    // Every setting is asked for here, so no binding changes unasked and no watch is needed.
    for (const setting_ref_t& setting : AllSettings()) ResetToBuiltin(setting);
    return SaveConfiguration() ? kExitSuccess : kExitRefused;
  }
  binding_watch_t bindings;
  bool refused = false;
  for (const std::string& key : line.words) {
    if (const std::optional<setting_ref_t> setting = FindSetting(key)) {
      ResetToBuiltin(*setting);
      // A built-in binding is bound anew, as set binds it: it takes its input from the others.
      ClearConflicts(setting->entry->location);
      bindings.Changed(key);
    } else {
      Message(UnknownKey(key));
      refused = true;
    }
  }
  if (refused) {
    Message("nothing was written");
    return kExitRefused;
  }
  for (const std::string& cleared : bindings.Cleared()) Message(cleared);
  return SaveConfiguration() ? kExitSuccess : kExitRefused;
}

}  // namespace

int RunConfigCommand(int argc, char** argv) {
  command_line_t line;
  if (const std::optional<std::string> problem = Parse(argc, argv, line)) return Usage(*problem);
  // The store finds the file options in the program's command line; it sees those alone.
  std::vector<char*> store_argv;
  // The pointers lead into store_args, so they are taken only after Parse has finished adding to
  // it: growth could move the strings.
  for (std::string& arg : line.store_args) store_argv.push_back(arg.data());
  store_argv.push_back(nullptr);
  myargc = static_cast<int32_t>(line.store_args.size());
  // Both line and store_argv live in this function, so the store can use myargv only until this
  // call returns.
  myargv = store_argv.data();
  // Answered before the command is checked, so --help and --version work alone or beside any
  // command, and without loading the files.
  if (line.help) {
    std::fputs(kUsage, stdout);
    return kExitSuccess;
  }
  if (line.version) {
    std::printf("quelix-config %s\n", QUELIX_VERSION);
    return kExitSuccess;
  }
  if (line.command.empty()) return Usage("no command given");
  static const std::set<std::string> kCommands = {"list", "get", "describe", "set", "reset", "diff", "path"};
  // Checked before the options, so that a mistyped command is named itself and not reported as an
  // option that does not fit.
  if (!kCommands.count(line.command)) return Usage("unknown command \"" + line.command + "\"");
  if (const std::optional<std::string> problem = CheckOptions(line)) return Usage(*problem);
  if ((line.command == "list" || line.command == "diff" || line.command == "path") && !line.words.empty()) {
    return Usage(line.command + " takes no arguments");
  }

  // Only the commands that save make the configuration folder; every other one reads.
  const bool writes = line.command == "set" || line.command == "reset";
  // A change reads the files under their lock, so that nothing another program saves comes
  // between reading them and saving them; the lock goes with the end of the command.
  struct change_end_t {
    // Declared before the load, so that it runs on every return below, the early ones for busy or
    // unreadable files included.
    ~change_end_t() { EndConfigChange(); }
  } change_end;
  const config_load_t load = LoadConfiguration(writes ? config_access_t::changing : config_access_t::reading);
  // Answers before the load's findings are looked at, so path succeeds even when a file is locked
  // or unreadable.
  if (line.command == "path") {
    std::printf("%s\n%s\n", brask_defaults.filename->c_str(), extra_defaults.filename->c_str());
    return kExitSuccess;
  }
  for (const std::string& stopped : load.stopped_save) Message(stopped);
  if (load.busy) {
    Message(*load.busy + " while saving the files; nothing was " + (writes ? "written" : "read") + ", try again");
    return kExitRefused;
  }
  const std::vector<unreadable_file_t>& unreadable = load.unreadable;
  ReportUnreadable(unreadable);
  // A reset of every setting is let through, because it replaces all the values and so needs
  // nothing from the unreadable file.
  if (writes && !unreadable.empty() && !(line.command == "reset" && line.words.empty())) {
    // Saving now would replace what the file holds with built-in values.
    Message("nothing was written; quelix-config reset starts afresh with the built-in values");
    return kExitRefused;
  }

  int status = kExitSuccess;
  if (line.command == "list") status = List(line, false);
  if (line.command == "diff") status = List(line, true);
  if (line.command == "get") status = Get(line);
  if (line.command == "describe") status = Describe(line);
  if (line.command == "set") status = Set(line);
  if (line.command == "reset") status = Reset(line);
  // The output has been printed by now, but status 1 tells a script that some values are built-in
  // ones in place of an unreadable file's. A status other than success is kept.
  if (status == kExitSuccess && !unreadable.empty() && !writes) status = kExitRefused;
  return status;
}
