// Start-up: the configuration phase (defaults, then the files over them) and the interface
// phase (the text screen with its title and icon, the main menu, the main loop).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "file_only_settings.h"
#include "multiplayer_settings.h"

inline constexpr const char* kSetupTitle = "quelix Setup ver 2012.02.05-1.6.0";

// The configuration phase: the start-up defaults, the configuration directory, then the files
// over them; runs with myargc/myargv already set.
void InitConfig();

// The interface phase: returns when the main loop ends.
void RunGUI();

// Opens the text screen with the title and the icon, or ends the program with status -1 and
// "Failed to initialize GUI".
void InitTextscreen();
void RestartTextscreen();

// The video driver rule: a driver the user's environment names wins over the setting. The
// environment is looked at on the first call only, so a driver this rule itself put there does
// not count as the user's.
class DisplayDriverChoice {
 public:
  void Apply(const std::optional<std::string>& setting);

 private:
  bool first_time_ = true;
  bool system_video_env_set_ = false;
};
void SetDisplayDriver();

// The icon's transparency mask: one bit a pixel, most significant first, 4 bytes a row; a bit is
// set for every pixel that is not exactly black.
std::array<uint8_t, 128> IconMask(const uint8_t* rgb_data);
void SetIcon();
