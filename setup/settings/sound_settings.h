// The settings the sound dialog edits: sound effect and music devices, volumes and channels.
//
// The files store devices as numbers of the engine's list of sound cards; the dialog offers
// three modes for each and translates both ways. A device the modes cannot express keeps its
// number until the user changes either mode; every change then rewrites both devices from the
// two modes shown.
#pragma once

extern int sfxVolume;
extern int musicVolume;
extern int numChannels;
extern int snd_musicdevice;
extern int snd_sfxdevice;
extern int snd_samplerate;
extern int opl_io_port;
extern int use_libsamplerate;

// The engine's sound devices, as the files store them.
enum snddevice_t : int {
  SNDDEVICE_NONE = 0,
  SNDDEVICE_PCSPEAKER = 1,
  SNDDEVICE_ADLIB = 2,
  SNDDEVICE_SB = 3,
  SNDDEVICE_PAS = 4,
  SNDDEVICE_GUS = 5,
  SNDDEVICE_WAVEBLASTER = 6,
  SNDDEVICE_SOUNDCANVAS = 7,
  SNDDEVICE_GENMIDI = 8,
  SNDDEVICE_AWE32 = 9,
};

// The modes of the dialog's two lists, which are also their indices.
enum sfxmode_t : int {
  SFXMODE_DISABLED = 0,
  SFXMODE_PCSPEAKER = 1,
  SFXMODE_DIGITAL = 2,
  NUM_SFXMODES = 3,
};

enum musmode_t : int {
  MUSMODE_DISABLED = 0,
  MUSMODE_OPL = 1,
  MUSMODE_NATIVE = 2,
  NUM_MUSMODES = 3,
};

// What each list shows, by mode, and the device each mode stores.
extern const char* const sfxmode_strings[NUM_SFXMODES];
extern const char* const musmode_strings[NUM_MUSMODES];
extern const int sfxmode_devices[NUM_SFXMODES];
extern const int musmode_devices[NUM_MUSMODES];

// The mode a stored device is shown as.
int SfxModeForDevice(int device);
int MusicModeForDevice(int device);

// The device a mode stores; a value that is no mode keeps `device`.
int SfxDeviceForMode(int mode, int device);
int MusicDeviceForMode(int mode, int device);

// What a choice in either list does: both devices are rewritten from the two modes shown.
void SetSoundModes(int sfx_mode, int music_mode);

// The same for the mode `mode` chosen in the list of `device` (snd_sfxdevice or
// snd_musicdevice), the other list showing the mode its device stands for.
void ChooseSoundMode(const int* device, int mode);
