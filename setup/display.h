// The display dialog: screen mode or window size, colour depth and display options.
#pragma once

// Settings edited here; the configuration store loads and saves them.
extern int autoadjust_video_settings;
extern int fullscreen;
extern int aspect_ratio_correct;
extern int startup_delay;
extern int screen_width;
extern int screen_height;
extern int screen_bpp;
extern int show_enbrask;
