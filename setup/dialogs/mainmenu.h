// The main menu: the first window of the desktop. It leads to every dialog, launches the game
// with the saved settings, asks before quitting whether to save, and listens for a hidden key
// sequence that applies an alternative preset of settings.
#pragma once

#include <cstdint>

struct txt_widget_t;
struct txt_window_t;

void MainMenu();
int MainMenuKeyPress(txt_window_t* window, int key, void* user_data);
void SensibleDefaults();

void QuitConfirm(txt_widget_t* widget, void* user_data);
// Saves both files when `save` (a small integer in the user-data pointer) is non-zero, then
// ends the program with status 0.
void DoQuit(txt_widget_t* widget, void* save);
void LaunchBrask(txt_widget_t* widget, void* user_data);

// The hidden key sequence, ended by 0, and the index of the key expected next.
extern const int32_t cheat_sequence[12];
extern uint32_t cheat_sequence_index;
