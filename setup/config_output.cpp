/*
 * Turns settings into labelled file lines or JSON text. JsonValue chooses the form by entry type
 * and quotes through JsonString. JsonObject quotes the keys itself but inserts values raw, so they
 * must already be JSON.
 */
#include "config_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>


std::string ListLine(const setting_ref_t& setting) {
  // The entry's offset in the table picks its line, so it must point into this collection's
  // defaults.
  const std::string line = FileLines(*setting.collection)[static_cast<std::size_t>(
      setting.entry - setting.collection->defaults)];
  std::string label = FileLabel(*setting.collection);
  // Pads a short label to six columns, but also cuts a longer one.
  label.resize(6, ' ');
  return label + line;
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string JsonValue(const default_t& entry, const std::string& file_text) {
  switch (entry.type) {
    case DEFAULT_INT:
    case DEFAULT_KEY:
      return file_text;
    case DEFAULT_INT_HEX:
      // JSON has no hexadecimal numbers, so 0x1f is given as 31.
      return std::to_string(*static_cast<const int*>(entry.location));
    case DEFAULT_FLOAT:
      // JSON has no infinity; a file may still hold a number too large for a float.
      if (!std::isfinite(*static_cast<const float*>(entry.location))) return JsonString(file_text);
      return file_text;
    case DEFAULT_STRING:
      // The file's text without the double quotes around it.
      return JsonString(file_text.size() >= 2 ? std::string_view(file_text).substr(1, file_text.size() - 2)
                                              : std::string_view());
  }
  return "null";
}

std::string JsonObject(const std::vector<json_member_t>& members) {
  std::string json = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    json += (i == 0 ? "\n  " : ",\n  ") + JsonString(members[i].key) + ": " + members[i].value;
  }
  return json + (members.empty() ? "}" : "\n}");
}
