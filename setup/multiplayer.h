// The game start, join and multiplayer dialogs: IWAD, level warp, network options, player name
// and chat macros.
#pragma once

#include <optional>
#include <string>

inline constexpr int NUM_CHAT_MACROS = 10;

// Settings edited here; the configuration store loads and saves them. Both are unset until
// the start-up defaults fill them.
extern std::optional<std::string> chat_macros[NUM_CHAT_MACROS];
extern std::optional<std::string> net_player_name;
