// A demonstration of the widget toolkit on a real window, for its end-to-end test (not
// installed): two stacked windows of buttons, labels and separators. It reports what happens
// on standard output, one line per event, so the test can follow it.
#include <cstdio>

#include "textscreen.h"

namespace {

void Report(const char* what, const char* name) {
  std::printf("%s %s\n", what, name);
  std::fflush(stdout);
}

void Pressed(txt_widget_t*, void* name) {
  Report("pressed", static_cast<const char*>(name));
}

void Closed(txt_widget_t*, void* name) {
  Report("closed", static_cast<const char*>(name));
}

txt_button_t* Button(const char* label) {
  return TXT_NewButton2(label, Pressed, const_cast<char*>(label));
}

// The lower window: a titled menu of three buttons in two sections, at the top left.
void BuildLowerWindow() {
  txt_window_t* window = TXT_NewWindow("Lower window");
  TXT_SetWindowPosition(window, TXT_HORIZ_LEFT, TXT_VERT_TOP, 3, 2);
  TXT_AddWidgets(window,
                 TXT_NewSeparator("Buttons"),
                 Button("First"),
                 Button("Second"),
                 Button("Third"),
                 TXT_NewSeparator("Labels"),
                 TXT_NewLabel("Escape closes this window\nand ends the demonstration."),
                 nullptr);
  TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, Closed, const_cast<char*>("lower"));
}

// The top window: untitled, its body 20 x 3 (the leading separator, a label, two buttons side
// by side), centred on the screen.
void BuildTopWindow() {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_AddWidgets(window,
                 TXT_NewLabel("Two stacked windows."),
                 TXT_NewHorizBox(Button("Alpha"), TXT_NewStrut(2, 1), Button("Beta"), nullptr),
                 nullptr);
  TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, Closed, const_cast<char*>("top"));
}

}  // namespace

int main() {
  if (!TXT_Init()) {
    std::fprintf(stderr, "Failed to initialize GUI\n");
    return -1;
  }
  TXT_SetDesktopTitle("Widget demo");
  BuildLowerWindow();
  BuildTopWindow();
  std::printf("ready\n");
  std::fflush(stdout);
  TXT_GUIMainLoop();
  TXT_Shutdown();
  std::printf("main loop ended\n");
  return 0;
}
