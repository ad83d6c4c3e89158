// The settings the compatibility dialog edits: the engine's original save game and demo
// limits, each on or off.
#pragma once

extern int vanilla_savegame_limit;
extern int vanilla_demo_limit;
