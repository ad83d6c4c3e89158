// What quelix-config says of a setting when asked to describe it: the facts the setup program's
// help window shows for its widget (F1), in the same words (setting_text.h).
#pragma once

#include <string>

#include "config_values.h"

// The setting as `describe` prints it, one "Name: text" line each, in this order: Key, Label,
// Dialog, Description, File, Built-in, Values, Now.
std::string DescribeSetting(const setting_ref_t& setting);

// Its description alone, for `list --describe`.
std::string DescriptionOf(const setting_ref_t& setting);
