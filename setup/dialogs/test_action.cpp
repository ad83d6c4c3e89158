#include "test_action.h"

#include <cstdio>
#include <string>

#include "execute.h"
#include "launch.h"
#include "program_config.h"
#include "temp_folder.h"
#include "textscreen.h"

void TestCallback(txt_widget_t*, void*) {
  if (!EngineReady(kNothingTested)) return;
  txt_window_t* window = TXT_NewWindow("Starting Brask");
  txt_label_t* label = TXT_NewLabel("Starting Brask to test the\nsettings.  Please wait.");
  TXT_SetWidgetAlign(label, TXT_HORIZ_CENTER);
  TXT_AddWidget(window, label);
  // The engine blocks the program while it runs; the window must be on the screen before that.
  TXT_DrawDesktop();

  // Saved as new files: a save follows a link of the user's own, and these must be the
  // program's.
  RemoveTempFile("tmp.cfg");
  RemoveTempFile("extratmp.cfg");
  const std::string main_file = TempFile("tmp.cfg");
  const std::string extra_file = TempFile("extratmp.cfg");
  SaveTestCopies(main_file, extra_file);

  auto context = NewExecuteContext();
  AddCmdLineParameter(context.get(), "-testcontrols");
  AddCmdLineParameter(context.get(), "-config \"%s\"", main_file.c_str());
  AddCmdLineParameter(context.get(), "-extraconfig \"%s\"", extra_file.c_str());
  ExecuteBrask(std::move(context));

  TXT_CloseWindow(window);
  std::remove(main_file.c_str());
  std::remove(extra_file.c_str());
  // The engine was there when looked for, and went before it could be started.
  if (!EngineStartFailure().empty()) ShowEngineStartFailure(kNothingTested);
}

txt_window_action_t* TestConfigAction() {
  txt_window_action_t* test_action = TXT_NewWindowAction('t', "Test");
  TXT_SignalConnect(test_action, "pressed", TestCallback, nullptr);
  return test_action;
}
