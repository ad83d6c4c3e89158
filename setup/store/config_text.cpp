// The format of a configuration file, apart from the file that holds it. Items are read the way
// the engine's "%79s %[^\n]\n" reads them, without its fixed value buffer; every entry is written
// on its own line with its value in column 31. Key bindings are held as key codes and stored as
// scan codes, through `scantokey`. A binding keeps the exact number it was read with as long as it
// still holds the key code that number gave, so a file that names a key by a second scan code (74
// for MINUS, say) keeps it.

#include "config_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "txt_keys.h"

// clang-format off
const int32_t scantokey[128] = {
    0,             KEY_ESCAPE,    '1',           '2',          '3',          '4',          '5',          '6',
    '7',           '8',           '9',           '0',          '-',          '=',          KEY_BACKSPACE, KEY_TAB,
    'q',           'w',           'e',           'r',          't',          'y',          'u',          'i',
    'o',           'p',           '[',           ']',          KEY_ENTER,    KEY_RCTRL,    'a',          's',
    'd',           'f',           'g',           'h',          'j',          'k',          'l',          ';',
    '\'',          '`',           KEY_RSHIFT,    '\\',         'z',          'x',          'c',          'v',
    'b',           'n',           'm',           ',',          '.',          '/',          KEY_RSHIFT,   '*',
    KEY_RALT,      ' ',           KEY_CAPSLOCK,  KEY_F1,       KEY_F2,       KEY_F3,       KEY_F4,       KEY_F5,
    KEY_F6,        KEY_F7,        KEY_F8,        KEY_F9,       KEY_F10,      KEY_PAUSE,    KEY_SCRLCK,   KEY_HOME,
    KEY_UPARROW,   KEY_PGUP,      KEY_MINUS,     KEY_LEFTARROW, '5',         KEY_RIGHTARROW, '+',        KEY_END,
    KEY_DOWNARROW, KEY_PGDN,      KEY_INS,       KEY_DEL,      0,            0,            0,            KEY_F11,
    KEY_F12,       0,             0,             0,            0,            0,            0,            0,
    0,             0,             0,             0,            0,            0,            0,            0,
    0,             0,             0,             0,            0,            0,            0,            0,
    0,             0,             0,             0,            0,            0,            0,            0,
    0,             0,             0,             0,            0,            0,            0,            0,
};
// clang-format on

int32_t ParseIntParameter(const char* text) {
  // A text that does not begin with a number reads as 0.
  if (text[0] == '0' && text[1] == 'x') {
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoull(text + 2, nullptr, 16)));
  }
  return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text, nullptr, 0)));
}

namespace {

// Values start in this column (counting from 0) unless the key is too long to allow it.
constexpr std::size_t kValueColumn = 30;

// The longest key the reader keeps; the rest of a longer key becomes the start of its value.
constexpr std::size_t kMaxKeyLength = 79;

bool IsScanfSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsPrintable(char c) { return c >= 32 && c <= 126; }

// The text up to its first NUL, where the engine's C strings end.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Whether the entry name `name` is `key` (which holds no NUL).
bool IsNamed(const char* name, std::string_view key) {
  std::size_t i = 0;
  for (; i < key.size(); ++i) {
    if (name[i] != key[i]) return false;  // a shorter name ends here too, at its NUL
  }
  return name[i] == '\0';
}

// The first entry named `key`, or none.
default_t* FindEntry(default_collection_t& collection, std::string_view key) {
  for (int32_t i = 0; i < collection.numdefaults; ++i) {
    if (IsNamed(collection.defaults[i].name, key)) return &collection.defaults[i];
  }
  return nullptr;
}

void ApplyItem(default_t& entry, std::string_view raw_value) {
  while (!raw_value.empty() && !IsPrintable(raw_value.back())) raw_value.remove_suffix(1);
  const std::string value(raw_value);  // the conversions below read a C string

  switch (entry.type) {
    case DEFAULT_INT:
    case DEFAULT_INT_HEX:
      *static_cast<int*>(entry.location) = ParseIntParameter(value.c_str());
      break;
    case DEFAULT_STRING:
      // The first and last characters are the quotes, whatever they are.
      *static_cast<std::optional<std::string>*>(entry.location) =
          value.size() < 2 ? std::string() : value.substr(1, value.size() - 2);
      break;
    case DEFAULT_FLOAT:
      *static_cast<float*>(entry.location) = static_cast<float>(std::strtod(value.c_str(), nullptr));
      break;
    case DEFAULT_KEY: {
      const int32_t scan = ParseIntParameter(value.c_str());
      const int key = (scan >= 0 && scan < 128) ? scantokey[scan] : 0;
      entry.untranslated = scan;
      entry.original_translated = key;
      *static_cast<int*>(entry.location) = key;
      break;
    }
  }
}

// What the writer needs of an entry: its type, where its value is, and the number a key binding
// was read with.
struct value_ref_t {
  default_type_t type;
  const void* location;
  int32_t untranslated;
  int32_t original_translated;
};

value_ref_t RefOf(const default_t& entry) {
  return {entry.type, entry.location, entry.untranslated, entry.original_translated};
}

// The scan code to write for key code `key` of a binding that was read as `untranslated`.
int32_t KeyToScanCode(const value_ref_t& value, int key) {
  // Both shift keys give SHIFT; the engine expects the right one's code.
  if (key == KEY_RSHIFT) return 54;
  if (value.untranslated != 0 && key == value.original_translated) return value.untranslated;
  for (int32_t scan = 0; scan < 128; ++scan) {
    if (scantokey[scan] == key) return scan;
  }
  return key;
}

// Appends what `format` writes of `number`. Every value fits: the longest, a float's "%f", is 39
// digits before the point.
template <typename Number>
void AppendFormatted(std::string& out, const char* format, Number number) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, number);
  if (n > 0) out.append(buffer, std::min(static_cast<std::size_t>(n), sizeof buffer - 1));
}

