// The configuration store. Each of the engine's two files is one table of entries; an entry
// names a key of the file, the type of its value and the variable that holds it. Reading applies
// every recognised item over the current values; writing writes every entry, in table order,
// each on its own line with the value in column 31.
//
// The format of the files' text, the scan-code translation of key bindings included, is in
// config_text.cpp; config_io.cpp puts the text on the disk.

#include "configfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <iterator>

#include "compatibility.h"
#include "config_io.h"
#include "config_text.h"
#include "display.h"
#include "joystick.h"
#include "keyboard.h"
#include "m_argv.h"
#include "startup.h"
#include "mouse.h"
#include "multiplayer.h"
#include "sound.h"

static_assert(sizeof(int) == 4, "settings are 32-bit integers");

int showMessages = 1;
int screenblocks = 9;
int detailLevel = 0;
int snd_sbport = 0;
int snd_sbirq = 0;
int snd_sbdma = 0;
int snd_mport = 0;
int usegamma = 0;

std::string configdir;

namespace {

constexpr default_t Int(const char* name, int* location) { return {name, location, DEFAULT_INT, 0, 0}; }
constexpr default_t Hex(const char* name, int* location) { return {name, location, DEFAULT_INT_HEX, 0, 0}; }
constexpr default_t Key(const char* name, int* location) { return {name, location, DEFAULT_KEY, 0, 0}; }
constexpr default_t Float(const char* name, float* location) { return {name, location, DEFAULT_FLOAT, 0, 0}; }
constexpr default_t String(const char* name, std::optional<std::string>* location) {
  return {name, location, DEFAULT_STRING, 0, 0};
}

default_t brask_defaults_list[] = {
    Int("mouse_sensitivity", &mouseSensitivity),
    Int("sfx_volume", &sfxVolume),
    Int("music_volume", &musicVolume),
    Int("show_messages", &showMessages),
    Key("key_right", &key_right),
    Key("key_left", &key_left),
    Key("key_up", &key_up),
    Key("key_down", &key_down),
    Key("key_strafeleft", &key_strafeleft),
    Key("key_straferight", &key_straferight),
    Key("key_fire", &key_fire),
    Key("key_use", &key_use),
    Key("key_strafe", &key_strafe),
    Key("key_speed", &key_speed),
    Int("use_mouse", &usemouse),
    Int("mouseb_fire", &mousebfire),
    Int("mouseb_strafe", &mousebstrafe),
    Int("mouseb_forward", &mousebforward),
    Int("use_joystick", &usejoystick),
    Int("joyb_fire", &joybfire),
    Int("joyb_strafe", &joybstrafe),
    Int("joyb_use", &joybuse),
    Int("joyb_speed", &joybspeed),
    Int("screenblocks", &screenblocks),
    Int("detaillevel", &detailLevel),
    Int("snd_channels", &numChannels),
    Int("snd_musicdevice", &snd_musicdevice),
    Int("snd_sfxdevice", &snd_sfxdevice),
    Int("snd_sbport", &snd_sbport),
    Int("snd_sbirq", &snd_sbirq),
    Int("snd_sbdma", &snd_sbdma),
    Int("snd_mport", &snd_mport),
    Int("usegamma", &usegamma),
    String("chatmacro0", &chat_macros[0]),
    String("chatmacro1", &chat_macros[1]),
    String("chatmacro2", &chat_macros[2]),
    String("chatmacro3", &chat_macros[3]),
    String("chatmacro4", &chat_macros[4]),
    String("chatmacro5", &chat_macros[5]),
    String("chatmacro6", &chat_macros[6]),
    String("chatmacro7", &chat_macros[7]),
    String("chatmacro8", &chat_macros[8]),
    String("chatmacro9", &chat_macros[9]),
};

default_t extra_defaults_list[] = {
    Int("autoadjust_video_settings", &autoadjust_video_settings),
    Int("fullscreen", &fullscreen),
    Int("aspect_ratio_correct", &aspect_ratio_correct),
    Int("startup_delay", &startup_delay),
    Int("screen_width", &screen_width),
    Int("screen_height", &screen_height),
    Int("screen_bpp", &screen_bpp),
    Int("grabmouse", &grabmouse),
    Int("novert", &novert),
    Float("mouse_acceleration", &mouse_acceleration),
    Int("mouse_threshold", &mouse_threshold),
    Int("snd_samplerate", &snd_samplerate),
    Hex("opl_io_port", &opl_io_port),
    Int("show_enbrask", &show_enbrask),
    Int("vanilla_savegame_limit", &vanilla_savegame_limit),
    Int("vanilla_demo_limit", &vanilla_demo_limit),
    Int("vanilla_keyboard_mapping", &vanilla_keyboard_mapping),
    String("player_name", &net_player_name),
    String("video_driver", &video_driver),
    Int("joystick_index", &joystick_index),
    Int("joystick_x_axis", &joystick_x_axis),
    Int("joystick_x_invert", &joystick_x_invert),
    Int("joystick_y_axis", &joystick_y_axis),
    Int("joystick_y_invert", &joystick_y_invert),
    Int("joyb_strafeleft", &joybstrafeleft),
    Int("joyb_straferight", &joybstraferight),
    Int("joyb_prevweapon", &joybprevweapon),
    Int("joyb_nextweapon", &joybnextweapon),
    Int("dclick_use", &dclick_use),
    Int("mouseb_strafeleft", &mousebstrafeleft),
    Int("mouseb_straferight", &mousebstraferight),
    Int("mouseb_use", &mousebuse),
    Int("mouseb_backward", &mousebbackward),
    Int("mouseb_prevweapon", &mousebprevweapon),
    Int("mouseb_nextweapon", &mousebnextweapon),
    Int("use_libsamplerate", &use_libsamplerate),
    Key("key_pause", &key_pause),
    Key("key_menu_activate", &key_menu_activate),
    Key("key_menu_up", &key_menu_up),
    Key("key_menu_down", &key_menu_down),
    Key("key_menu_left", &key_menu_left),
    Key("key_menu_right", &key_menu_right),
    Key("key_menu_back", &key_menu_back),
    Key("key_menu_forward", &key_menu_forward),
    Key("key_menu_confirm", &key_menu_confirm),
    Key("key_menu_abort", &key_menu_abort),
    Key("key_menu_help", &key_menu_help),
    Key("key_menu_save", &key_menu_save),
    Key("key_menu_load", &key_menu_load),
    Key("key_menu_volume", &key_menu_volume),
    Key("key_menu_detail", &key_menu_detail),
    Key("key_menu_qsave", &key_menu_qsave),
    Key("key_menu_endgame", &key_menu_endgame),
    Key("key_menu_messages", &key_menu_messages),
    Key("key_menu_qload", &key_menu_qload),
    Key("key_menu_quit", &key_menu_quit),
    Key("key_menu_gamma", &key_menu_gamma),
    Key("key_spy", &key_spy),
    Key("key_menu_incscreen", &key_menu_incscreen),
    Key("key_menu_decscreen", &key_menu_decscreen),
    Key("key_map_toggle", &key_map_toggle),
    Key("key_map_north", &key_map_north),
    Key("key_map_south", &key_map_south),
    Key("key_map_east", &key_map_east),
    Key("key_map_west", &key_map_west),
    Key("key_map_zoomin", &key_map_zoomin),
    Key("key_map_zoomout", &key_map_zoomout),
    Key("key_map_maxzoom", &key_map_maxzoom),
    Key("key_map_follow", &key_map_follow),
    Key("key_map_grid", &key_map_grid),
    Key("key_map_mark", &key_map_mark),
    Key("key_map_clearmark", &key_map_clearmark),
    Key("key_weapon1", &key_weapon1),
    Key("key_weapon2", &key_weapon2),
    Key("key_weapon3", &key_weapon3),
    Key("key_weapon4", &key_weapon4),
    Key("key_weapon5", &key_weapon5),
    Key("key_weapon6", &key_weapon6),
    Key("key_weapon7", &key_weapon7),
    Key("key_weapon8", &key_weapon8),
    Key("key_prevweapon", &key_prevweapon),
    Key("key_nextweapon", &key_nextweapon),
    Key("key_message_refresh", &key_message_refresh),
    Key("key_demo_quit", &key_demo_quit),
    Key("key_multi_msg", &key_multi_msg),
    Key("key_multi_msgplayer1", &key_multi_msgplayer[0]),
    Key("key_multi_msgplayer2", &key_multi_msgplayer[1]),
    Key("key_multi_msgplayer3", &key_multi_msgplayer[2]),
    Key("key_multi_msgplayer4", &key_multi_msgplayer[3]),
};

static_assert(std::size(brask_defaults_list) == 43);
static_assert(std::size(extra_defaults_list) == 89);

bool SaveCollectionTo(default_collection_t& collection, const std::optional<std::string>& filename) {
  const std::optional<std::string> own = collection.filename;
  collection.filename = filename;
  const bool saved = SaveDefaultCollection(&collection);
  collection.filename = own;
  return saved;
}

}  // namespace

