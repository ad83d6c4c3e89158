/*
 * Builds the text of describe from a setting's table facts and its present value; a setting
 * without a dialog, or a collection without a file name yet, gets a substitute text.
 */
#include "config_describe.h"

#include "setting_text.h"

std::string DescribeSetting(const setting_ref_t& setting) {
  const setting_facts_t& facts = *setting.facts;
  const std::string dialog = facts.dialog != nullptr ? facts.dialog : "none (only the files hold it)";
  const std::string file = setting.collection->filename.value_or(FileName(facts.file));
  std::string text;
  // The first pair spells out its type because the list's element type is deduced from it; the
  // bare braces after it could not supply one.
  for (const auto& [name, value] : {std::pair<const char*, std::string>{"Key", facts.key},
                                    {"Label", SettingTitle(facts)},
                                    {"Dialog", dialog},
                                    {"Description", facts.description},
                                    {"File", file},
                                    {"Built-in", ShownValue(facts, BuiltinValue(facts))},
                                    {"Values", ValuesTaken(facts)},
                                    {"Now", ShownValue(facts, CurrentValue(facts))}}) {
    text += std::string(name) + ": " + value + "\n";
  }
  return text;
}

std::string DescriptionOf(const setting_ref_t& setting) { return setting.facts->description; }
