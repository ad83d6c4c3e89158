// The text of a configuration file, apart from the file that holds it: reading items into a
// collection's variables and writing every entry of a collection. Neither touches the disk.
#pragma once

#include <string>
#include <string_view>

#include "configfile.h"

// Applies every recognised item of `text` over the current values, as the engine reads a file.
void ParseCollection(default_collection_t& collection, std::string_view text);

// Every entry, in table order, each on its own line with the value in column 31.
std::string FormatCollection(const default_collection_t& collection);

// The same text in `out`, in place of what it held, reusing its buffer.
void FormatCollection(const default_collection_t& collection, std::string& out);

// One entry's line as FormatCollection writes it (key, padding, value), without its line feed,
// appended to `out`.
void AppendEntryLine(std::string& out, const default_t& entry);

// The value an entry holds as the file writes it (a string with its double quotes, a key
// binding as its scan code, remembering the number it was read with).
std::string FormatEntryValue(const default_t& entry);

// `value` as the file would write it for an entry of type `type` that was read from no file.
std::string FormatValue(default_type_t type, const setting_value_t& value);
