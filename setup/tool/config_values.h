// The settings of both configuration files seen one by one, for quelix-config: finding a
// setting by its key, its value as the file writes it, and keeping and putting back the values
// of every setting (the built-in values among them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "configfile.h"

// One setting: its entry and the collection (the file) it belongs to.
struct setting_ref_t {
  default_collection_t* collection;
  default_t* entry;
};

// Every setting, the main file's first, each file's in file order.
std::vector<setting_ref_t> AllSettings();

// The setting whose key is exactly `key`, if any.
std::optional<setting_ref_t> FindSetting(std::string_view key);

// "main" or "extra", for the two collections.
const char* FileLabel(const default_collection_t& collection);

// Each entry's line as the store writes the collection's file, without its line feed.
std::vector<std::string> FileLines(const default_collection_t& collection);

// The value of an entry of either collection as the store writes it into the file (a string
// with its double quotes).
std::string FileText(const default_t& entry);

// The known keys nearest to `key` (by edit distance, a shared beginning counting as near), at
// most `limit` of them, nearest first; none when nothing is near.
std::vector<std::string> NearestKeys(std::string_view key, std::size_t limit = 3);

// A setting's value together with what the store remembers of the number a key binding was
// read with, so that putting it back writes the same file.
struct saved_setting_t {
  std::variant<int, float, std::optional<std::string>> value;
  int32_t untranslated = 0;
  int32_t original_translated = 0;
};

// The values of AllSettings(), in that order.
using settings_snapshot_t = std::vector<saved_setting_t>;

saved_setting_t SaveSetting(const default_t& entry);
void RestoreSetting(default_t& entry, const saved_setting_t& saved);
settings_snapshot_t TakeSnapshot();
void RestoreSnapshot(const settings_snapshot_t& snapshot);

// Whether the setting holds the same value as `saved` (the remembered file number aside).
bool SameValue(const default_t& entry, const saved_setting_t& saved);
