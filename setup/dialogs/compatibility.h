// The compatibility dialog: the engine's original save game and demo limits, each on or off.
#pragma once

#include "compatibility_settings.h"

void CompatibilitySettings();
