// The sound dialog: sound effect and music devices, volumes and channels. Opening the dialog
// writes no device, so a device the modes cannot express keeps its number until the user
// changes either mode (see sound_settings.h).
#pragma once

#include "sound_settings.h"

struct txt_widget_t;

void ConfigSound();

// The "changed" handler of both lists: both devices from both modes.
void UpdateSndDevices(txt_widget_t* widget, void* user_data);
