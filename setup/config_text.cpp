// Reading and writing the items of a configuration file. Items are read the way the engine's
// "%79s %[^\n]\n" reads them, without its fixed value buffer; values are written by their type.

#include "config_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "keyboard.h"

namespace {

// Values start in this column (counting from 0) unless the key is too long to allow it.
constexpr std::size_t kValueColumn = 30;

// The longest key the reader keeps; the rest of a longer key becomes the start of its value.
constexpr std::size_t kMaxKeyLength = 79;

bool IsScanfSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsPrintable(char c) { return c >= 32 && c <= 126; }

std::string FormatV(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string FormatV(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// The scan code to write for key code `key` of entry `entry`.
int32_t KeyToScanCode(const default_t& entry, int key) {
  // Both shift keys give SHIFT; the engine expects the right one's code.
  if (key == KEY_RSHIFT) return 54;
  if (entry.untranslated != 0 && key == entry.original_translated) return entry.untranslated;
  for (int32_t s = 0; s < 128; ++s) {
    if (scantokey[s] == key) return s;
  }
  return key;
}

std::string FormatValue(const default_t& entry) {
  switch (entry.type) {
    case DEFAULT_INT:
      return FormatV("%i", *static_cast<int*>(entry.location));
    case DEFAULT_INT_HEX:
      return FormatV("0x%x", static_cast<unsigned>(*static_cast<int*>(entry.location)));
    case DEFAULT_STRING: {
      const auto& text = *static_cast<std::optional<std::string>*>(entry.location);
      return "\"" + text.value_or("") + "\"";
    }
    case DEFAULT_FLOAT:
      return FormatV("%f", static_cast<double>(*static_cast<float*>(entry.location)));
    case DEFAULT_KEY:
      return FormatV("%i", KeyToScanCode(entry, *static_cast<int*>(entry.location)));
  }
  return {};
}

void ApplyItem(default_collection_t& collection, std::string_view key, std::string value) {
  while (!value.empty() && !IsPrintable(value.back())) value.pop_back();

  default_t* entry = nullptr;
  for (int32_t i = 0; i < collection.numdefaults; ++i) {
    if (key == collection.defaults[i].name) {
      entry = &collection.defaults[i];
      break;
    }
  }
  if (entry == nullptr) return;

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
  const std::size_t end = text.size();
  std::size_t pos = 0;
  auto skip_space = [&] {
    while (pos < end && IsScanfSpace(text[pos])) ++pos;
  };
  auto up_to_nul = [](std::string_view s) { return s.substr(0, s.find('\0')); };

  while (true) {
    skip_space();
    if (pos >= end) return;
    const std::size_t key_start = pos;
    while (pos < end && pos - key_start < kMaxKeyLength && !IsScanfSpace(text[pos])) ++pos;
    const std::string_view key = up_to_nul(text.substr(key_start, pos - key_start));
    skip_space();
    if (pos >= end) return;  // a key without a value ends the file
    const std::size_t value_start = pos;
    while (pos < end && text[pos] != '\n') ++pos;
    std::string value(up_to_nul(text.substr(value_start, pos - value_start)));
    ApplyItem(collection, key, std::move(value));
  }
}

std::string FormatCollection(const default_collection_t& collection) {
  std::string out;
  for (int32_t i = 0; i < collection.numdefaults; ++i) {
    const default_t& entry = collection.defaults[i];
    std::string line = entry.name;
    line += ' ';
    if (line.size() < kValueColumn) line.resize(kValueColumn, ' ');
    line += FormatValue(entry);
    line += '\n';
    out += line;
  }
  return out;
}
