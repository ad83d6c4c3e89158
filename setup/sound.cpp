/*
 * Defines the sound settings as globals with fixed starting values.
 */
#include "sound.h"

int sfxVolume = 8;
int musicVolume = 8;
int numChannels = 8;
int snd_musicdevice = 8;
int snd_sfxdevice = 3;
int snd_samplerate = 44100;
int opl_io_port = 0x388;
int use_libsamplerate = 0;
