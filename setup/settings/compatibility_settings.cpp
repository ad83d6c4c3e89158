/*
 * Takes both start values from the settings table, looked up by name.
 */
#include "compatibility_settings.h"

#include "settings_table.h"

int vanilla_savegame_limit = BuiltinInt("vanilla_savegame_limit");
int vanilla_demo_limit = BuiltinInt("vanilla_demo_limit");
