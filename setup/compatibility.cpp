/*
 * Defines two global limit settings that both start at 1.
 */
#include "compatibility.h"

int vanilla_savegame_limit = 1;
int vanilla_demo_limit = 1;
