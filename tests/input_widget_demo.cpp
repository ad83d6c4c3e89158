// A demonstration of the input widgets on a real window, for their end-to-end test (not
// installed): one window with a check box, an inverted check box, a radio group, a string and
// an integer input box, an integer and a float spin control, a dropdown list and a scroll
// pane. It reports every signal on standard output, one line each, and the values of all the
// variables when the window closes, so the test can follow what the keys and clicks did.
#include <cstdio>
#include <optional>
#include <string>

#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_dropdown.h"
#include "txt_inputbox.h"
#include "txt_radiobutton.h"
#include "txt_scrollpane.h"
#include "txt_spinctrl.h"

namespace {

int sound = 1;
int novert = 0;
int detail = 0;
std::optional<std::string> name = "Player";
int port = 2342;
int volume = 8;
float accel = 2.0f;
int skill = 2;

constexpr const char* kSkills[] = {"Easy", "Normal", "Hard", "Nightmare!", "Ultra"};

void Report(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void SoundChanged(txt_widget_t*, void*) {
  std::printf("changed sound %d\n", sound);
  std::fflush(stdout);
}

void NovertChanged(txt_widget_t*, void*) {
  std::printf("changed novert %d\n", novert);
  std::fflush(stdout);
}

void DetailSelected(txt_widget_t*, void*) {
  std::printf("selected detail %d\n", detail);
  std::fflush(stdout);
}

void NameChanged(txt_widget_t*, void*) {
  std::printf("changed name %s\n", name.value_or("(unset)").c_str());
  std::fflush(stdout);
}

void SkillChanged(txt_widget_t*, void*) {
  std::printf("changed skill %d\n", skill);
  std::fflush(stdout);
}

void ItemPressed(txt_widget_t*, void* item) {
  std::printf("pressed item %d\n", static_cast<int>(reinterpret_cast<intptr_t>(item)));
  std::fflush(stdout);
}

void Closed(txt_widget_t*, void*) {
  std::printf("values sound=%d novert=%d detail=%d name=%s port=%d volume=%d accel=%.1f "
              "skill=%d\n",
              sound, novert, detail, name.value_or("(unset)").c_str(), port, volume, accel,
              skill);
  std::fflush(stdout);
}

txt_widget_t* Row(txt_table_t* table, const char* label, txt_widget_ref_t widget) {
  TXT_AddWidget(table, TXT_NewLabel(label));
  TXT_AddWidget(table, widget);
  return widget.get();
}

void BuildWindow() {
  txt_window_t* window = TXT_NewWindow("Input widgets");
  TXT_SetWindowPosition(window, TXT_HORIZ_CENTER, TXT_VERT_TOP, 40, 1);

  txt_table_t* table = TXT_NewTable(2);
  TXT_SetColumnWidths(table, 14, 24);

  txt_checkbox_t* sound_box = TXT_NewCheckBox("Sound effects", &sound);
  TXT_SignalConnect(sound_box, TXT_SIGNAL_CHANGED, SoundChanged, nullptr);
  Row(table, "Check box", sound_box);
  txt_checkbox_t* vert_box = TXT_NewInvertedCheckBox("Vertical mouse", &novert);
  TXT_SignalConnect(vert_box, TXT_SIGNAL_CHANGED, NovertChanged, nullptr);
  Row(table, "Inverted", vert_box);

  txt_radiobutton_t* low = TXT_NewRadioButton("Low", &detail, 0);
  txt_radiobutton_t* high = TXT_NewRadioButton("High", &detail, 1);
  TXT_SignalConnect(low, TXT_SIGNAL_SELECTED, DetailSelected, nullptr);
  TXT_SignalConnect(high, TXT_SIGNAL_SELECTED, DetailSelected, nullptr);
  Row(table, "Radio", TXT_NewHorizBox(low, high, nullptr));

  txt_inputbox_t* name_box = TXT_NewInputBox(&name, 16);
  TXT_SignalConnect(name_box, TXT_SIGNAL_CHANGED, NameChanged, nullptr);
  Row(table, "Name", name_box);
  Row(table, "Port", TXT_NewIntInputBox(&port, 5));

  // The spin controls, the list and the pane keep their natural widths in boxes of two cells
  // (a box of one cell would stretch to the column, as every one-column table does).
  Row(table, "Volume", TXT_NewHorizBox(TXT_NewSpinControl(&volume, 0, 15), TXT_NewStrut(0, 0)));
  Row(table, "Acceleration",
      TXT_NewHorizBox(TXT_NewFloatSpinControl(&accel, 1.0f, 5.0f), TXT_NewStrut(0, 0)));

  txt_dropdown_list_t* skill_list = TXT_NewDropdownList(&skill, kSkills, 5);
  TXT_SignalConnect(skill_list, TXT_SIGNAL_CHANGED, SkillChanged, nullptr);
  Row(table, "Skill", TXT_NewHorizBox(skill_list, TXT_NewStrut(0, 0)));

  txt_table_t* items = TXT_NewTable(1);
  for (intptr_t i = 1; i <= 10; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "Item %02d", static_cast<int>(i));
    TXT_AddWidget(items, TXT_NewButton2(label, ItemPressed, reinterpret_cast<void*>(i)));
  }
  Row(table, "Scroll pane", TXT_NewHorizBox(TXT_NewScrollPane(0, 4, items), TXT_NewStrut(0, 0)));

  TXT_AddWidgets(window, TXT_NewSeparator("Every kind of input widget"), table, nullptr);
  TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, Closed, nullptr);
}

}  // namespace

int main() {
  if (!TXT_Init()) {
    std::fprintf(stderr, "Failed to initialize GUI\n");
    return -1;
  }
  TXT_SetDesktopTitle("Input widget demo");
  BuildWindow();
  Report("ready");
  TXT_GUIMainLoop();
  TXT_Shutdown();
  Report("main loop ended");
  return 0;
}
