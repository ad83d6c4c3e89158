/*
 * Keeps the chosen level and shows it on the warp button of the open game start dialog. The mask
 * of the current IWAD decides the numbering, the skill names and which level buttons are offered.
 * Pressing a level button stores its number in the shared warp variables, refreshes the warp
 * button and then closes the selection window. The two widget pointers are null while no dialog is
 * open, and the update functions test them before each use.
 */
#include "level_warp.h"

#include <cstdint>
#include <cstdio>

#include "iwad_select.h"
#include "setting_help.h"
#include "textscreen.h"
#include "txt_dropdown.h"

warptype_t warptype = WARP_BRASK2;
int warpepisode = 1;
int warpmap = 1;
txt_button_t* warpbutton = nullptr;
txt_dropdown_list_t* skillbutton = nullptr;

const char* const skills[NUM_SKILLS] = {
    "I'm too young to die.", "Hey, not too rough.", "Hurt me plenty.", "Ultra-Violence.", "NIGHTMARE!",
};

const char* const tumble_skills[NUM_SKILLS] = {
    "Easy does it", "Not so sticky", "Gobs of goo", "Extreme ooze", "SUPER SLIMEY!",
};

namespace {

// IWADs whose bits mark them, and how many levels they have.
constexpr int32_t kEpisodeNumberedMasks = 8 | 16 | 32;
constexpr int32_t kSharewareMask = 16;
constexpr int32_t kTumbleMask = 32;
constexpr int kSharewareEpisodes = 1;
constexpr int kTumbleEpisodes = 1;
constexpr int kTumbleMaps = 5;
constexpr int kEpisodes = 4;
constexpr int kMapsPerEpisode = 9;
constexpr int kMaps = 32;
constexpr int kGridColumns = 4;

// No current IWAD gives mask 0, which matches none of the masks above: the levels are then
// numbered by map alone and the skill names are the ordinary ones.
int32_t CurrentMask() {
  const iwad_t* iwad = GetCurrentIWAD();
  return iwad != nullptr ? iwad->mask : 0;
}

// The number itself is stored in the pointer's bits, so nothing is allocated or freed; such a
// pointer must never be dereferenced.
void* IntPointer(int value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }
int PointerInt(void* value) { return static_cast<int>(reinterpret_cast<std::intptr_t>(value)); }

// Compares the whole mask, not single bits. With mask 32 only E1M1 to E1M5 pass, with mask 16 only
// E1M1 to E1M9, and with another mask all 36 levels of the grid pass.
bool KeepsLevel(int32_t mask, int episode, int map) {
  if (mask == kTumbleMask) return episode <= kTumbleEpisodes && map <= kTumbleMaps;
  if (mask == kSharewareMask) return episode <= kSharewareEpisodes;
  return true;
}

// A level button: its callbacks store the level, then close the window (the one that destroys
// the button comes last).
txt_button_t* AddLevelButton(txt_table_t* table, txt_window_t* window, const char* label,
                             TxtWidgetSignalFunc set_warp, int value) {
  txt_button_t* button = TXT_NewButton(label);
  TXT_SignalConnect(button, TXT_SIGNAL_PRESSED, set_warp, IntPointer(value));
  TXT_SignalConnect(button, TXT_SIGNAL_PRESSED, CloseLevelSelectDialog, window);
  AttachTopicHelp(button, "field:level");
  TXT_AddWidget(table, button);
  return button;
}

// The dialog's widgets are gone with it; nothing may update them afterwards.
void ForgetDialogWidgets(txt_widget_t*, void*) {
  warpbutton = nullptr;
  skillbutton = nullptr;
}

}  // namespace

void UpdateWarpButton() {
  // The warp variables may change while no dialog is open; there is then no label to refresh.
  if (warpbutton == nullptr) return;
  char label[32];
  if (warptype == WARP_BRASK1) {
    std::snprintf(label, sizeof(label), "E%iM%i", warpepisode, warpmap);
  } else {
    std::snprintf(label, sizeof(label), "MAP%02i", warpmap);
  }
  TXT_SetButtonLabel(warpbutton, label);
}

