// The level warp of the game start dialogs: how the current IWAD numbers its levels (by
// episode and map, E1M1, or by map alone, MAP01), the warp button that shows and opens the
// chosen level, the level selection window with a button per level the IWAD has, and the
// skill names, which follow the IWAD too. The warp state lives for one run of the program and
// is never stored in the configuration files.
#pragma once

#include <cstdint>

struct txt_widget_t;
struct txt_button_t;
struct txt_dropdown_list_t;
struct txt_window_t;

enum warptype_t : int32_t {
  WARP_BRASK1 = 0,  // episode and map
  WARP_BRASK2 = 1,  // map number
};

inline constexpr int NUM_SKILLS = 5;

extern warptype_t warptype;
extern int warpepisode;  // WARP_BRASK1 only
extern int warpmap;

// The warp button and the skill dropdown of the game start dialog built last; none while no
// such dialog is open.
extern txt_button_t* warpbutton;
extern txt_dropdown_list_t* skillbutton;

// Skill names by index; the engine is given index + 1. The second table is for the IWAD with
// the mask 32.
extern const char* const skills[NUM_SKILLS];
extern const char* const tumble_skills[NUM_SKILLS];

// Fits the numbering, the warp button and the skill names to the current IWAD; the level goes
// back to 1 (episode 1, map 1) only when the numbering changes.
void UpdateWarpType(txt_widget_t* widget, void* user_data);
void UpdateSkillButton();
void UpdateWarpButton();

// Opens the "Select level" window; the warp button's callback.
void LevelSelectDialog(txt_widget_t* widget, void* user_data);

// "pressed" callbacks of the level buttons: the value, episode * 10 + map or the map, and the
// window travel in the user-data pointer.
void SetBrask1Warp(txt_widget_t* widget, void* value);
void SetBrask2Warp(txt_widget_t* widget, void* value);
void CloseLevelSelectDialog(txt_widget_t* widget, void* window);

// Unsets warpbutton and skillbutton when the game start dialog `window` closes, so that no
// update reaches its destroyed widgets.
void WatchGameStartDialog(txt_window_t* window);
