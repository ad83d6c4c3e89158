/*
 * Lets the user pick sound devices by mode while the settings hold device numbers. ConfigSound
 * turns the two numbers into modes, and the drop-down lists edit those modes. A change in either
 * list calls UpdateSndDevices, which passes both modes to SetSoundModes. The volumes and the
 * channel count need no such step: their spin controls are bound to the settings themselves.
 */
#include "sound.h"

#include "setting_help.h"
#include "setting_widgets.h"
#include "textscreen.h"
#include "txt_dropdown.h"
#include "txt_spinctrl.h"

namespace {

// The variables of the two lists, derived from the devices each time the dialog opens.
int snd_sfxmode = SFXMODE_DISABLED;
// These live at file scope because the lists hold their addresses after ConfigSound has returned.
int snd_musmode = MUSMODE_DISABLED;

}  // namespace

void UpdateSndDevices(txt_widget_t*, void*) { SetSoundModes(snd_sfxmode, snd_musmode); }

void ConfigSound() {
  // Done before the lists are built, so that they open on the current devices and not on modes
  // left from an earlier opening.
  snd_sfxmode = SfxModeForDevice(snd_sfxdevice);
  snd_musmode = MusicModeForDevice(snd_musicdevice);

  txt_window_t* window = TXT_NewWindow(kSoundDialog);
  txt_table_t* sfx_table = TXT_NewTable(2);
  txt_table_t* music_table = TXT_NewTable(2);
  TXT_AddWidgets(window, TXT_NewSeparator("Sound effects"), sfx_table, TXT_NewSeparator("Music"),
                 music_table);

  txt_dropdown_list_t* sfx_list = TXT_NewDropdownList(&snd_sfxmode, sfx_device_choices.labels, sfx_device_choices.count);
  TXT_SetColumnWidths(sfx_table, 20, 14);
  TXT_AddWidgets(sfx_table,
                 TXT_NewLabel(SettingLabel(&snd_sfxdevice)), sfx_list,
                 TXT_NewLabel(SettingLabel(&numChannels)), NewSettingSpinControl(&numChannels),
                 TXT_NewLabel(SettingLabel(&sfxVolume)), NewSettingSpinControl(&sfxVolume));

  txt_dropdown_list_t* music_list =
      TXT_NewDropdownList(&snd_musmode, music_device_choices.labels, music_device_choices.count);
  TXT_SetColumnWidths(music_table, 20, 14);
  TXT_AddWidgets(music_table,
                 TXT_NewLabel(SettingLabel(&snd_musicdevice)), music_list,
                 TXT_NewLabel(SettingLabel(&musicVolume)), NewSettingSpinControl(&musicVolume));

  // The lists edit the modes; their help is that of the devices the modes store.
  AttachSettingHelp(sfx_list, FactsOf(&snd_sfxdevice));
  AttachSettingHelp(music_list, FactsOf(&snd_musicdevice));
  // Connected after the modes are set, and assigning them above goes through no widget, so
  // building the dialog does not call the handler.
  TXT_SignalConnect(sfx_list, TXT_SIGNAL_CHANGED, UpdateSndDevices, nullptr);
  TXT_SignalConnect(music_list, TXT_SIGNAL_CHANGED, UpdateSndDevices, nullptr);
}
