// What quelix-config prints: settings as lines of text, or as one JSON object whose keys come in
// file order and whose numbers are JSON numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config_values.h"

// One setting as `list` shows it: the file it belongs to ("main" or "extra"), then the line the
// store writes for it.
std::string ListLine(const setting_ref_t& setting);

// A value of a setting of type `type` as a JSON value: a number for the integer, key and float
// settings, a string for the others. `file_text` is the value as the file writes it.
std::string JsonValue(default_type_t type, const setting_value_t& value, const std::string& file_text);

// `text` as a message shows it on a terminal: every control character is written as an escape
// (a line feed as \n, a tab as \t, a carriage return as \r, any other as \xNN, each byte of a
// UTF-8 encoded C1 control too), and so is every byte that is not part of well-formed UTF-8; the
// rest stays as it is.
std::string EscapedForMessage(std::string_view text);

// A JSON string holding `text`.
std::string JsonString(std::string_view text);

// An object of the given members (already formatted as JSON values), in the order given. A key
// is borrowed: a setting's name, a word of the command line or a literal.
struct json_member_t {
  std::string_view key;
  std::string value;
};
std::string JsonObject(const std::vector<json_member_t>& members);
