/*
 * Provides the dialog that joins a network game and the one that edits the player name and chat
 * macros. The join dialog's widgets write straight into jointype and connect_address, which
 * "Connect" then reads to fill a response file that SaveAndLaunch takes over. Both variables
 * outlive the window, so reopening the dialog shows the earlier choices. The multiplayer settings,
 * in contrast, are ordinary stored settings, edited in place.
 */
#include "multiplayer.h"

#include <cstdlib>

#include "execute.h"
#include "launch.h"
#include "iwad_select.h"
#include "start_game.h"
#include "setting_help.h"
#include "setting_widgets.h"
#include "textscreen.h"
#include "txt_inputbox.h"
#include "txt_radiobutton.h"

int jointype = JOIN_ADDRESS;
// Unset until an address is entered; JoinTargetGiven treats unset, empty and blank alike.
std::optional<std::string> connect_address;

namespace {

constexpr int kJoinColumnWidth = 12;
constexpr int kAddressBoxWidth = 30;

// Only spaces and tabs count as blank. An empty text is blank too, since the search finds nothing
// and returns npos; " lan" is not, as the search stops at the l.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

void CloseWindowCallback(txt_widget_t*, void* window) { TXT_CloseWindow(static_cast<txt_window_t*>(window)); }

// A "-connect" line without an address would hand the engine a broken command line; the user is
// told instead, and the join dialog stays as it was.
void ShowAddressNeeded() {
  txt_window_t* window = TXT_NewWindow("Join multiplayer game");
  txt_label_t* label = TXT_NewLabel("Please type the address of the server\n"
                                    "to connect to, or choose\n"
                                    "\"Auto-join LAN game\".");
  TXT_SetWidgetAlign(label, TXT_HORIZ_CENTER);
  TXT_AddWidget(window, label);
  txt_window_action_t* ok = TXT_NewWindowAction(KEY_ENTER, "OK");
  TXT_SignalConnect(ok, TXT_SIGNAL_PRESSED, CloseWindowCallback, window);
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, ok);
}

}  // namespace

bool JoinTargetGiven() {
  // A search of the local network ignores the address, even when one is typed in.
  if (jointype != JOIN_ADDRESS) return true;
  return connect_address && !IsBlank(*connect_address);
}

void AddJoinGameParameters(execute_context_t* context) {
  if (jointype == JOIN_ADDRESS) {
    // The empty text stands in for an unset address, which has no characters to point to.
    // DoJoinGame does not get here in that case, because it checks JoinTargetGiven first.
    AddCmdLineParameter(context, "-connect %s", connect_address ? connect_address->c_str() : "");
  } else {
    AddCmdLineParameter(context, "-autojoin");
  }
  // These come from choices shared with the game start dialogs, and are added for both ways of
  // joining.
  AddExtraParameters(context);
  AddIWADParameter(context);
  AddWADs(context);
}

void SelectAddressJoin(txt_widget_t*, void*) { jointype = JOIN_ADDRESS; }

void DoJoinGame(txt_widget_t*, void*) {
  // Checked before the response file is made, so a refusal leaves nothing to clean up and saves
  // nothing.
  if (!JoinTargetGiven()) {
    ShowAddressNeeded();
    return;
  }
  // The response file comes first: if it cannot be made, the program ends before saving.
  auto context = NewExecuteContext();
  // The context is only lent here; the next line gives up ownership, and SaveAndLaunch removes the
  // file if no game starts.
  AddJoinGameParameters(context.get());
  SaveAndLaunch(std::move(context));
}

txt_window_action_t* JoinGameAction() {
  txt_window_action_t* action = TXT_NewWindowAction(KEY_F10, "Connect");
  TXT_SignalConnect(action, TXT_SIGNAL_PRESSED, DoJoinGame, nullptr);
  return action;
}

void JoinMultiGame(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow("Join multiplayer game");
  txt_table_t* gameopt_table = TXT_NewTable(2);
  txt_table_t* serveropt_table = TXT_NewTable(2);

  txt_button_t* extra = TXT_NewButton2("Add extra parameters...", OpenExtraParamsWindow, nullptr);
  AttachTopicHelp(extra, "button:Add extra parameters...");
  TXT_AddWidgets(window, gameopt_table, TXT_NewSeparator("Server"), serveropt_table, TXT_NewStrut(0, 1), extra);

  TXT_SetColumnWidths(gameopt_table, kJoinColumnWidth, kJoinColumnWidth);
  TXT_AddWidgets(gameopt_table, TXT_NewLabel("Game"), IWADSelector());

  // The box and both radio buttons are given addresses of globals, not of locals, because they go
  // on using them after this function has returned.
  txt_inputbox_t* address_box = TXT_NewInputBox(&connect_address, kAddressBoxWidth);
  txt_radiobutton_t* by_address = TXT_NewRadioButton("Connect to address:", &jointype, JOIN_ADDRESS);
  txt_radiobutton_t* on_lan = TXT_NewRadioButton("Auto-join LAN game", &jointype, JOIN_AUTO_LAN);
  AttachTopicHelp(by_address, "field:join_address");
  AttachTopicHelp(address_box, "field:address");
  AttachTopicHelp(on_lan, "field:autojoin");
  TXT_AddWidgets(serveropt_table, by_address, address_box, on_lan);

  // Finishing an address means connecting to it, whatever was chosen before.
  TXT_SignalConnect(address_box, TXT_SIGNAL_CHANGED, SelectAddressJoin, nullptr);
  // Puts the selection on the address, the one thing the user has to type for the default way of
  // joining.
  TXT_SelectWidget(window, address_box);

  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, WadWindowAction());
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, JoinGameAction());
}

void MultiplayerConfig(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow(kMultiplayerDialog);
  TXT_AddWidgets(window,
                 TXT_NewStrut(0, 1),
                 TXT_NewHorizBox(TXT_NewLabel(std::string(SettingLabel(&net_player_name)) + "  "),
                                 NewSettingInputBox(&net_player_name)),
                 TXT_NewStrut(0, 1),
                 TXT_NewSeparator("Chat macros"));

  txt_table_t* table = TXT_NewTable(2);
  // Counts from 1 so that the rows run in the order of the number keys: k = 1 edits
  // chat_macros[1], k = 9 edits chat_macros[9], and k = 10 gives 10 % 10 = 0.
  for (int k = 1; k <= NUM_CHAT_MACROS; ++k) {
    // The last row, #10, edits the macro stored as chatmacro0.
    std::optional<std::string>* macro = &chat_macros[k % NUM_CHAT_MACROS];
    // The address of the array element identifies the setting, so label and input box must be
    // given the same pointer.
    txt_label_t* label = TXT_NewLabel(std::string(SettingLabel(macro)) + " ");
    TXT_SetFGColor(label, TXT_COLOR_BRIGHT_CYAN);
    TXT_AddWidgets(table, label, NewSettingInputBox(macro));
  }
  TXT_AddWidget(window, table);
}
