/*
 * Fills the macros and player name left unset, with the environment preferred for the name.
 */
#include "multiplayer_settings.h"

#include <cstdlib>

#include "settings_table.h"

std::optional<std::string> chat_macros[NUM_CHAT_MACROS];
std::optional<std::string> net_player_name;

void SetChatMacroDefaults() {
  for (std::optional<std::string>& macro : chat_macros) {
    // The loop variable must stay a reference: the built-in text is found by the element's own
    // address.
    if (!macro) macro = FactsOf(&macro).builtin_text;
  }
}

std::string DefaultPlayerName() {
  // A variable that is present but empty still counts.
  if (const char* user = std::getenv("USER")) return user;
  if (const char* username = std::getenv("USERNAME")) return username;
  return FactsOf(&net_player_name).builtin_text;
}

void SetPlayerNameDefault() {
  if (!net_player_name) net_player_name = DefaultPlayerName();
}
