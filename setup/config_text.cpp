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
#include <optional>
#include <vector>

#include "keyboard.h"
#include "text_scan.h"

namespace {

// Values start in this column (counting from 0) unless the key is too long to allow it.
constexpr std::size_t kValueColumn = 30;

// The longest key the reader keeps; the rest of a longer key becomes the start of its value.
constexpr std::size_t kMaxKeyLength = 79;

// The most characters "%i" of an int32_t takes, and "%f" of a float with the NUL after it: the
// largest float is 39 digits before the point.
constexpr std::size_t kNumberRoom = 11;
constexpr std::size_t kFloatRoom = 64;

using text_scan::IsScanfSpace;

// A key ends at a space, and what it holds ends at a NUL.
bool IsKeyEnd(char c) { return c == '\0' || IsScanfSpace(c); }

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

// Writes what "%i" (or, with base 16, "%x" of the unsigned value) writes, and answers its end.
template <typename Number>
char* WriteNumber(char* out, Number value, int base = 10) {
  return std::to_chars(out, out + kNumberRoom, value, base).ptr;
}

// The room every value of `entry`'s type but a string needs; a string needs its length and two.
std::size_t ValueRoom(default_type_t type) {
  switch (type) {
    case DEFAULT_INT:
    case DEFAULT_KEY:
      return kNumberRoom;
    case DEFAULT_INT_HEX:
      return 2 + kNumberRoom;
    case DEFAULT_STRING:
      return 2;
    case DEFAULT_FLOAT:
      return kFloatRoom;
  }
  return kFloatRoom;
}

// Writes the value of `entry` at `out`, which has room for it, and answers its end.
char* WriteValue(char* out, const default_t& entry) {
  switch (entry.type) {
    case DEFAULT_INT:
      return WriteNumber(out, *static_cast<int*>(entry.location));
    case DEFAULT_INT_HEX:
      *out++ = '0';
      *out++ = 'x';
      return WriteNumber(out, static_cast<unsigned>(*static_cast<int*>(entry.location)), 16);
    case DEFAULT_STRING: {
      const auto& text = *static_cast<std::optional<std::string>*>(entry.location);
      *out++ = '"';
      if (text && !text->empty()) {
        std::memcpy(out, text->data(), text->size());
        out += text->size();
      }
      *out++ = '"';
      return out;
    }
    case DEFAULT_FLOAT: {
      // The C library's own "%f", so that infinities and NaN keep its spelling too.
      const double value = *static_cast<float*>(entry.location);
      const int n = std::snprintf(out, kFloatRoom, "%f", value);
      return n > 0 ? out + std::min(static_cast<std::size_t>(n), kFloatRoom - 1) : out;
    }
    case DEFAULT_KEY:
      return WriteNumber(out, KeyToScanCode(entry, *static_cast<int*>(entry.location)));
  }
  return out;
}

// What reading and writing a table needs and is the same every time: the entries by key (of two
// entries with one key, the first is found) and the start of every written line, the key padded
// to the value column.
class TableLayout {
 public:
  explicit TableLayout(const default_collection_t& collection)
      : defaults_(collection.defaults), count_(collection.numdefaults) {
    std::size_t slot_count = 16;
    while (slot_count < static_cast<std::size_t>(count_) * 4) slot_count *= 2;
    slots_.assign(slot_count, Slot{});
    for (int32_t i = 0; i < count_; ++i) {
      const default_t& entry = defaults_[i];
      const std::string_view name = entry.name;
      Line line;
      line.prefix_start = static_cast<uint32_t>(prefixes_.size());
      prefixes_ += name;
      prefixes_ += ' ';
      if (name.size() + 1 < kValueColumn) prefixes_.resize(line.prefix_start + kValueColumn, ' ');
      line.prefix_length = static_cast<uint32_t>(prefixes_.size() - line.prefix_start);
      line.name_length = static_cast<uint32_t>(name.size());
      lines_.push_back(line);
      if (entry.type == DEFAULT_STRING) strings_.push_back(i);
      const uint64_t hash = HashKey(name);
      if (!Find(name, hash).has_value()) {
        std::size_t slot = SlotOf(hash);
        while (slots_[slot].entry >= 0) slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = {i, hash};
      }
      fixed_room_ += line.prefix_length + ValueRoom(entry.type) + 1;
    }
    prefixes_.append(8, ' ');  // what copying the last prefix a word at a time reads beyond it
    fixed_room_ += 8;
  }

  bool Describes(const default_collection_t& collection) const {
    return collection.defaults == defaults_ && collection.numdefaults == count_;
  }

