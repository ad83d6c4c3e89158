// The program's own command line, kept once at start-up for every module that needs it.
#pragma once

#include <cstdint>

extern int32_t myargc;
extern char** myargv;  // borrowed from the process; entry 0 is the path the program was started by

// Index of the first argument from 1 on that equals `check` ignoring ASCII letter case;
// 0 when there is none. The option's value, if any, is at the next index.
int32_t M_CheckParm(const char* check);
