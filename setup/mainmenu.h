// The program's start-up and its main menu.
#pragma once

#include <optional>
#include <string>

// The SDL video driver to use, or empty for SDL's own choice; read from the extra file.
extern std::optional<std::string> video_driver;

// The configuration phase of start-up: built-in defaults, the environment's defaults, then the
// configuration files over them. Runs with myargc/myargv already set.
void InitConfig();

void SetChatMacroDefaults();
void SetPlayerNameDefault();
