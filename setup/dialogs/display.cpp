// The display dialog. The video system is asked for its depths and full-screen modes each time
// the dialog opens; what to offer and what to select is decided in display_modes.cpp.
//
// With the screen in the terminal, the display the window would use is asked instead
// (display_probe.h), and its modes are offered as the window would offer them. When no display
// answers, nothing is known to choose from: the dialog then changes no setting by itself (the
// depth and the size stay as configured, a size shows selected only when it is exactly the
// configured one), and only what the user picks changes.
#include "display.h"

#include <SDL.h>

#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "display_probe.h"
#include "setting_help.h"
#include "setting_text.h"
#include "setting_widgets.h"
#include "textscreen.h"
#include "txt_checkbox.h"
#include "txt_radiobutton.h"

int selected_screen_width = 0;
int selected_screen_height = 0;

namespace {

// The depths offered in the dialog, entries of pixel_depths; rebuilt at each opening.
std::vector<const pixel_depth_t*> supported_bpps;
// The index in supported_bpps of the chosen depth; the variable of the depth buttons.
int selected_bpp = 0;
// The full-screen modes at screen_bpp, smallest first, and whether they have been gathered.
std::vector<screen_mode_t> screen_modes_fullscreen;
bool fullscreen_modes_built = false;
// The index in the offered list of the selected mode, -1 for none; the variable of the mode
// buttons.
int vidmode = -1;
// With the screen in the terminal: what the display answered when the dialog opened, if one
// did.
std::optional<display_answers_t> terminal_display;

// False in a terminal with no display to ask: the dialog then adjusts nothing by itself.
bool DisplayKnown() {
  return !TXT_ScreenIsTerminal() || terminal_display.has_value();
}

mode_list_t ListFullscreenModes(int bpp) {
  mode_list_t answer;
  if (TXT_ScreenIsTerminal()) {
    // The terminal's own SDL runs without a display: the answers are the probed display's.
    answer.kind = mode_list_kind_t::none;
    if (terminal_display) {
      for (std::size_t i = 0; i < std::size(pixel_depths); ++i) {
        if (pixel_depths[i].bpp == bpp) return terminal_display->modes[i];
      }
    }
    return answer;
  }
  return AskSdlForFullscreenModes(bpp);
}

void RebuildFullscreenModesList() {
  screen_modes_fullscreen = BuildFullscreenModesList(ListFullscreenModes(screen_bpp));
  fullscreen_modes_built = true;
}

std::span<const screen_mode_t> OfferedModes() {
  if (fullscreen) {
    if (!fullscreen_modes_built) {
      RebuildFullscreenModesList();
    }
    return screen_modes_fullscreen;
  }
  return WindowSizes();
}

void ChooseDepth() {
  supported_bpps = IdentifyPixelDepths(ListFullscreenModes);
  if (!DisplayKnown()) {
    // The configured depth stays, offered or not.
    if (!TrySetSelectedBPP(screen_bpp, supported_bpps, &selected_bpp)) selected_bpp = -1;
    return;
  }
  if (TXT_ScreenIsTerminal()) {
    const std::optional<int>& current = terminal_display->current_bpp;
    int display_bpp = current.value_or(0);
    SetSelectedBPP(&screen_bpp, &selected_bpp, supported_bpps,
                   current ? &display_bpp : nullptr);
    return;
  }
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  int display_bpp = 0;
  if (info != nullptr && info->vfmt != nullptr) {
    display_bpp = info->vfmt->BitsPerPixel;
  }
  SetSelectedBPP(&screen_bpp, &selected_bpp, supported_bpps,
                 info != nullptr && info->vfmt != nullptr ? &display_bpp : nullptr);
}

// The help of a size's button: the size the two settings hold, among the sizes offered now.
void ShowScreenSizeHelp(txt_widget_t*, void*) {
  const std::span<const screen_mode_t> modes = OfferedModes();
  std::vector<std::string> offered;
  for (int i : ShownModes(modes, fullscreen, aspect_ratio_correct)) {
    offered.push_back(ModeLabel(modes[static_cast<std::size_t>(i)]));
  }
  const setting_facts_t& width = FactsOf(&screen_width);
  const setting_facts_t& height = FactsOf(&screen_height);
  const screen_mode_t builtin = {std::get<int>(BuiltinValue(width)), std::get<int>(BuiltinValue(height))};
  OpenHelpWindow({fullscreen ? kScreenModeHeading : kWindowSizeHeading,
                  {TopicOf("field:screen_size").description},
                  {{"File", SettingFile(width)},
                   {"Keys", std::string(width.key) + ", " + height.key},
                   {"Built-in", ModeLabel(builtin)},
                   {"Values", offered.empty() ? "none: the display offers no mode" : Alternatives(offered)},
                   {"Now", ModeLabel({screen_width, screen_height})}}});
}

// The help of a depth's button: the depths offered now.
void ShowDepthHelp(txt_widget_t*, void*) {
  help_text_t help = SettingHelp(FactsOf(&screen_bpp));
  std::vector<std::string> offered;
  for (const pixel_depth_t* depth : supported_bpps) offered.push_back(depth->description);
  for (auto& [name, text] : help.facts) {
    if (name == "Values") text = Alternatives(offered);
  }
  OpenHelpWindow(help);
}

}  // namespace

