/*
 * Without initialisers, each optional starts unset rather than holding empty text.
 */
#include "multiplayer.h"

std::optional<std::string> chat_macros[NUM_CHAT_MACROS];
std::optional<std::string> net_player_name;
