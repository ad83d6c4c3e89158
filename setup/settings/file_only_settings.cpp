/*
 * Starts the settings from the table under their configuration names, which can differ from the
 * variables: showMessages is show_messages.
 */
#include "file_only_settings.h"

#include "settings_table.h"

int showMessages = BuiltinInt("show_messages");
int screenblocks = BuiltinInt("screenblocks");
int detailLevel = BuiltinInt("detaillevel");
int snd_sbport = BuiltinInt("snd_sbport");
int snd_sbirq = BuiltinInt("snd_sbirq");
int snd_sbdma = BuiltinInt("snd_sbdma");
int snd_mport = BuiltinInt("snd_mport");
int usegamma = BuiltinInt("usegamma");

// Holds a value from the start, even if that text is empty.
std::optional<std::string> video_driver = std::string(BuiltinText("video_driver"));
