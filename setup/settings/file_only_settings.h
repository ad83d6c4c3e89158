// The settings no dialog shows. They are carried from file to file unchanged, and quelix-config
// sets them to any value of their type.
#pragma once

#include <optional>
#include <string>

extern int showMessages;
extern int screenblocks;
extern int detailLevel;
extern int snd_sbport;
extern int snd_sbirq;
extern int snd_sbdma;
extern int snd_mport;
extern int usegamma;

// The SDL video driver to use, or empty for SDL's own choice.
extern std::optional<std::string> video_driver;
