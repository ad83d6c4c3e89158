// The configuration store: the engine's two configuration files and the settings they hold.
// The engine reads the same files, so the key names, the value forms and the scan-code
// translation of key bindings are fixed; see config_text.cpp.
//
// Each file is one collection of entries, built from the settings' table (settings_table.h):
// an entry names a key of the file, the type of its value and the variable that holds it.
//
// The store prints nothing: loading and saving answer what they did and why, and each program
// tells the user what it chooses to (the setup program through its own calls, dialogs/
// program_config.h; quelix-config through its command line).
//
// String settings are `std::optional<std::string>`: unset (std::nullopt) differs from empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings_table.h"

struct default_t {
  const char* name;  // the key, spelled exactly as in the file
  void* location;    // the variable; its type follows `type`
  default_type_t type;
  int32_t untranslated;         // DEFAULT_KEY: the number read from the file, 0 while none was read
  int32_t original_translated;  // DEFAULT_KEY: the key code that number was translated to
};

struct default_collection_t {
  default_t* defaults;
  int32_t numdefaults;
  std::optional<std::string> filename;  // unset until the files are loaded
};

extern default_collection_t brask_defaults;  // the main file
extern default_collection_t extra_defaults;  // the extra file

// The configuration directory with its trailing "/", or empty (files in the current directory).
extern std::string configdir;

// Scan code (IBM PC set 1, 0 to 127) to key code; 0 stands for no key. Defined with the file
// format, in config_text.cpp.
extern const int32_t scantokey[128];

// The hook for platform-specific changes to built-in defaults; nothing changes on this platform.
void M_ApplyPlatformDefaults();

// The start-up defaults, before any file is read: the platform's, the chat macros' texts and
// the player name from the environment.
void ApplyStartupDefaults();

// Settles `configdir` from HOME ($HOME/.quelix/, or empty without HOME) and makes the folder
// when it is not there (mode 0755).
void M_SetConfigDir();
// Settles `configdir` as M_SetConfigDir does, without making the folder: for a reader that
// writes nothing.
void M_FindConfigDir();
int32_t M_MakeDirectory(const char* path);  // 0 on success, -1 on failure (existing included)

// A file that exists but cannot be read, and why.
struct unreadable_file_t {
  std::string path;
  std::string reason;
};

// What loading the two files did.
struct config_load_t {
  // The notes the setup program prints for files named on the command line, one line each
  // without its line feed ("\tdefault file: FILE", "        extra configuration file: FILE").
  std::vector<std::string> notes;
  // The files that exist but could not be read; their settings keep the values they had.
  std::vector<unreadable_file_t> unreadable;
  // When another program kept the files' lock for all the time the load waited (a save of its
  // that does not end), what it kept: "another program kept FILE.lock locked for 2 s". The files
  // were read without the lock then, and a load for a change holds no lock.
  std::optional<std::string> busy;
  // A save that was stopped part of the way (the program killed), which this load undid first:
  // the lines to tell of each file it could not put back as it was (StoppedSaveNotUndoneLine).
  std::vector<std::string> stopped_save;
};

// Why the files are loaded: to be read (their lock is held shared while they are read, for at
// most kReadLockWait of waiting), or to be changed and saved (held exclusive from before they
// are read to the end of the one save, SaveConfigFiles, for at most kSaveLockWait of waiting),
// so that no other save comes in between and no change made elsewhere is lost.
enum class config_access_t { reading, changing };

// Settles both collections' file names ("-config" and "-extraconfig" of myargv, else the
// configuration directory's default.cfg and qlx-brask.cfg) and loads the main file, then the
// extra file, over the current values. What they held is remembered for the save
// (config_loaded.h).
config_load_t LoadConfigFiles(config_access_t access = config_access_t::reading);

// Reading one file. A configuration file larger than this is not read, as if it could not be
// opened.
inline constexpr std::uintmax_t kMaxConfigFileSize = std::uintmax_t{64} << 20;

void LoadDefaultCollection(default_collection_t* collection);

// The number a value's text stands for, as the engine reads it; part of the file format.
int32_t ParseIntParameter(const char* text);