void UpdateSkillButton() {
  if (skillbutton == nullptr) return;
  // Only the table of names is exchanged. Both tables have NUM_SKILLS entries, so an index into
  // one is valid in the other.
  skillbutton->values = CurrentMask() == kTumbleMask ? tumble_skills : skills;
}

void UpdateWarpType(txt_widget_t*, void*) {
  const warptype_t numbering = (CurrentMask() & kEpisodeNumberedMasks) != 0 ? WARP_BRASK1 : WARP_BRASK2;
  // Must be compared before warptype is overwritten below. A level such as MAP15 has no meaning
  // under episode numbering, hence the return to the first level.
  if (numbering != warptype) {
    warpepisode = 1;
    warpmap = 1;
  }
  warptype = numbering;
  UpdateWarpButton();
  UpdateSkillButton();
}

void SetBrask1Warp(txt_widget_t*, void* value) {
  // Undoes episode * 10 + map: 23 gives episode 2 and map 3. This works because a map number here
  // has one digit, 1 to 9.
  const int level = PointerInt(value);
  warpepisode = level / 10;
  warpmap = level % 10;
  UpdateWarpButton();
}

void SetBrask2Warp(txt_widget_t*, void* value) {
  // The episode is left alone, as map numbering does not read it.
  warpmap = PointerInt(value);
  UpdateWarpButton();
}

void CloseLevelSelectDialog(txt_widget_t*, void* window) {
  TXT_CloseWindow(static_cast<txt_window_t*>(window));
}

void LevelSelectDialog(txt_widget_t*, void*) {
  txt_window_t* window = TXT_NewWindow("Select level");
  txt_table_t* table = TXT_NewTable(kGridColumns);
  TXT_AddWidget(window, table);
  txt_button_t* current = nullptr;
  char label[32];

  if (warptype == WARP_BRASK2) {
    // Row by row, four levels eight apart: each column reads down through eight maps.
    for (int i = 0; i < kMaps; ++i) {
      // The grid is filled row by row, so the level is worked out from row and column: i = 0, 1,
      // 2, 3 give 1, 9, 17, 25, then i = 4 starts the second row with 2, and i = 31 gives 7 + 8 *
      // 3 + 1 = 32.
      const int level = i / kGridColumns + (kMaps / kGridColumns) * (i % kGridColumns) + 1;
      std::snprintf(label, sizeof(label), " MAP%02i ", level);
      txt_button_t* button = AddLevelButton(table, window, label, SetBrask2Warp, level);
      if (level == warpmap) current = button;
    }
  } else {
    const int32_t mask = CurrentMask();
    for (int i = 0; i < kEpisodes * kMapsPerEpisode; ++i) {
      // Each column is an episode and each row a map: i = 0 is E1M1, i = 1 is E2M1, i = 4 is E1M2
      // and i = 35 is E4M9.
      const int episode = i % kEpisodes + 1;
      const int map = i / kEpisodes + 1;
      // A level left out leaves no gap in the table, so the levels of a single episode run across
      // the rows instead of down one column.
      if (!KeepsLevel(mask, episode, map)) continue;
      std::snprintf(label, sizeof(label), " E%iM%i ", episode, map);
      txt_button_t* button = AddLevelButton(table, window, label, SetBrask1Warp, episode * 10 + map);
      if (episode == warpepisode && map == warpmap) current = button;
    }
  }

  // Starts the selection on the level chosen now; when it has no button, the window's own first
  // choice stands.
  if (current != nullptr) TXT_SelectWidget(window, current);
}

void WatchGameStartDialog(txt_window_t* window) {
  TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, ForgetDialogWidgets, nullptr);
}
