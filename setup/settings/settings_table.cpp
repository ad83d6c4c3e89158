/*
 * Finds a setting's row by its variable or its key, and moves values between the typed variables
 * and one variant, casting the untyped address by the row's type. The lookups walk the table in
 * order and return a pointer into it, which stays valid for the whole run. ClearConflicts reads
 * the new binding back from its variable, so it has to be stored before the call.
 */
#include "settings_table.h"

#include <cstdlib>

const setting_facts_t* FindFactsOf(const void* variable) {
  for (const setting_facts_t& facts : kSettings) {
    if (facts.location == variable) return &facts;
  }
  return nullptr;
}

const setting_facts_t* FindFacts(std::string_view key) {
  for (const setting_facts_t& facts : kSettings) {
    if (key == facts.key) return &facts;
  }
  return nullptr;
}

const setting_facts_t& FactsOf(const void* variable) {
  const setting_facts_t* facts = FindFactsOf(variable);
  // Only a variable of the table is ever asked for; anything else is a fault of the program.
  if (facts == nullptr) std::abort();
  return *facts;
}

setting_value_t CurrentValue(const setting_facts_t& facts) {
  switch (facts.type) {
    case DEFAULT_FLOAT:
      return *static_cast<const float*>(facts.location);
    case DEFAULT_STRING:
      return *static_cast<const std::optional<std::string>*>(facts.location);
    default:
      return *static_cast<const int*>(facts.location);
  }
}

// The value must hold the alternative of the row's type; otherwise std::get throws and the
// variable keeps what it had.
void StoreValue(const setting_facts_t& facts, const setting_value_t& value) {
  switch (facts.type) {
    case DEFAULT_FLOAT:
      *static_cast<float*>(facts.location) = std::get<float>(value);
      return;
    case DEFAULT_STRING:
      *static_cast<std::optional<std::string>*>(facts.location) = std::get<std::optional<std::string>>(value);
      return;
    default:
      *static_cast<int*>(facts.location) = std::get<int>(value);
      return;
  }
}

setting_value_t BuiltinValue(const setting_facts_t& facts) {
  switch (facts.type) {
    case DEFAULT_FLOAT:
      return facts.builtin_float;
    case DEFAULT_STRING:
      // Tested before the text, because the player name's row carries the text "player" as well.
      if (facts.builtin_user_name) return std::optional<std::string>(DefaultPlayerName());
      // An unset string differs from a set but empty one, which is what video_driver's "" gives.
      if (facts.builtin_text == nullptr) return std::optional<std::string>();
      return std::optional<std::string>(facts.builtin_text);
    default:
      return facts.builtin_int;
  }
}

int NoneValue(const setting_facts_t& facts) {
  switch (facts.widget) {
    case widget_t::key_input:
    case widget_t::mouse_input:
    case widget_t::joystick_input:
      // The binding widgets keep their none value as the minimum of their range.
      return facts.min;
    default:
      return 0;
  }
}

void ClearConflicts(const void* variable) {
  const setting_facts_t* changed = FindFactsOf(variable);
  if (changed == nullptr || changed->group == conflict_group_t::none) return;
  const int value = *static_cast<const int*>(changed->location);
  for (const setting_facts_t& other : kSettings) {
    if (&other == changed || other.group != changed->group) continue;
    int& held = *static_cast<int*>(other.location);
    // If key_right has just been bound to ',', key_strafeleft, which starts at ',', loses its key
    // here.
    if (held == value) held = NoneValue(other);
  }
}
