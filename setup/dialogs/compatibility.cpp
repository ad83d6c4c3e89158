#include "compatibility.h"

#include "textscreen.h"
#include "txt_checkbox.h"

int vanilla_savegame_limit = 1;
int vanilla_demo_limit = 1;

void CompatibilitySettings() {
  txt_window_t* window = TXT_NewWindow("Compatibility");
  TXT_AddWidgets(window, TXT_NewCheckBox("Vanilla savegame limit", &vanilla_savegame_limit),
                 TXT_NewCheckBox("Vanilla demo limit", &vanilla_demo_limit));
}
