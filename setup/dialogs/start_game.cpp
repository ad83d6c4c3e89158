/*
 * Gathers the choices for a new game and turns them into engine parameters. StartGameMenu binds
 * its widgets to the variables at the top, so the dialog holds no copy of the choices. Pressing
 * "Start" reaches StartGame, which has AddStartGameParameters read those variables into a fresh
 * context and then hands the context to SaveAndLaunch. The `multiplayer` flag runs through the
 * whole path: it selects the extra widgets, the callback of the action and the server parameters.
 */
#include "start_game.h"

#include <cstdlib>

#include "execute.h"
#include "launch.h"
#include "iwad_select.h"
#include "level_warp.h"
#include "setting_help.h"
#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_dropdown.h"
#include "txt_inputbox.h"

int skill = 2;
int nomonsters = 0;
int fast = 0;
int respawn = 0;
int deathmatch = 0;
int timer = 0;
int privateserver = 0;
int udpport = 2342;
// A slot starts unset and can also hold an empty string; IsFilled treats both as blank.
std::optional<std::string> wads[NUM_WADS];
std::optional<std::string> extra_params[NUM_EXTRA_PARAMS];

// The order is fixed by AddStartGameParameters, since the list stores the index of the chosen name
// in `deathmatch`: 1 must stay the entry for "-deathmatch" and 2 the one for "-altdeath".
const char* const gamemodes[NUM_GAMEMODES] = {"Co-operative", "Deathmatch", "Deathmatch 2.0"};

namespace {

constexpr int kWadBoxWidth = 60;
constexpr int kExtraParamBoxWidth = 70;
constexpr int kOptionLabelWidth = 12;
constexpr int kOptionValueWidth = 6;
constexpr int kTimerBoxWidth = 2;
constexpr int kPortBoxWidth = 5;

bool IsFilled(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

void AddExtraParameters(execute_context_t* context) {
  for (const std::optional<std::string>& line : extra_params) {
    // Written as typed: a percent sign is no format.
    if (IsFilled(line)) AddCmdLineParameter(context, "%s", line->c_str());
  }
}

void AddIWADParameter(execute_context_t* context) {
  if (iwadfile != nullptr) AddCmdLineParameter(context, "-iwad %s", iwadfile);
}

void AddWADs(execute_context_t* context) {
  for (const std::optional<std::string>& wad : wads) {
    // A blank slot is passed over and does not end the list, so the user may leave gaps between
    // the boxes.
    if (!IsFilled(wad)) continue;
    AddCmdLineParameter(context, "-file");
    AddCmdLineParameter(context, "\"%s\"", wad->c_str());
  }
}

void AddStartGameParameters(execute_context_t* context, int multiplayer) {
  AddExtraParameters(context);
  AddIWADParameter(context);
  // The list counts from 0 and the engine from 1: the initial skill of 2 is written as "-skill 3".
  AddCmdLineParameter(context, "-skill %i", skill + 1);
  if (nomonsters != 0) AddCmdLineParameter(context, "-nomonsters");
  if (fast != 0) AddCmdLineParameter(context, "-fast");
  if (respawn != 0) AddCmdLineParameter(context, "-respawn");
  // One numbering needs an episode and a map, the other a map alone: with episode 2 and map 5 this
  // writes "-warp 2 5", otherwise "-warp 5".
  if (warptype == WARP_BRASK1) {
    AddCmdLineParameter(context, "-warp %i %i", warpepisode, warpmap);
  } else {
    AddCmdLineParameter(context, "-warp %i", warpmap);
  }
  // The network choices keep their values after the multiplayer dialog closes, so this test is
  // what keeps them out of a later single-player start.
  if (multiplayer != 0) {
    AddCmdLineParameter(context, "-server");
    AddCmdLineParameter(context, "-port %i", udpport);
    // Co-operative, 0, matches neither branch and adds no parameter.
    if (deathmatch == 1) {
      AddCmdLineParameter(context, "-deathmatch");
    } else if (deathmatch == 2) {
      AddCmdLineParameter(context, "-altdeath");
    }
    if (timer > 0) AddCmdLineParameter(context, "-timer %i", timer);
    if (privateserver != 0) AddCmdLineParameter(context, "-privateserver");
  }
  AddWADs(context);
}

void StartGame(int multiplayer) {
  // The response file comes first: if it cannot be made, the program ends before saving.
  auto context = NewExecuteContext();
  AddStartGameParameters(context.get(), multiplayer);
  // The context's ownership passes on here, so `context` must not be used after this line.
  SaveAndLaunch(std::move(context));
}

void StartSinglePlayerGame(txt_widget_t*, void*) { StartGame(0); }
void StartServerGame(txt_widget_t*, void*) { StartGame(1); }

txt_window_action_t* StartGameAction(int multiplayer) {
  txt_window_action_t* action = TXT_NewWindowAction(KEY_F10, "Start");
  // The choice between the variants is made now, by picking the callback; the signal's user data
  // stays null and the callbacks ignore it.
  TXT_SignalConnect(action, TXT_SIGNAL_PRESSED, multiplayer != 0 ? StartServerGame : StartSinglePlayerGame,
                    nullptr);
  return action;
}

void OpenWadsWindow(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow("Add WADs");
  // The loop must go by reference: each box is given the address of its slot and uses it after
  // this function returns, which a copy local to the loop would not survive.
  for (std::optional<std::string>& wad : wads) {
    TXT_AddWidget(window, WithTopicHelp(TXT_NewInputBox(&wad, kWadBoxWidth), "field:wads"));
  }
}

void OpenExtraParamsWindow(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow("Extra command line parameters");
  for (std::optional<std::string>& line : extra_params) {
    TXT_AddWidget(window, WithTopicHelp(TXT_NewInputBox(&line, kExtraParamBoxWidth), "field:extra_params"));
  }
}

txt_window_action_t* WadWindowAction() {
  txt_window_action_t* action = TXT_NewWindowAction('w', "Add WADs");
  TXT_SignalConnect(action, TXT_SIGNAL_PRESSED, OpenWadsWindow, nullptr);
  return action;
}

// Lays out both variants. The option tables are put in the window while still empty, which fixes
// their place among the separators, and are filled further down.
void StartGameMenu(const char* window_title, int multiplayer) {
  txt_window_t* window = TXT_NewWindow(window_title);
  txt_table_t* gameopt_table = TXT_NewTable(2);
  txt_table_t* advanced_table = TXT_NewTable(2);

  TXT_AddWidgets(window,
                 gameopt_table,
                 TXT_NewSeparator("Monster options"),
                 WithTopicHelp(TXT_NewInvertedCheckBox("Monsters enabled", &nomonsters), "field:nomonsters"),
                 WithTopicHelp(TXT_NewCheckBox("Fast monsters", &fast), "field:fast"),
                 WithTopicHelp(TXT_NewCheckBox("Respawning monsters", &respawn), "field:respawn"),
                 TXT_NewSeparator("Advanced"),
                 advanced_table);

  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, WadWindowAction());
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, StartGameAction(multiplayer));

