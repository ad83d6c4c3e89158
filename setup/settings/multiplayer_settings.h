// The settings the multiplayer dialog edits: the player name and the ten chat macros. Both are
// unset until the start-up defaults fill them.
#pragma once

#include <optional>
#include <string>

inline constexpr int NUM_CHAT_MACROS = 10;

extern std::optional<std::string> chat_macros[NUM_CHAT_MACROS];
extern std::optional<std::string> net_player_name;

// The start-up defaults: each chat macro that is unset gets its built-in text, and an unset
// player name the user's name (USER, else USERNAME, else "player"; an empty USER counts).
void SetChatMacroDefaults();
void SetPlayerNameDefault();

// The player name the start-up default gives in this environment.
std::string DefaultPlayerName();
