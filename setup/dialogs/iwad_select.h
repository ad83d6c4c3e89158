// The IWAD selector of the game start and join dialogs: asks the engine which game data files
// are installed and offers them, in the order of the table below, as a label (one choice) or
// a dropdown list (several). The chosen file name is what the response file names with -iwad.
// Nothing here is stored in the configuration files.
#pragma once

#include <cstdint>

struct txt_widget_t;

struct iwad_t {
  const char* filename;     // passed to the engine with -iwad
  const char* description;  // shown to the user; also the key a selection is found by again
  int32_t mask;             // the IWAD's bit in the mask the engine's detection reports
};

inline constexpr int NUM_IWADS = 6;

// The known IWADs, in the order the selector offers them.
extern const iwad_t iwads[NUM_IWADS];

// Descriptions of the installed IWADs, in table order; the first ones are used. Borrowed from
// `iwads` (or the literal "Brask 2" when none is installed). The selector's dropdown list
// borrows this array.
extern const char* found_iwads[NUM_IWADS];
extern int found_iwad_selected;  // index into found_iwads; the dropdown's variable
extern const char* iwadfile;     // file name of the chosen IWAD, borrowed from `iwads`

// A new selector widget, built from what the engine reports now (the engine is run and waited
// for), with the first installed IWAD chosen. When the engine reports none, "Brask 2" is shown
// and chosen, so the engine is still given brask2.wad; when the engine cannot be started, a
// window over the dialog says why (launch.h), once for each selector made.
txt_widget_t* IWADSelector();

// Sets iwadfile from the current choice; the dropdown's "changed" callback.
void IWADSelected(txt_widget_t* widget, void* user_data);

// The first row of `iwads` whose description equals `description` exactly, or none.
const iwad_t* GetIWADForDescription(const char* description);

// The row of the chosen entry of found_iwads.
const iwad_t* GetCurrentIWAD();
