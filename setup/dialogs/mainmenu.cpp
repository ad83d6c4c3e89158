/*
 * Builds the first window and handles what can be done from it directly: launching, quitting and
 * the hidden key sequence. The buttons open the other dialogs, which edit the same global settings
 * that SensibleDefaults assigns. Those settings reach the configuration files only through a save,
 * made by DoQuit when asked to or by SaveAndLaunch. The position in the key sequence is kept
 * between key presses in a global index.
 */
#include "mainmenu.h"

#include <cstdint>
#include <cstdlib>

#include "compatibility.h"
#include "display.h"
#include "execute.h"
#include "joystick.h"
#include "keyboard.h"
#include "launch.h"
#include "mouse.h"
#include "multiplayer.h"
#include "program_config.h"
#include "setting_help.h"
#include "sound.h"
#include "start_game.h"
#include "textscreen.h"

// The closing 0 marks the end and is not a key to press, so eleven keys complete the sequence.
const int32_t cheat_sequence[12] = {
    KEY_F2, KEY_F2, KEY_F3, KEY_F3, KEY_HOME, KEY_END, KEY_HOME, KEY_END, 'z', 'x', KEY_TAB, 0,
};
uint32_t cheat_sequence_index = 0;

namespace {

void ShowPresetApplied() {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_AddWidget(window, TXT_NewLabel("    \x01    "));
  // Takes the right-hand action away, leaving the other actions the window was created with.
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, nullptr);
}

}  // namespace

// Assigns the variables in memory only. Settings not named here keep their values, and quitting
// without saving drops the preset.
void SensibleDefaults() {
  key_up = 'w';
  key_down = 's';
  key_strafeleft = 'a';
  key_straferight = 'd';
  mousebprevweapon = 4;
  mousebnextweapon = 3;
  snd_musicdevice = SNDDEVICE_SB;
  // The joystick's speed button carries "Always run", so this turns it on and replaces a real
  // button bound to Speed.
  joybspeed = kAlwaysRunButton;
  vanilla_savegame_limit = 0;
  vanilla_keyboard_mapping = 0;
  vanilla_demo_limit = 0;
  show_enbrask = 0;
  dclick_use = 0;
  novert = 1;
}

// Advances by one for each expected key and returns 1 only for the key that completes the
// sequence; the keys before it return 0, as do keys that do not belong to it. Pressing F2 three
// times fails at the third, where F3 is expected, and the index goes back to 0.
int MainMenuKeyPress(txt_window_t*, int key, void*) {
  if (key != cheat_sequence[cheat_sequence_index]) {
    // The key that broke the sequence is not taken as a new start.
    cheat_sequence_index = 0;
    return 0;
  }
  ++cheat_sequence_index;
  // The index stays within the array: it can reach 11, the closing 0, and is then reset below
  // before the next key is compared.
  if (cheat_sequence[cheat_sequence_index] != 0) return 0;

  cheat_sequence_index = 0;
  SensibleDefaults();
  ShowPresetApplied();
  return 1;
}

// The pointer is a flag and is only compared with null: "Yes" passes 1 and "No" passes null.
void DoQuit(txt_widget_t*, void* save) {
  if (save != nullptr) {
    M_TakeSaveFailures();  // only this save's failures are shown
    if (!M_SaveDefaults()) {
      // The quit dialog stays below the message: "No" quits, "Yes" tries again.
      ShowSaveFailures();
      return;
    }
  }
  // The screen is closed before the program ends, so that the terminal is usable again.
  TXT_Shutdown();
  std::exit(0);
}

void QuitConfirm(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  txt_label_t* label = TXT_NewLabel("Exiting setup.\nSave settings?");
  txt_button_t* yes = TXT_NewButton2("  Yes  ", DoQuit, reinterpret_cast<void*>(std::intptr_t{1}));
  txt_button_t* no = TXT_NewButton2("  No   ", DoQuit, nullptr);
  AttachTopicHelp(yes, "button:  Yes  ");
  AttachTopicHelp(no, "button:  No   ");
  TXT_AddWidgets(window, label, TXT_NewStrut(24, 0), yes, no);
  TXT_SetWidgetAlign(label, TXT_HORIZ_CENTER);
  TXT_SetWidgetAlign(yes, TXT_HORIZ_CENTER);
  TXT_SetWidgetAlign(no, TXT_HORIZ_CENTER);
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, nullptr);
  // The middle action abandons the question and returns to the menu; the left and right ones are
  // removed, since the answers are the two buttons.
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, TXT_NewWindowAbortAction(window));
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, nullptr);
}

void LaunchBrask(txt_widget_t*, void*) {
  // The response file comes first: if it cannot be made, the program ends before saving.
  SaveAndLaunch(NewExecuteContext());
}

void MainMenu() {
  txt_window_t* window = TXT_NewWindow("Main Menu");
  // The configuration dialogs opened through lambdas take no arguments, while a button callback is
  // given two; the others already have the callback's form and are passed directly.
  TXT_AddWidgets(window,
                 TXT_NewButton2("Configure Display", [](txt_widget_t*, void*) { ConfigDisplay(); }, nullptr),
                 TXT_NewButton2("Configure Joystick", [](txt_widget_t*, void*) { ConfigJoystick(); }, nullptr),
                 TXT_NewButton2("Configure Keyboard", [](txt_widget_t*, void*) { ConfigKeyboard(); }, nullptr),
                 TXT_NewButton2("Configure Mouse", [](txt_widget_t*, void*) { ConfigMouse(); }, nullptr),
                 TXT_NewButton2("Configure Sound", [](txt_widget_t*, void*) { ConfigSound(); }, nullptr),
                 TXT_NewButton2("Compatibility", [](txt_widget_t*, void*) { CompatibilitySettings(); },
                                nullptr),
                 TXT_NewButton2("Save parameters and launch BRASK", LaunchBrask, nullptr),
                 TXT_NewStrut(0, 1),
                 TXT_NewButton2("Start a Network Game", StartMultiGame, nullptr),
                 TXT_NewButton2("Join a Network Game", JoinMultiGame, nullptr),
                 TXT_NewButton2("Multiplayer Configuration", MultiplayerConfig, nullptr));

  // Replaces the window's left action, so that Escape asks about saving instead of closing the
  // main menu.
  txt_window_action_t* quit = TXT_NewWindowAction(KEY_ESCAPE, "Quit");
  txt_window_action_t* warp = TXT_NewWindowAction(KEY_F1, "Warp");
  TXT_SignalConnect(warp, "pressed", WarpMenu, nullptr);
  TXT_SignalConnect(quit, "pressed", QuitConfirm, nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, quit);
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, warp);
  TXT_SetKeyListener(window, MainMenuKeyPress, nullptr);
}
