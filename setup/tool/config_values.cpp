#include "config_values.h"

#include <algorithm>

#include "config_text.h"

const std::vector<setting_ref_t>& AllSettings() {
  static const std::vector<setting_ref_t> all = [] {
    std::vector<setting_ref_t> settings;
    for (default_collection_t* collection : {&brask_defaults, &extra_defaults}) {
      for (int32_t i = 0; i < collection->numdefaults; ++i) {
        default_t* entry = &collection->defaults[i];
        settings.push_back({collection, entry, &FactsOf(entry->location)});
      }
    }
    return settings;
  }();
  return all;
}

std::optional<setting_ref_t> FindSetting(std::string_view key) {
  for (const setting_ref_t& setting : AllSettings()) {
    if (key == setting.entry->name) return setting;
  }
  return std::nullopt;
}

const char* FileLabel(const default_collection_t& collection) {
  return &collection == &brask_defaults ? "main" : "extra";
}

std::string FileText(const default_t& entry) { return FormatEntryValue(entry); }

std::string BuiltinText(const setting_ref_t& setting) {
  return FormatValue(setting.entry->type, BuiltinValue(*setting.facts));
}

void ResetToBuiltin(const setting_ref_t& setting) {
  StoreValue(*setting.facts, BuiltinValue(*setting.facts));
  setting.entry->untranslated = 0;
  setting.entry->original_translated = 0;
}

namespace {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestKeys(std::string_view key, std::size_t limit) {
  struct Candidate {
    std::size_t distance;
    std::string name;
  };
  std::vector<Candidate> candidates;
  for (const setting_ref_t& setting : AllSettings()) {
    const std::string_view name = setting.entry->name;
    std::size_t distance = EditDistance(key, name);
    // "key_menu" is near every key that starts with it, however long the rest.
    if (key.size() >= 3 && name.substr(0, key.size()) == key) distance = std::min<std::size_t>(distance, 1);
    candidates.push_back({distance, std::string(name)});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  // Near means at most a third of the longer word changed, and always at least two edits allowed.
  std::vector<std::string> nearest;
  for (const Candidate& c : candidates) {
    const std::size_t allowed = std::max<std::size_t>(2, std::max(key.size(), c.name.size()) / 3);
    if (nearest.size() == limit || c.distance > allowed) break;
    nearest.push_back(c.name);
  }
  return nearest;
}