void AppendValue(std::string& out, const value_ref_t& value) {
  switch (value.type) {
    case DEFAULT_INT:
      AppendFormatted(out, "%i", *static_cast<const int*>(value.location));
      return;
    case DEFAULT_INT_HEX:
      AppendFormatted(out, "0x%x", static_cast<unsigned>(*static_cast<const int*>(value.location)));
      return;
    case DEFAULT_STRING: {
      const auto& text = *static_cast<const std::optional<std::string>*>(value.location);
      out += '"';
      if (text) {
        // One setting stays one line: the engine reads a value up to the line feed, so a line
        // feed inside a string would end it there and start an item of its own. Each one is
        // written as a space, which reads back as written. Nothing else ends a value: a
        // carriage return inside it reads back intact (only the end of a line loses its
        // unprintable characters, and a string's line ends in its closing quote).
        const std::size_t start = out.size();
        out += *text;
        for (std::size_t i = start; i < out.size(); ++i) {
          if (out[i] == '\n') out[i] = ' ';
        }
      }
      out += '"';
      return;
    }
    case DEFAULT_FLOAT:
      AppendFormatted(out, "%f", static_cast<double>(*static_cast<const float*>(value.location)));
      return;
    case DEFAULT_KEY:
      AppendFormatted(out, "%i", KeyToScanCode(value, *static_cast<const int*>(value.location)));
      return;
  }
}

}  // namespace

// A value keeps all of its line. Keys and values end at a NUL byte, as the engine's C strings do.
void ParseCollection(default_collection_t& collection, std::string_view text) {
  std::size_t pos = 0;
  auto skip_space = [&] {
    while (pos < text.size() && IsScanfSpace(text[pos])) ++pos;
  };

  while (true) {
    skip_space();
    if (pos == text.size()) return;
    const std::size_t key_start = pos;
    const std::size_t key_limit = std::min(text.size(), pos + kMaxKeyLength);
    while (pos < key_limit && !IsScanfSpace(text[pos])) ++pos;
    const std::string_view key = UpToNul(text.substr(key_start, pos - key_start));
    skip_space();
    if (pos == text.size()) return;  // a key without a value ends the file
    const std::size_t value_start = pos;
    while (pos < text.size() && text[pos] != '\n') ++pos;
    default_t* const entry = FindEntry(collection, key);
    if (entry != nullptr) ApplyItem(*entry, UpToNul(text.substr(value_start, pos - value_start)));
  }
}

void AppendEntryLine(std::string& out, const default_t& entry) {
  const std::size_t line_start = out.size();
  out += entry.name;
  out += ' ';
  if (out.size() - line_start < kValueColumn) out.resize(line_start + kValueColumn, ' ');
  AppendValue(out, RefOf(entry));
}

void FormatCollection(const default_collection_t& collection, std::string& out) {
  out.clear();
  for (int32_t i = 0; i < collection.numdefaults; ++i) {
    AppendEntryLine(out, collection.defaults[i]);
    out += '\n';
  }
}

std::string FormatCollection(const default_collection_t& collection) {
  std::string out;
  FormatCollection(collection, out);
  return out;
}

std::string FormatEntryValue(const default_t& entry) {
  std::string out;
  AppendValue(out, RefOf(entry));
  return out;
}

std::string FormatValue(default_type_t type, const setting_value_t& value) {
  std::string out;
  // The value must be of the type's alternative, as the variable of such an entry would be.
  const std::size_t alternative = type == DEFAULT_FLOAT ? 1 : type == DEFAULT_STRING ? 2 : 0;
  if (value.index() != alternative) return out;
  std::visit([&](const auto& held) { AppendValue(out, {type, &held, 0, 0}); }, value);
  return out;
}
