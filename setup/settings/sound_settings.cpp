/*
 * Holds the sound settings as globals that start from built-in values, and translates between
 * stored device numbers and the modes of two lists. A choice enters through ChooseSoundMode, which
 * derives the other list's mode from its stored device; SetSoundModes then writes both devices
 * through the mode tables. The translation loses detail: music devices 2, 3 and 9 share one mode,
 * which stores 3.
 */
#include "sound_settings.h"

#include "settings_table.h"

int sfxVolume = BuiltinInt("sfx_volume");
int musicVolume = BuiltinInt("music_volume");
int numChannels = BuiltinInt("snd_channels");
int snd_musicdevice = BuiltinInt("snd_musicdevice");
int snd_sfxdevice = BuiltinInt("snd_sfxdevice");
int snd_samplerate = BuiltinInt("snd_samplerate");
int opl_io_port = BuiltinInt("opl_io_port");
int use_libsamplerate = BuiltinInt("use_libsamplerate");

const char* const sfxmode_strings[NUM_SFXMODES] = {"Disabled", "PC speaker", "Digital"};
const char* const musmode_strings[NUM_MUSMODES] = {"Disabled", "OPL (Adlib/SB)", "Native MIDI"};
// Every card from the Sound Blaster on plays digital effects, and the Sound Blaster plays OPL
// music; a mode stores that card.
const int sfxmode_devices[NUM_SFXMODES] = {SNDDEVICE_NONE, SNDDEVICE_PCSPEAKER, SNDDEVICE_SB};
const int musmode_devices[NUM_MUSMODES] = {SNDDEVICE_NONE, SNDDEVICE_SB, SNDDEVICE_GENMIDI};

const choices_t sfx_device_choices = {sfxmode_strings, sfxmode_devices, NUM_SFXMODES, SfxModeForDevice};
const choices_t music_device_choices = {musmode_strings, musmode_devices, NUM_MUSMODES, MusicModeForDevice};

// Adlib (2) is neither the PC speaker nor in the range from SNDDEVICE_SB up, so it shows as
// disabled, while 9 shows as digital.
int SfxModeForDevice(int device) {
  if (device == SNDDEVICE_PCSPEAKER) return SFXMODE_PCSPEAKER;
  if (device >= SNDDEVICE_SB) return SFXMODE_DIGITAL;
  return SFXMODE_DISABLED;
}

int MusicModeForDevice(int device) {
  switch (device) {
    case SNDDEVICE_GENMIDI:
      return MUSMODE_NATIVE;
    case SNDDEVICE_ADLIB:
    case SNDDEVICE_SB:
    case SNDDEVICE_AWE32:
      return MUSMODE_OPL;
    default:
      return MUSMODE_DISABLED;
  }
}

int SfxDeviceForMode(int mode, int device) {
  return mode >= 0 && mode < NUM_SFXMODES ? sfxmode_devices[mode] : device;
}

int MusicDeviceForMode(int mode, int device) {
  return mode >= 0 && mode < NUM_MUSMODES ? musmode_devices[mode] : device;
}

void SetSoundModes(int sfx_mode, int music_mode) {
  snd_sfxdevice = SfxDeviceForMode(sfx_mode, snd_sfxdevice);
  snd_musicdevice = MusicDeviceForMode(music_mode, snd_musicdevice);
}

// The address decides, not the value: a pointer to anything but snd_sfxdevice counts as the music
// list. With music at 5, choosing effects mode 2 stores effects 3 and music 0.
void ChooseSoundMode(const int* device, int mode) {
  if (device == &snd_sfxdevice) {
    SetSoundModes(mode, MusicModeForDevice(snd_musicdevice));
  } else {
    SetSoundModes(SfxModeForDevice(snd_sfxdevice), mode);
  }
}
