// The compatibility dialog: the engine's original save game and demo limits, each on or off.
#pragma once

// Settings edited here; the configuration store loads and saves them.
extern int vanilla_savegame_limit;
extern int vanilla_demo_limit;

void CompatibilitySettings();
