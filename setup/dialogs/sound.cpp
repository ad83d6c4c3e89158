#include "sound.h"

#include "textscreen.h"
#include "txt_dropdown.h"
#include "txt_spinctrl.h"

int sfxVolume = 8;
int musicVolume = 8;
int numChannels = 8;
int snd_musicdevice = 8;
int snd_sfxdevice = 3;
int snd_samplerate = 44100;
int opl_io_port = 0x388;
int use_libsamplerate = 0;

const char* const sfxmode_strings[NUM_SFXMODES] = {"Disabled", "PC speaker", "Digital"};
const char* const musmode_strings[NUM_MUSMODES] = {"Disabled", "OPL (Adlib/SB)", "Native MIDI"};

namespace {

// The variables of the two lists, derived from the devices each time the dialog opens.
int snd_sfxmode = SFXMODE_DISABLED;
int snd_musmode = MUSMODE_DISABLED;

}  // namespace

int SfxModeForDevice(int device) {
  if (device == SNDDEVICE_PCSPEAKER) return SFXMODE_PCSPEAKER;
  // Every card from the Sound Blaster on plays digital effects.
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
  switch (mode) {
    case SFXMODE_DISABLED:
      return SNDDEVICE_NONE;
    case SFXMODE_PCSPEAKER:
      return SNDDEVICE_PCSPEAKER;
    case SFXMODE_DIGITAL:
      return SNDDEVICE_SB;
    default:
      return device;
  }
}

int MusicDeviceForMode(int mode, int device) {
  switch (mode) {
    case MUSMODE_DISABLED:
      return SNDDEVICE_NONE;
    case MUSMODE_OPL:
      return SNDDEVICE_SB;
    case MUSMODE_NATIVE:
      return SNDDEVICE_GENMIDI;
    default:
      return device;
  }
}

void UpdateSndDevices(txt_widget_t*, void*) {
  snd_sfxdevice = SfxDeviceForMode(snd_sfxmode, snd_sfxdevice);
  snd_musicdevice = MusicDeviceForMode(snd_musmode, snd_musicdevice);
}

void ConfigSound() {
  snd_sfxmode = SfxModeForDevice(snd_sfxdevice);
  snd_musmode = MusicModeForDevice(snd_musicdevice);

  txt_window_t* window = TXT_NewWindow("Sound configuration");
  txt_table_t* sfx_table = TXT_NewTable(2);
  txt_table_t* music_table = TXT_NewTable(2);
  TXT_AddWidgets(window, TXT_NewSeparator("Sound effects"), sfx_table, TXT_NewSeparator("Music"),
                 music_table);

  txt_dropdown_list_t* sfx_list = TXT_NewDropdownList(&snd_sfxmode, sfxmode_strings, NUM_SFXMODES);
  TXT_SetColumnWidths(sfx_table, 20, 14);
  TXT_AddWidgets(sfx_table,
                 TXT_NewLabel("Sound effects"), sfx_list,
                 TXT_NewLabel("Sound channels"), TXT_NewSpinControl(&numChannels, kSoundChannelsMin, kSoundChannelsMax),
                 TXT_NewLabel("SFX volume"), TXT_NewSpinControl(&sfxVolume, kVolumeMin, kVolumeMax));

  txt_dropdown_list_t* music_list =
      TXT_NewDropdownList(&snd_musmode, musmode_strings, NUM_MUSMODES);
  TXT_SetColumnWidths(music_table, 20, 14);
  TXT_AddWidgets(music_table,
                 TXT_NewLabel("Music playback"), music_list,
                 TXT_NewLabel("Music volume"), TXT_NewSpinControl(&musicVolume, kVolumeMin, kVolumeMax));

  TXT_SignalConnect(sfx_list, TXT_SIGNAL_CHANGED, UpdateSndDevices, nullptr);
  TXT_SignalConnect(music_list, TXT_SIGNAL_CHANGED, UpdateSndDevices, nullptr);
}
