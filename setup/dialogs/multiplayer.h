// The game start, join and multiplayer dialogs: IWAD, level warp, network options, player name
// and chat macros. The game start dialogs and the IWAD selector with the level warp have their
// own headers (start_game.h, iwad_select.h, level_warp.h); this one holds the join dialog, which
// starts the engine as a client of a network game, and the multiplayer configuration dialog.
#pragma once

#include <optional>
#include <string>

#include "multiplayer_settings.h"

struct execute_context_t;
struct txt_widget_t;
struct txt_window_action_t;

// How to join; like the address, kept for the run and never stored.
enum : int {
  JOIN_AUTO_LAN = 0,  // search the local network
  JOIN_ADDRESS = 1,   // connect to connect_address
};
extern int jointype;
extern std::optional<std::string> connect_address;

// The join dialog; a button callback that ignores what it is given.
void JoinMultiGame(txt_widget_t* widget = nullptr, void* user_data = nullptr);
txt_window_action_t* JoinGameAction();
void SelectAddressJoin(txt_widget_t* widget, void* user_data);

// "Connect": writes the response file, saves, runs the engine and ends the program with status
// 0. With "Connect to address:" chosen and no address given, it only says that an address is
// needed and the dialog stays open.
void DoJoinGame(txt_widget_t* widget, void* user_data);

// Whether the join can start: an address is given, or the local network is searched.
bool JoinTargetGiven();

// The lines DoJoinGame writes from the choices, before the program's own arguments.
void AddJoinGameParameters(execute_context_t* context);

// The player name and the ten chat macros.
void MultiplayerConfig(txt_widget_t* widget = nullptr, void* user_data = nullptr);
