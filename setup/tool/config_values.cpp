#include "config_values.h"

#include <algorithm>
#include <cstring>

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

// The edit distance of `a` and `b`, or `cap` + 1 for any distance above `cap`. Only the band of
// `cap` cells either side of the diagonal can hold a distance up to `cap`, so the cost is
// |a| * (2 * cap + 1) at most, and nothing when the lengths alone differ by more.
std::size_t EditDistanceUpTo(std::string_view a, std::string_view b, std::size_t cap) {
  const std::size_t over = cap + 1;
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > cap) return over;
  std::vector<std::size_t> row(b.size() + 1, over);
  for (std::size_t j = 0; j <= std::min(b.size(), cap); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t from = i > cap ? i - cap : 1;
    const std::size_t to = std::min(b.size(), i + cap);
    std::size_t diagonal = row[from - 1];
    row[from - 1] = i <= cap ? i : over;
    std::size_t best = row[from - 1];
    for (std::size_t j = from; j <= to; ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({over, above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    if (to < b.size()) row[to + 1] = over;
    if (best > cap) return over;
  }
  return std::min(row[b.size()], over);
}

}  // namespace

std::vector<std::string> NearestKeys(std::string_view key, std::size_t limit) {
  struct Candidate {
    std::size_t distance;
    std::string name;
  };
  const std::vector<setting_ref_t> all = AllSettings();
  // Near means at most a third of the longer word changed, and always at least two edits allowed.
  const auto allowed_for = [&](std::size_t name_size) {
    return std::max<std::size_t>(2, std::max(key.size(), name_size) / 3);
  };
  std::size_t longest = 0;
  for (const setting_ref_t& setting : all) longest = std::max(longest, std::strlen(setting.entry->name));
  // No name is nearer than the difference of the lengths: a key that much longer than every
  // name has no near one, whatever its length.
  if (key.size() > longest + allowed_for(longest)) return {};
  // The distances beyond the most any name allows are never listed, and the first of them in
  // the order ends the list: they may all count as one more than that.
  const std::size_t cap = allowed_for(longest);
  std::vector<Candidate> candidates;
  for (const setting_ref_t& setting : all) {
    const std::string_view name = setting.entry->name;
    std::size_t distance = EditDistanceUpTo(key, name, cap);
    // "key_menu" is near every key that starts with it, however long the rest.
    if (key.size() >= 3 && name.substr(0, key.size()) == key) distance = std::min<std::size_t>(distance, 1);
    candidates.push_back({distance, std::string(name)});
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<std::string> nearest;
  for (const Candidate& c : candidates) {
    if (nearest.size() == limit || c.distance > allowed_for(c.name.size())) break;
    nearest.push_back(c.name);
  }
  return nearest;
}