  TXT_SetColumnWidths(gameopt_table, kOptionLabelWidth, kOptionValueWidth);

  // The label is a placeholder until the update calls at the end of this function. The button is
  // kept in a shared variable, which has to be set before those calls.
  warpbutton = WithTopicHelp(TXT_NewButton2("????", LevelSelectDialog, nullptr), "field:warp");
  skillbutton = WithTopicHelp(TXT_NewDropdownList(&skill, skills, NUM_SKILLS), "field:skill");
  txt_widget_t* iwad_selector = IWADSelector();
  WatchGameStartDialog(window);

  TXT_AddWidgets(gameopt_table,
                 TXT_NewLabel("Game"), iwad_selector,
                 TXT_NewLabel("Skill"), skillbutton,
                 TXT_NewLabel("Level warp"), warpbutton);

  if (multiplayer != 0) {
    TXT_AddWidgets(gameopt_table,
                   TXT_NewLabel("Game type"),
                   WithTopicHelp(TXT_NewDropdownList(&deathmatch, gamemodes, NUM_GAMEMODES), "field:gametype"),
                   TXT_NewLabel("Time limit"),
                   TXT_NewHorizBox(WithTopicHelp(TXT_NewIntInputBox(&timer, kTimerBoxWidth), "field:timer"),
                                   TXT_NewLabel("minutes")));
    // The box is inverted: ticked means `privateserver` is 0 and nothing is written, while
    // clearing it makes AddStartGameParameters add "-privateserver".
    TXT_AddWidget(window, WithTopicHelp(TXT_NewInvertedCheckBox("Register with master server", &privateserver),
                                        "field:privateserver"));
    TXT_AddWidgets(advanced_table,
                   TXT_NewLabel("UDP port"),
                   WithTopicHelp(TXT_NewIntInputBox(&udpport, kPortBoxWidth), "field:udpport"));
  }

  // Added to the window after the multiplayer block, so the button comes below the master server
  // box when there is one.
  TXT_AddWidget(window, WithTopicHelp(TXT_NewButton2("Add extra parameters...", OpenExtraParamsWindow, nullptr),
                                      "button:Add extra parameters..."));
  TXT_SetColumnWidths(advanced_table, kOptionLabelWidth, kOptionValueWidth);

  TXT_SignalConnect(iwad_selector, TXT_SIGNAL_CHANGED, UpdateWarpType, nullptr);
  // The connection covers only later changes of the game, so the handler is run once by hand for
  // the choice the dialog opens with.
  UpdateWarpType(nullptr, nullptr);
  UpdateWarpButton();
}

// The flag must agree with the title here, as StartGameMenu derives nothing from the title: 0
// leaves out the network widgets and starts without "-server".
void WarpMenu(txt_widget_t*, void*) { StartGameMenu("Level Warp", 0); }
void StartMultiGame(txt_widget_t*, void*) { StartGameMenu("Start multiplayer game", 1); }
