#include "config_output.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "config_text.h"

std::string ListLine(const setting_ref_t& setting) {
  std::string line = FileLabel(*setting.collection);
  line.resize(6, ' ');
  AppendEntryLine(line, *setting.entry);
  return line;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  uint32_t min = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, min = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, min = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  uint32_t code = lead & (0x3f >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xc0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3f);
  }
  if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

void AppendByteEscape(std::string& out, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

}  // namespace

std::string EscapedForMessage(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t sequence = byte >= 0x80 ? Utf8SequenceLength(text.substr(i)) : 0;
    if (byte >= 0x20 && byte < 0x7f) {
      out += text[i];
    } else if (byte == '\n' || byte == '\t' || byte == '\r') {
      out += byte == '\n' ? "\\n" : byte == '\t' ? "\\t" : "\\r";
    } else if (sequence == 0) {
      AppendByteEscape(out, byte);  // a C0 control, DEL, or a byte of no UTF-8 sequence
    } else {
      // U+0080 to U+009F are the C1 controls.
      const bool control = byte == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
      for (std::size_t k = 0; k < sequence; ++k) {
        if (control) {
          AppendByteEscape(out, static_cast<unsigned char>(text[i + k]));
        } else {
          out += text[i + k];
        }
      }
      i += sequence;
      continue;
    }
    ++i;
  }
  return out;
}

// A file may hold any bytes: those that are not UTF-8 are given as the characters of their
// values (as ISO 8859-1 reads them), so that the output is always JSON.
std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
        json += escaped;
      } else {
        json.append(text.substr(i, length));
        i += length - 1;
      }
    } else if (c == '"' || c == '\\') {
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

std::string JsonValue(default_type_t type, const setting_value_t& value, const std::string& file_text) {
  switch (type) {
    case DEFAULT_INT:
    case DEFAULT_KEY:
      return file_text;
    case DEFAULT_INT_HEX:
      return std::to_string(std::get<int>(value));
    case DEFAULT_FLOAT:
      // JSON has no infinity; a file may still hold a number too large for a float.
      if (!std::isfinite(std::get<float>(value))) return JsonString(file_text);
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