  // The hash of a key, taken eight bytes at a time while eight are left and then byte by byte,
  // so that the reader can take it while it scans the key. The reader hashes a word only when
  // none of its bytes is a space or a control character, which no key of a table holds.
  class KeyHash {
   public:
    void AddWord(uint64_t word) {
      value_ = (value_ ^ word) * 0x9E3779B97F4A7C15u;
      value_ ^= value_ >> 29;
    }
    void AddByte(char c) { value_ = value_ * 31 + static_cast<unsigned char>(c); }
    uint64_t value() const { return value_; }

   private:
    uint64_t value_ = 0;
  };

  static uint64_t HashKey(std::string_view key) {
    KeyHash hash;
    std::size_t i = 0;
    for (; key.size() - i >= 8; i += 8) hash.AddWord(text_scan::LoadWord(key.data() + i));
    for (; i < key.size(); ++i) hash.AddByte(key[i]);
    return hash.value();
  }

  // The position of the entry named `key`, whose hash is `hash`.
  std::optional<int32_t> Find(std::string_view key, uint64_t hash) const {
    for (std::size_t slot = SlotOf(hash); slots_[slot].entry >= 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const Slot& candidate = slots_[slot];
      if (candidate.hash != hash) continue;
      const Line& line = lines_[static_cast<std::size_t>(candidate.entry)];
      if (line.name_length == key.size() && SameBytes(prefixes_.data() + line.prefix_start, key)) {
        return candidate.entry;
      }
    }
    return std::nullopt;
  }

  // The room every line takes at most, apart from the text of the strings, and the word that
  // writing the last line's prefix may run over.
  std::size_t FixedRoom() const { return fixed_room_; }

  // The positions of the string entries, whose lines are as long as their text.
  const std::vector<int32_t>& Strings() const { return strings_; }

  // Writes the key of entry `i` with the spaces up to its value, and answers the end.
  char* WritePrefix(char* out, int32_t i) const {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    // Whole words, up to seven bytes beyond the prefix: what follows it overwrites them.
    const char* const from = prefixes_.data() + line.prefix_start;
    for (std::size_t i = 0; i < line.prefix_length; i += 8) text_scan::StoreWord(out + i, text_scan::LoadWord(from + i));
    return out + line.prefix_length;
  }

 private:
  struct Slot {
    int32_t entry = -1;  // none
    uint64_t hash = 0;
  };
  struct Line {
    uint32_t prefix_start;
    uint32_t prefix_length;
    uint32_t name_length;
  };

  // Whether the `key.size()` bytes at `at` are those of `key`.
  static bool SameBytes(const char* at, std::string_view key) {
    const std::size_t n = key.size();
    if (n < 8) {
      for (std::size_t i = 0; i < n; ++i) {
        if (at[i] != key[i]) return false;
      }
      return true;
    }
    // Whole words, the last one ending at the last byte (it may cover bytes already compared).
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (text_scan::LoadWord(at + i) != text_scan::LoadWord(key.data() + i)) return false;
    }
    return text_scan::LoadWord(at + n - 8) == text_scan::LoadWord(key.data() + n - 8);
  }

  std::size_t SlotOf(uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15u) >> 32) & (slots_.size() - 1);
  }

  const default_t* defaults_;
  int32_t count_;
  std::vector<Slot> slots_;  // a power of two long
  std::string prefixes_;
  std::vector<Line> lines_;
  std::vector<int32_t> strings_;
  std::size_t fixed_room_ = 0;
};

const TableLayout& LayoutOf(const default_collection_t& collection) {
  static std::vector<std::unique_ptr<TableLayout>> layouts;
  for (const auto& layout : layouts) {
    if (layout->Describes(collection)) return *layout;
  }
  layouts.push_back(std::make_unique<TableLayout>(collection));
  return *layouts.back();
}

