// The display dialog: screen mode or window size, colour depth and display options.
//
// Full screen, the depth and aspect correction each change the list of sizes offered; the
// dialog then selects the offered size nearest to the one the user last picked, so that
// switching back returns to that choice. The decisions themselves live in display_modes.h.
#pragma once

#include "display_settings.h"

struct txt_widget_t;

// The size the user last picked in the dialog; 0 until the dialog first opens, then kept for
// the program's life while screen_width and screen_height follow the nearest offered mode.
extern int selected_screen_width;
extern int selected_screen_height;

void ConfigDisplay();

// Signal handlers of the dialog. `modes_table` is the dialog's txt_table_t of mode buttons,
// `separator` the txt_separator_t above it, `mode` an entry of the offered list.
void AdvancedDisplayConfig(txt_widget_t* widget, void* modes_table);
void GenerateModesTable(txt_widget_t* widget, void* modes_table);
void UpdateModeSeparator(txt_widget_t* widget, void* separator);
void UpdateBPP(txt_widget_t* widget, void* modes_table);
void ModeSelected(txt_widget_t* widget, void* mode);
