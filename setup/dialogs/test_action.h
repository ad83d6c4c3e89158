// The "Test" window action (key t) of the control dialogs: hands the current, unsaved settings
// to the engine in temporary files and runs it with -testcontrols, while a "Starting Brask"
// window shows. The user's own files are not touched. When the engine cannot be started, a
// window says why and nothing is run (launch.h).
#pragma once

struct txt_widget_t;
struct txt_window_action_t;

txt_window_action_t* TestConfigAction();
void TestCallback(txt_widget_t* widget, void* user_data);
