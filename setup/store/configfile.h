// The configuration store: every setting the program reads and writes, and the engine's two
// configuration files that hold them. The engine reads the same files, so the key names, the
// value forms and the scan-code translation of key bindings are fixed; see configfile.cpp.
//
// String settings are `std::optional<std::string>`: unset (std::nullopt) differs from empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum default_type_t : int32_t {
  DEFAULT_INT = 0,      // written "%i"
  DEFAULT_INT_HEX = 1,  // written "0x%x"
  DEFAULT_STRING = 2,   // written between double quotes; location is a std::optional<std::string>
  DEFAULT_FLOAT = 3,    // written "%f"; location is a float
  DEFAULT_KEY = 4,      // a key code, written as a keyboard scan code
};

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
  std::optional<std::string> filename;  // unset until M_LoadDefaults
};

extern default_collection_t brask_defaults;  // the main file
extern default_collection_t extra_defaults;  // the extra file

// The configuration directory with its trailing "/", or empty (files in the current directory).
extern std::string configdir;

// Settings that no dialog shows; they are carried from file to file unchanged.
extern int showMessages;
extern int screenblocks;
extern int detailLevel;
extern int snd_sbport;
extern int snd_sbirq;
extern int snd_sbdma;
extern int snd_mport;
extern int usegamma;

// Scan code (IBM PC set 1, 0 to 127) to key code; 0 stands for no key. Defined with the file
// format, in config_text.cpp.
extern const int32_t scantokey[128];

// The hook for platform-specific changes to built-in defaults; nothing changes on this platform.
void M_ApplyPlatformDefaults();

void M_SetConfigDir();
int32_t M_MakeDirectory(const char* path);  // 0 on success, -1 on failure (existing included)
void M_LoadDefaults();

// Each save replaces the file as a whole or leaves it exactly as it was: a failure prints one
// line on standard error naming the file and the reason, and answers false.
bool M_SaveDefaults();
// The lines of the saves that failed since the last call ("Failed to save FILE: REASON"), for
// a window that shows them while the screen is open; the list is emptied.
std::vector<std::string> M_TakeSaveFailures();
bool M_SaveMainDefaults(const char* filename);
bool M_SaveExtraDefaults(const char* filename);

// Reading and writing one file; exposed for the store's own tests.
// A configuration file larger than this is not read, as if it could not be opened.
inline constexpr std::uintmax_t kMaxConfigFileSize = std::uintmax_t{64} << 20;

void LoadDefaultCollection(default_collection_t* collection);
bool SaveDefaultCollection(default_collection_t* collection);
// The number a value's text stands for, as the engine reads it; part of the file format.
int32_t ParseIntParameter(const char* text);
