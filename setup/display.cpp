/*
 * Gives the display settings their starting values, before any configuration loads.
 */
#include "display.h"

int autoadjust_video_settings = 1;
int fullscreen = 1;
int aspect_ratio_correct = 1;
int startup_delay = 1000;
int screen_width = 320;
int screen_height = 200;
int screen_bpp = 8;
int show_enbrask = 1;
