#include "iwad_select.h"

#include <cstring>

#include "execute.h"
#include "launch.h"
#include "setting_help.h"
#include "textscreen.h"
#include "txt_dropdown.h"

const iwad_t iwads[NUM_IWADS] = {
    {"brask.wad", "Brask", 8},
    {"brask2.wad", "Brask 2", 1},
    {"krag.wad", "Brask Saga: Krag", 4},
    {"ostrel.wad", "Brask Saga: Ostrel", 2},
    {"brask1.wad", "Brask shareware", 16},
    {"tumble.wad", "Tumble Run", 32},
};

const char* found_iwads[NUM_IWADS];
int found_iwad_selected = 0;
const char* iwadfile = nullptr;

namespace {

// What is chosen when the engine reports no IWAD: the engine's own default game.
constexpr const char* kFallbackIWAD = "Brask 2";

// The IWADs the engine reports; none, with the reason shown, when it cannot be started.
int InstalledIWADs() {
  if (!EngineReady(kNoIwadsFound)) return 0;
  const int installed = FindInstalledIWADs();
  // The engine was there when looked for, and went before it could be started.
  if (!EngineStartFailure().empty()) ShowEngineStartFailure(kNoIwadsFound);
  return installed;
}

}  // namespace

const iwad_t* GetIWADForDescription(const char* description) {
  if (description == nullptr) return nullptr;
  for (const iwad_t& iwad : iwads) {
    if (std::strcmp(iwad.description, description) == 0) return &iwad;
  }
  return nullptr;
}

const iwad_t* GetCurrentIWAD() {
  if (found_iwad_selected < 0 || found_iwad_selected >= NUM_IWADS) return nullptr;
  return GetIWADForDescription(found_iwads[found_iwad_selected]);
}

void IWADSelected(txt_widget_t*, void*) {
  const iwad_t* iwad = GetCurrentIWAD();
  iwadfile = iwad != nullptr ? iwad->filename : nullptr;
}

txt_widget_t* IWADSelector() {
  const int installed = InstalledIWADs();

  int num_found = 0;
  for (const char*& entry : found_iwads) entry = nullptr;
  for (const iwad_t& iwad : iwads) {
    if ((installed & iwad.mask) != 0) found_iwads[num_found++] = iwad.description;
  }

  txt_widget_t* result;
  if (num_found == 0) {
    found_iwads[0] = kFallbackIWAD;
    result = TXT_AsWidget(TXT_NewLabel(kFallbackIWAD));
  } else if (num_found == 1) {
    result = TXT_AsWidget(TXT_NewLabel(found_iwads[0]));
  } else {
    txt_dropdown_list_t* list = TXT_NewDropdownList(&found_iwad_selected, found_iwads, num_found);
    TXT_SignalConnect(list, TXT_SIGNAL_CHANGED, IWADSelected, nullptr);
    AttachTopicHelp(list, "field:iwad");
    result = TXT_AsWidget(list);
  }

  // Every new dialog starts from the first installed IWAD, whatever an earlier one chose.
  found_iwad_selected = 0;
  IWADSelected(nullptr, nullptr);
  return result;
}
