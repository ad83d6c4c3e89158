// The settings of both configuration files seen one by one, for quelix-config: finding a
// setting by its key, its value and its built-in value as the file writes them, and the keys
// near a mistyped one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configfile.h"

// One setting: its entry, the collection (the file) it belongs to, and its facts.
struct setting_ref_t {
  default_collection_t* collection;
  default_t* entry;
  const setting_facts_t* facts;
};

// Every setting, the main file's first, each file's in file order.
const std::vector<setting_ref_t>& AllSettings();

// The setting whose key is exactly `key`, if any.
std::optional<setting_ref_t> FindSetting(std::string_view key);

// "main" or "extra", for the two collections.
const char* FileLabel(const default_collection_t& collection);

// The value of an entry as the store writes it into the file (a string with its double quotes).
std::string FileText(const default_t& entry);

// The setting's built-in value (settings_table.h) as the store would write it.
std::string BuiltinText(const setting_ref_t& setting);

// Puts the built-in value into the setting, forgetting the number a key binding was read with,
// as if no file had been read.
void ResetToBuiltin(const setting_ref_t& setting);

// The known keys nearest to `key` (by edit distance, a shared beginning counting as near), at
// most `limit` of them, nearest first; none when nothing is near.
std::vector<std::string> NearestKeys(std::string_view key, std::size_t limit = 3);
