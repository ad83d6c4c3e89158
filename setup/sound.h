// The sound dialog: sound effect and music devices, volumes and channels.
#pragma once

// Settings edited here; the configuration store loads and saves them.
extern int sfxVolume;
extern int musicVolume;
extern int numChannels;
extern int snd_musicdevice;
extern int snd_sfxdevice;
extern int snd_samplerate;
extern int opl_io_port;
extern int use_libsamplerate;
