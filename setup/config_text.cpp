// Reading and writing the items of a configuration file. Items are read the way the engine's
// "%79s %[^\n]\n" reads them, without its fixed value buffer; values are written by their type.

#include "config_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "keyboard.h"

namespace {

// Values start in this column (counting from 0) unless the key is too long to allow it.
constexpr std::size_t kValueColumn = 30;

// The longest key the reader keeps; the rest of a longer key becomes the start of its value.
constexpr std::size_t kMaxKeyLength = 79;

constexpr std::array<bool, 256> kScanfSpace = [] {
  std::array<bool, 256> space{};
  for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) space[c] = true;
  return space;
}();

bool IsScanfSpace(char c) { return kScanfSpace[static_cast<unsigned char>(c)]; }

bool IsPrintable(char c) { return c >= 32 && c <= 126; }

// The smallest scan code of each key code, or -1 for a key code that no scan code gives.
const std::array<int16_t, 256>& FirstScanCodes() {
  static const std::array<int16_t, 256> table = [] {
    std::array<int16_t, 256> first{};
    first.fill(-1);
    for (int16_t s = 127; s >= 0; --s) {
      const int32_t key = scantokey[s];
      if (key >= 0 && key < 256) first[static_cast<std::size_t>(key)] = s;
    }
    return first;
  }();
  return table;
}

// The scan code to write for key code `key` of entry `entry`.
int32_t KeyToScanCode(const default_t& entry, int key) {
  // Both shift keys give SHIFT; the engine expects the right one's code.
  if (key == KEY_RSHIFT) return 54;
  if (entry.untranslated != 0 && key == entry.original_translated) return entry.untranslated;
  if (key >= 0 && key < 256 && FirstScanCodes()[static_cast<std::size_t>(key)] >= 0) {
    return FirstScanCodes()[static_cast<std::size_t>(key)];
  }
  return key;
}

// Appends what "%i" (or, with base 16, "%x" of the unsigned value) writes.
template <typename Number>
void AppendNumber(std::string& out, Number value, int base = 10) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
  out.append(buffer, result.ptr);
}

void AppendValue(std::string& out, const default_t& entry) {
  switch (entry.type) {
    case DEFAULT_INT:
      AppendNumber(out, *static_cast<int*>(entry.location));
      return;
    case DEFAULT_INT_HEX:
      out += "0x";
      AppendNumber(out, static_cast<unsigned>(*static_cast<int*>(entry.location)), 16);
      return;
    case DEFAULT_STRING: {
      const auto& text = *static_cast<std::optional<std::string>*>(entry.location);
      out += '"';
      if (text) out += *text;
      out += '"';
      return;
    }
    case DEFAULT_FLOAT: {
      // Every float fits: the largest is 39 digits before the point.
      char buffer[64];
      const double value = *static_cast<float*>(entry.location);
      const int n = std::snprintf(buffer, sizeof buffer, "%f", value);
      if (n > 0) out.append(buffer, std::min(static_cast<std::size_t>(n), sizeof buffer - 1));
      return;
    }
    case DEFAULT_KEY:
      AppendNumber(out, KeyToScanCode(entry, *static_cast<int*>(entry.location)));
      return;
  }
}

// The entries of a table by key; of two entries with one key, the first is found.
class EntryIndex {
 public:
  explicit EntryIndex(default_collection_t& collection)
      : defaults_(collection.defaults), count_(collection.numdefaults) {
    for (int32_t i = 0; i < count_; ++i) by_name_.try_emplace(defaults_[i].name, i);
  }
  bool Indexes(const default_collection_t& collection) const {
    return collection.defaults == defaults_ && collection.numdefaults == count_;
  }
  default_t* Find(std::string_view key) const {
    const auto found = by_name_.find(key);
    return found == by_name_.end() ? nullptr : &defaults_[found->second];
  }

 private:
  default_t* defaults_;
  int32_t count_;
  std::unordered_map<std::string_view, int32_t> by_name_;
};

const EntryIndex& IndexOf(default_collection_t& collection) {
  static std::vector<std::unique_ptr<EntryIndex>> indexes;
  for (const auto& index : indexes) {
    if (index->Indexes(collection)) return *index;
  }
  indexes.push_back(std::make_unique<EntryIndex>(collection));
  return *indexes.back();
}

void ApplyItem(default_t* entry, std::string_view raw_value) {
  while (!raw_value.empty() && !IsPrintable(raw_value.back())) raw_value.remove_suffix(1);
  const std::string value(raw_value);  // the conversions below read a C string

  switch (entry->type) {
    case DEFAULT_INT:
    case DEFAULT_INT_HEX:
      *static_cast<int*>(entry->location) = ParseIntParameter(value.c_str());
      break;
    case DEFAULT_STRING:
      // The first and last characters are the quotes, whatever they are.
      *static_cast<std::optional<std::string>*>(entry->location) =
          value.size() < 2 ? std::string() : value.substr(1, value.size() - 2);
      break;
    case DEFAULT_FLOAT:
      *static_cast<float*>(entry->location) = static_cast<float>(std::strtod(value.c_str(), nullptr));
      break;
    case DEFAULT_KEY: {
      const int32_t scan = ParseIntParameter(value.c_str());
      const int key = (scan >= 0 && scan < 128) ? scantokey[scan] : 0;
      entry->untranslated = scan;
      entry->original_translated = key;
      *static_cast<int*>(entry->location) = key;
      break;
    }
  }
}

}  // namespace

// A value keeps all of its line. Keys and values end at a NUL byte, as the engine's C strings do.
void ParseCollection(default_collection_t& collection, std::string_view text) {
  const EntryIndex& index = IndexOf(collection);
  const char* pos = text.data();
  const char* const end = pos + text.size();
  auto skip_space = [&] {
    while (pos != end && IsScanfSpace(*pos)) ++pos;
  };
  auto up_to_nul = [](std::string_view s) { return s.substr(0, s.find('\0')); };

  while (true) {
    skip_space();
    if (pos == end) return;
    const char* const key_start = pos;
    const char* const key_limit = static_cast<std::size_t>(end - pos) > kMaxKeyLength ? pos + kMaxKeyLength : end;
    while (pos != key_limit && !IsScanfSpace(*pos)) ++pos;
    const std::string_view key = up_to_nul(std::string_view(key_start, static_cast<std::size_t>(pos - key_start)));
    skip_space();
    if (pos == end) return;  // a key without a value ends the file
    const char* const value_start = pos;
    const void* const line_end = std::memchr(pos, '\n', static_cast<std::size_t>(end - pos));
    pos = line_end != nullptr ? static_cast<const char*>(line_end) : end;
    default_t* entry = index.Find(key);
    if (entry != nullptr) {
      ApplyItem(entry, up_to_nul(std::string_view(value_start, static_cast<std::size_t>(pos - value_start))));
    }
  }
}

std::string FormatCollection(const default_collection_t& collection) {
  std::string out;
  out.reserve(static_cast<std::size_t>(collection.numdefaults) * (kValueColumn + 12));
  for (int32_t i = 0; i < collection.numdefaults; ++i) {
    const default_t& entry = collection.defaults[i];
    const std::size_t line_start = out.size();
    out += entry.name;
    out += ' ';
    if (out.size() - line_start < kValueColumn) out.resize(line_start + kValueColumn, ' ');
    AppendValue(out, entry);
    out += '\n';
  }
  return out;
}