// Calls `read` with `value` as a C string, as the C conversions need it.
template <typename Read>
auto ReadAsCString(std::string_view value, Read read) {
  char buffer[64];
  if (value.size() < sizeof buffer) {
    std::memcpy(buffer, value.data(), value.size());
    buffer[value.size()] = '\0';
    return read(buffer);
  }
  const std::string copy(value);
  return read(copy.c_str());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ParseIntParameter of `value`. The common forms are read here: a decimal number of at most nine
// digits without a leading zero, optionally negative, which strtoll reads the same, and a lone 0.
int32_t ParseIntValue(std::string_view value) {
  std::size_t i = 0;
  const bool negative = !value.empty() && value[0] == '-';
  if (negative) i = 1;
  if (i < value.size() && value[i] >= '1' && value[i] <= '9') {
    int32_t number = 0;
    const std::size_t digits_end = std::min(value.size(), i + 9);
    while (i < digits_end && IsDigit(value[i])) number = number * 10 + (value[i++] - '0');
    if (i == value.size() || !IsDigit(value[i])) return negative ? -number : number;
  } else if (i < value.size() && value[i] == '0') {
    const bool alone = i + 1 == value.size() ||
                       (!IsDigit(value[i + 1]) && value[i + 1] != 'x' && value[i + 1] != 'X');
    if (alone) return 0;
  }
  return ReadAsCString(value, ParseIntParameter);
}

void ApplyItem(default_t& entry, std::string_view value) {
  while (!value.empty() && !IsPrintable(value.back())) value.remove_suffix(1);

  switch (entry.type) {
    case DEFAULT_INT:
    case DEFAULT_INT_HEX:
      *static_cast<int*>(entry.location) = ParseIntValue(value);
      break;
    case DEFAULT_STRING: {
      // The first and last characters are the quotes, whatever they are.
      const std::string_view inside = value.size() < 2 ? std::string_view() : value.substr(1, value.size() - 2);
      auto& text = *static_cast<std::optional<std::string>*>(entry.location);
      if (text) {
        text->assign(inside);
      } else {
        text.emplace(inside);
      }
      break;
    }
    case DEFAULT_FLOAT:
      *static_cast<float*>(entry.location) = static_cast<float>(
          ReadAsCString(value, [](const char* text) { return std::strtod(text, nullptr); }));
      break;
    case DEFAULT_KEY: {
      const int32_t scan = ParseIntValue(value);
      const int key = (scan >= 0 && scan < 128) ? scantokey[scan] : 0;
      entry.untranslated = scan;
      entry.original_translated = key;
      *static_cast<int*>(entry.location) = key;
      break;
    }
  }
}

}  // namespace

// A value keeps all of its line. Keys and values end at a NUL byte, as the engine's C strings do.
void ParseCollection(default_collection_t& collection, std::string_view text) {
  const TableLayout& layout = LayoutOf(collection);
  const char* pos = text.data();
  const char* const end = pos + text.size();

  while (true) {
    pos = text_scan::SkipSpace(pos, end);
    if (pos == end) return;
    const char* const key_start = pos;
    const char* const key_limit = static_cast<std::size_t>(end - pos) > kMaxKeyLength ? pos + kMaxKeyLength : end;
    TableLayout::KeyHash hash;
    while (key_limit - pos >= 8) {
      const uint64_t word = text_scan::LoadWord(pos);
      const uint64_t marks = text_scan::MarkBytesBelow(word, '!');
      if (marks == 0) {
        hash.AddWord(word);
        pos += 8;
        continue;
      }
      // The bytes before the first space or control character are the key's.
      if constexpr (text_scan::kWordsWork) {
        const int plain = text_scan::FirstMarked(marks);
        for (int i = 0; i < plain; ++i) hash.AddByte(static_cast<char>(word >> (8 * i)));
        pos += plain;
      }
      break;
    }
    while (pos != key_limit && !IsKeyEnd(*pos)) hash.AddByte(*pos++);
    const std::string_view key(key_start, static_cast<std::size_t>(pos - key_start));
    while (pos != key_limit && !IsScanfSpace(*pos)) ++pos;  // the rest of a key cut by a NUL
    pos = text_scan::SkipSpace(pos, end);
    if (pos == end) return;  // a key without a value ends the file
    const char* const value_start = pos;
    const char* const value_end = text_scan::FindLineFeedOrNul(pos, end);
    pos = value_end;
    if (pos != end && *pos == '\0') {
      const void* const line_end = std::memchr(pos, '\n', static_cast<std::size_t>(end - pos));
      pos = line_end != nullptr ? static_cast<const char*>(line_end) : end;
    }
    const std::optional<int32_t> found = layout.Find(key, hash.value());
    if (found.has_value()) {
      ApplyItem(collection.defaults[*found],
                std::string_view(value_start, static_cast<std::size_t>(value_end - value_start)));
    }
  }
}

// The text is written in place into room enough for every line, which is cut to size at the end.
void FormatCollection(const default_collection_t& collection, std::string& out) {
  const TableLayout& layout = LayoutOf(collection);
  std::size_t room = layout.FixedRoom();
  for (const int32_t i : layout.Strings()) {
    const auto& text = *static_cast<std::optional<std::string>*>(collection.defaults[i].location);
    if (text) room += text->size();
  }
  out.resize(room);
  char* const start = out.data();
  char* pos = start;
  for (int32_t i = 0; i < collection.numdefaults; ++i) {
    pos = layout.WritePrefix(pos, i);
    pos = WriteValue(pos, collection.defaults[i]);
    *pos++ = '\n';
  }
  out.resize(static_cast<std::size_t>(pos - start));
}

std::string FormatCollection(const default_collection_t& collection) {
  std::string out;
  FormatCollection(collection, out);
  return out;
}