default_collection_t brask_defaults = {brask_defaults_list, static_cast<int32_t>(std::size(brask_defaults_list)),
                                       std::nullopt};
default_collection_t extra_defaults = {extra_defaults_list, static_cast<int32_t>(std::size(extra_defaults_list)),
                                       std::nullopt};

void M_ApplyPlatformDefaults() {}

void LoadDefaultCollection(default_collection_t* collection) {
  if (!collection->filename) return;
  // Whatever cannot be read, for any reason, counts as a missing file.
  const std::optional<std::string> text = ReadRegularFile(*collection->filename, kMaxConfigFileSize);
  if (text) ParseCollection(*collection, *text);
}

namespace {
std::vector<std::string> save_failures;
}  // namespace

bool SaveDefaultCollection(default_collection_t* collection) {
  if (!collection->filename) return false;
  const save_result_t saved = SaveFileExplained(*collection->filename, FormatCollection(*collection));
  for (const std::string& note : saved.notes) std::fprintf(stderr, "Saved %s, but %s\n", collection->filename->c_str(), note.c_str());
  if (saved.error != 0) {
    std::string line = "Failed to save " + *collection->filename + ": " + std::strerror(saved.error);
    if (!saved.reason.empty()) line += " (" + saved.reason + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
    save_failures.push_back(line);
    return false;
  }
  return true;
}