void ModeSelected(txt_widget_t*, void* mode) {
  const auto* chosen = static_cast<const screen_mode_t*>(mode);
  screen_width = selected_screen_width = chosen->w;
  screen_height = selected_screen_height = chosen->h;
}

void GenerateModesTable(txt_widget_t*, void* modes_table) {
  auto* table = static_cast<txt_table_t*>(modes_table);
  const std::span<const screen_mode_t> modes = OfferedModes();

  TXT_ClearTable(table);
  TXT_SetColumnWidths(table, 14, 14, 14, 14, 14);
  if (modes.empty()) {
    vidmode = -1;
    return;
  }

  const std::vector<int> shown = ShownModes(modes, fullscreen, aspect_ratio_correct);
  for (int i : shown) {
    const screen_mode_t& mode = modes[static_cast<std::size_t>(i)];
    txt_radiobutton_t* button = TXT_NewRadioButton(ModeLabel(mode), &vidmode, i);
    // The handler only reads the entry; the offered lists outlive the buttons.
    TXT_SignalConnect(button, TXT_SIGNAL_SELECTED, ModeSelected,
                      const_cast<screen_mode_t*>(&mode));
    AttachHelp(button, ShowScreenSizeHelp, nullptr);
    TXT_AddWidget(table, button);
  }

  if (!DisplayKnown()) {
    vidmode = FindExactMode(modes, shown, screen_width, screen_height);
    return;
  }
  vidmode = SelectNearestMode(modes, shown, {selected_screen_width, selected_screen_height});
}

void UpdateModeSeparator(txt_widget_t*, void* separator) {
  TXT_SetSeparatorLabel(static_cast<txt_separator_t*>(separator),
                        fullscreen ? kScreenModeHeading : kWindowSizeHeading);
}

void UpdateBPP(txt_widget_t*, void* modes_table) {
  screen_bpp = supported_bpps[static_cast<std::size_t>(selected_bpp)]->bpp;
  RebuildFullscreenModesList();
  GenerateModesTable(nullptr, modes_table);
}

void AdvancedDisplayConfig(txt_widget_t*, void* modes_table) {
  txt_window_t* window = TXT_NewWindow(kAdvancedDisplayWindow);
  TXT_SetColumnWidths(window, 35);
  txt_checkbox_t* aspect = NewSettingCheckBox(&aspect_ratio_correct);
  TXT_AddWidgets(window, aspect, NewSettingCheckBox(&show_enbrask));
  TXT_SignalConnect(aspect, TXT_SIGNAL_CHANGED, GenerateModesTable, modes_table);
}

void ConfigDisplay() {
  terminal_display.reset();
  if (TXT_ScreenIsTerminal()) {
    probe_end_t probe = probe_end_t::no_display;
    terminal_display = ProbeDisplay(&probe);
    if (probe == probe_end_t::quit_requested) {
      // The user asked to quit before the dialog could show: the request goes to the main
      // menu, which asks whether to save, as it would have with no dialog opening.
      return;
    }
  }
  ChooseDepth();
  if (selected_screen_width == 0) {
    selected_screen_width = screen_width;
    selected_screen_height = screen_height;
  }

  txt_window_t* window = TXT_NewWindow(kDisplayDialog);

  RebuildFullscreenModesList();
  const int num_modes = static_cast<int>(screen_modes_fullscreen.size());
  const int columns = ModesTableColumns(num_modes);
  txt_table_t* modes_table = TXT_NewTable(columns);

  txt_checkbox_t* fullscreen_box = NewSettingCheckBox(&fullscreen);
  TXT_AddWidget(window, fullscreen_box);

  const bool depth_section = supported_bpps.size() > 1;
  if (depth_section) {
    TXT_AddWidget(window, TXT_NewSeparator(SettingLabel(&screen_bpp)));
    txt_table_t* depths = TXT_NewTable(4);
    for (std::size_t i = 0; i < supported_bpps.size(); ++i) {
      txt_radiobutton_t* button = TXT_NewRadioButton(supported_bpps[i]->description,
                                                     &selected_bpp, static_cast<int>(i));
      TXT_SignalConnect(button, TXT_SIGNAL_SELECTED, UpdateBPP, modes_table);
      AttachHelp(button, ShowDepthHelp, nullptr);
      TXT_AddWidget(depths, button);
    }
    TXT_AddWidget(window, depths);
  }

  txt_separator_t* separator = TXT_NewSeparator("");
  TXT_AddWidgets(window, separator, modes_table);

  TXT_SignalConnect(fullscreen_box, TXT_SIGNAL_CHANGED, GenerateModesTable, modes_table);
  TXT_SignalConnect(fullscreen_box, TXT_SIGNAL_CHANGED, UpdateModeSeparator, separator);

  TXT_SetWindowPosition(window, TXT_HORIZ_CENTER, TXT_VERT_TOP, 40,
                        DisplayWindowTopRow(num_modes, columns, depth_section));

  GenerateModesTable(nullptr, modes_table);
  UpdateModeSeparator(nullptr, separator);

  txt_window_action_t* advanced = TXT_NewWindowAction('a', "Advanced");
  TXT_SignalConnect(advanced, TXT_SIGNAL_PRESSED, AdvancedDisplayConfig, modes_table);
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, advanced);
}
