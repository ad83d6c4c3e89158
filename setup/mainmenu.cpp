/*
 * Layers the start-up values of the settings: platform defaults first, then the chat macros and
 * player name that are still unset, then the configuration files.
 */
#include "mainmenu.h"

#include <cstdlib>

#include "configfile.h"
#include "multiplayer.h"

std::optional<std::string> video_driver = std::string();

namespace {

constexpr const char* kDefaultChatMacros[NUM_CHAT_MACROS] = {
    "I'm ready to kick butt!",
    "I'm OK.",
    "I'm not looking too good!",
    "Help!",
    "You suck!",
    "Next time, scumbag...",
    "Come here!",
    "I'll take care of it.",
    "Yes",
    "No",
};

}  // namespace

void SetChatMacroDefaults() {
  for (int i = 0; i < NUM_CHAT_MACROS; ++i) {
    // Tests presence, not content: a macro that is set but empty is kept.
    if (!chat_macros[i]) chat_macros[i] = kDefaultChatMacros[i];
  }
}

void SetPlayerNameDefault() {
  if (net_player_name) return;
  // A variable that is present but empty still counts.
  if (const char* user = std::getenv("USER")) {
    net_player_name = user;
  } else if (const char* username = std::getenv("USERNAME")) {
    net_player_name = username;
  } else {
    net_player_name = "player";
  }
}

void InitConfig() {
  M_ApplyPlatformDefaults();
  SetChatMacroDefaults();
  SetPlayerNameDefault();
  M_SetConfigDir();
  // Loading comes last, because a default applied after it could not be told from a user's value.
  M_LoadDefaults();
}