std::vector<std::string> M_TakeSaveFailures() { return std::exchange(save_failures, {}); }

int32_t M_MakeDirectory(const char* path) { return mkdir(path, 0755) == 0 ? 0 : -1; }

void M_SetConfigDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) {
    configdir.clear();
    return;
  }
  configdir = std::string(home) + "/.quelix/";
  M_MakeDirectory(configdir.c_str());
}

void M_LoadDefaults() {
  const int32_t main_option = M_CheckParm("-config");
  if (main_option > 0 && main_option < myargc - 1) {
    brask_defaults.filename = myargv[main_option + 1];
    std::printf("\tdefault file: %s\n", brask_defaults.filename->c_str());
  } else {
    brask_defaults.filename = configdir + "default.cfg";
  }

  const int32_t extra_option = M_CheckParm("-extraconfig");
  if (extra_option > 0 && extra_option < myargc - 1) {
    extra_defaults.filename = myargv[extra_option + 1];
    std::printf("        extra configuration file: %s\n", extra_defaults.filename->c_str());
  } else {
    extra_defaults.filename = configdir + "qlx-brask.cfg";
  }

  LoadDefaultCollection(&brask_defaults);
  LoadDefaultCollection(&extra_defaults);
}

bool M_SaveDefaults() {
  const bool main_saved = SaveDefaultCollection(&brask_defaults);
  const bool extra_saved = SaveDefaultCollection(&extra_defaults);
  return main_saved && extra_saved;
}

bool M_SaveMainDefaults(const char* filename) { return SaveCollectionTo(brask_defaults, std::string(filename)); }

bool M_SaveExtraDefaults(const char* filename) { return SaveCollectionTo(extra_defaults, std::string(filename)); }
