// The game start dialogs: the level warp (a single-player game at a chosen level) and the
// network game (the engine as the server), one dialog in two variants. "Start" writes the
// engine's response file from the choices, saves the settings, closes the text screen, runs
// the engine and ends the program. The WAD and extra-parameter windows and the writers of the
// lines they feed are shared with the join dialog.
//
// The choices live for one run of the program: they keep their values between openings of the
// dialogs and are never stored in the configuration files.
#pragma once

#include <optional>
#include <string>

struct execute_context_t;
struct txt_widget_t;
struct txt_window_action_t;

inline constexpr int NUM_WADS = 10;
inline constexpr int NUM_EXTRA_PARAMS = 10;
inline constexpr int NUM_GAMEMODES = 3;

extern int skill;          // 0 to 4; the engine is given skill + 1
extern int nomonsters;
extern int fast;
extern int respawn;
extern int deathmatch;     // 0 co-operative, 1 deathmatch, 2 the second deathmatch variant
extern int timer;          // minutes; 0 or less: no limit
extern int privateserver;  // non-zero: not registered with the master server
extern int udpport;
extern std::optional<std::string> wads[NUM_WADS];
extern std::optional<std::string> extra_params[NUM_EXTRA_PARAMS];

extern const char* const gamemodes[NUM_GAMEMODES];

// The two variants; signal callbacks that ignore what they are given.
void WarpMenu(txt_widget_t* widget = nullptr, void* user_data = nullptr);
void StartMultiGame(txt_widget_t* widget = nullptr, void* user_data = nullptr);

void StartGameMenu(const char* window_title, int multiplayer);
txt_window_action_t* StartGameAction(int multiplayer);
void StartSinglePlayerGame(txt_widget_t* widget, void* user_data);
void StartServerGame(txt_widget_t* widget, void* user_data);

// Writes the response file, saves, runs the engine and ends the program (see SaveAndLaunch);
// returns only when the save failed or the engine cannot be started, with the reason shown.
void StartGame(int multiplayer);

// The lines StartGame writes from the choices, before the program's own arguments.
void AddStartGameParameters(execute_context_t* context, int multiplayer);

void OpenWadsWindow(txt_widget_t* widget, void* user_data);
void OpenExtraParamsWindow(txt_widget_t* widget, void* user_data);
txt_window_action_t* WadWindowAction();

// Every extra-parameter line that is set and not empty, verbatim.
void AddExtraParameters(execute_context_t* context);
// "-iwad" and the chosen file, when one is chosen.
void AddIWADParameter(execute_context_t* context);
// "-file" and, on the next line, the name in double quotes, for every WAD that is set and not
// empty.
void AddWADs(execute_context_t* context);
