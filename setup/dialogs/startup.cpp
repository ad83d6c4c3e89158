#include "startup.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "execute.h"
#include "mainmenu.h"
#include "program_config.h"
#include "setting_help.h"
#include "setup_icon.h"
#include "txt_desktop.h"
#include "txt_sdl.h"

void InitConfig() {
  ApplyStartupDefaults();
  M_SetConfigDir();
  M_LoadDefaults();
}

void DisplayDriverChoice::Apply(const std::optional<std::string>& setting) {
  if (first_time_) {
    system_video_env_set_ = std::getenv("SDL_VIDEODRIVER") != nullptr;
    first_time_ = false;
  }
  if (system_video_env_set_) return;
  if (!setting || setting->empty()) return;
  setenv("SDL_VIDEODRIVER", setting->c_str(), 1);
}

void SetDisplayDriver() {
  static DisplayDriverChoice choice;
  choice.Apply(video_driver);
}

std::array<uint8_t, 128> IconMask(const uint8_t* rgb_data) {
  std::array<uint8_t, 128> mask{};
  for (int i = 0; i < 32 * 32; ++i) {
    const uint8_t* pixel = rgb_data + 3 * i;
    if (pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0) {
      mask[static_cast<std::size_t>(i / 8)] |= static_cast<uint8_t>(1u << (7 - i % 8));
    }
  }
  return mask;
}

void SetIcon() {
  if (TXT_ScreenIsTerminal()) return;  // a terminal has no window to carry an icon
  std::array<uint8_t, 128> mask = IconMask(setup_icon_data);
  // SDL only reads the pixels; the surface wraps the constant data without copying it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(const_cast<uint8_t*>(setup_icon_data), setup_icon_w,
                                                  setup_icon_h, 24, setup_icon_w * 3, 0xff, 0xff00, 0xff0000, 0);
  if (surface == nullptr) return;
  SDL_WM_SetIcon(surface, mask.data());
  SDL_FreeSurface(surface);
}

void InitTextscreen() {
  SetDisplayDriver();
  if (TXT_BackendRequest(std::getenv("TEXTSCREEN_BACKEND")) == TXT_BACKEND_INVALID) {
    std::fprintf(stderr, "TEXTSCREEN_BACKEND must be \"sdl\" or \"terminal\"\n");
    std::exit(-1);
  }
  if (!TXT_Init()) {
    std::fprintf(stderr, "Failed to initialize GUI\n");
    // Why, as the text screen says it (the display that could not be opened, the driver that
    // failed).
    const std::string& reason = TXT_InitFailureReason();
    if (!reason.empty()) std::fprintf(stderr, "%s\n", reason.c_str());
    std::exit(-1);
  }
  std::vector<std::string> said = TXT_InitWarnings();
  if (TXT_FellBackToTerminal()) {
    said.emplace_back("No window could be opened: the setup screen is shown in this terminal");
  }
  if (!said.empty()) {
    // Said on the terminal's ordinary screen, where it stays to be read after the program.
    TXT_HandOverScreen();
    for (const std::string& line : said) std::fprintf(stderr, "%s\n", line.c_str());
    TXT_TakeBackScreen();
  }
  TXT_SetDesktopTitle(kSetupTitle);
  SetIcon();
  InstallHelpKey();
  // The engine gets the terminal in its ordinary state while it runs; the screen is repainted
  // whole after it. The window stays whole while the engine runs with it open ("Test", the IWAD
  // detection): a part another window uncovers meanwhile is shown again.
  SetEngineRunHooks({TXT_HandOverScreen, TXT_TakeBackScreen, TXT_WaitShowingScreen});
}

void RestartTextscreen() {
  TXT_Shutdown();
  InitTextscreen();
}

void RunGUI() {
  InitTextscreen();
  MainMenu();
  TXT_GUIMainLoop();
}
