// The sound and compatibility dialogs: the translation between stored devices and the modes
// shown, and the dialogs driven with clicks and keys on the scripted screen.

#include "sound.h"

#include "compatibility.h"
#include "device_test_fixture.h"

namespace {

// Checks the sound dialog in two layers: first the plain functions that turn stored device numbers
// into modes and back, then the dialog that uses the same modes on the scripted screen. Several
// devices share one mode, so going from device to mode and back can change the number: music
// device 9 is shown as OPL, and OPL is stored as 3. The dialog tests therefore set the device
// globals, open the dialog, and check what is shown apart from what is stored. The compatibility
// dialog's two toggles are checked at the end.
TEST(SoundModes, DevicesAreShownAsModes) {
  struct Case { int device, sfx_mode, music_mode; };
  static constexpr Case kCases[] = {
      {-1, SFXMODE_DISABLED, MUSMODE_DISABLED},   {0, SFXMODE_DISABLED, MUSMODE_DISABLED},
      {1, SFXMODE_PCSPEAKER, MUSMODE_DISABLED},   {2, SFXMODE_DISABLED, MUSMODE_OPL},
      {3, SFXMODE_DIGITAL, MUSMODE_OPL},          {4, SFXMODE_DIGITAL, MUSMODE_DISABLED},
      {5, SFXMODE_DIGITAL, MUSMODE_DISABLED},     {6, SFXMODE_DIGITAL, MUSMODE_DISABLED},
      {7, SFXMODE_DIGITAL, MUSMODE_DISABLED},     {8, SFXMODE_DIGITAL, MUSMODE_NATIVE},
      {9, SFXMODE_DIGITAL, MUSMODE_OPL},          {10, SFXMODE_DIGITAL, MUSMODE_DISABLED},
      {INT32_MIN, SFXMODE_DISABLED, MUSMODE_DISABLED},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.device);
    EXPECT_EQ(SfxModeForDevice(c.device), c.sfx_mode);
    EXPECT_EQ(MusicModeForDevice(c.device), c.music_mode);
  }
}

TEST(SoundModes, ModesAreStoredAsDevices) {
  struct Case { int mode, sfx_device, music_device; };
  // A value that is no mode keeps the device, here 6.
  static constexpr Case kCases[] = {{0, 0, 0}, {1, 1, 3}, {2, 3, 8}, {3, 6, 6}, {-1, 6, 6}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(SfxDeviceForMode(c.mode, 6), c.sfx_device);
    EXPECT_EQ(MusicDeviceForMode(c.mode, 6), c.music_device);
  }
}

class SoundDialogTest : public DeviceDialogTest {
 protected:
  static std::string Shown(const std::string& label) {
    const auto [x, y] = ControlOf(label);
    // 14 cells are just enough for the longest text expected here, "OPL (Adlib/SB)".
    std::string text = Text(x, y, 14);
    // If the cells are all blank, find_last_not_of gives npos, and adding 1 wraps it to 0, so the
    // result is an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // Opens the list beside `label` with a click and chooses entry `target` with the arrow keys.
  static void Choose(const std::string& label, int from, int target) {
    const auto [x, y] = ControlOf(label);
    PushClick(x, y, TXT_MOUSE_CODE_LEFT);
    RunPass();
    // At most one of the two loops runs. The value of `from` must be the entry currently chosen,
    // or the arrows end on the wrong one; when it equals `target`, Enter alone chooses the same
    // entry again.
    for (int i = from; i < target; ++i) Press(KEY_DOWNARROW);
    for (int i = from; i > target; --i) Press(KEY_UPARROW);
    Press(KEY_ENTER);
  }
};

TEST_F(SoundDialogTest, OpeningShowsTheModesAndWritesNoDevice) {
  struct Case { int sfx, music; const char* sfx_shown; const char* music_shown; };
  // Some of these devices can't be chosen in the dialog, such as effects device 5 or music device
  // 7. They are shown as the nearest mode but must keep their numbers as long as nothing is
  // changed.
  static constexpr Case kCases[] = {
      {3, 8, "Digital", "Native MIDI"},   {2, 9, "Disabled", "OPL (Adlib/SB)"},
      {5, 5, "Digital", "Disabled"},      {1, 2, "PC speaker", "OPL (Adlib/SB)"},
      {-4, 7, "Disabled", "Disabled"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.sfx) + " " + std::to_string(c.music));
    snd_sfxdevice = c.sfx;
    snd_musicdevice = c.music;
    ConfigSound();
    RunPass();
    EXPECT_TRUE(ScreenShows("Sound configuration"));
    EXPECT_EQ(Shown("Sound effects"), c.sfx_shown);
    EXPECT_EQ(Shown("Music playback"), c.music_shown);
    Press(KEY_ESCAPE);
    // The window has to be gone before the next case opens its own.
    EXPECT_EQ(TXT_GetActiveWindow(), nullptr);
    EXPECT_EQ(snd_sfxdevice, c.sfx);
    EXPECT_EQ(snd_musicdevice, c.music);
  }
}

TEST_F(SoundDialogTest, EveryChoiceRewritesBothDevices) {
  struct Case {
    const char* name;
    int sfx, music;
    const char* list;
    int from, to;
    int want_sfx, want_music;
    const char* shown;
  };
  // The list positions are the mode numbers. In the case with music device 5, which is shown as
  // Disabled, choosing Digital stores 3 for the effects and also turns the 5 into 0, the device of
  // the mode shown. In the last case effects device 2 becomes 0 in the same way when only the
  // music is changed.
  static constexpr Case kCases[] = {
      {"PC speaker", 3, 8, "Sound effects", 2, 1, 1, 8, "PC speaker"},
      {"Digital", 0, 0, "Sound effects", 0, 2, 3, 0, "Digital"},
      {"Disabled effects", 3, 8, "Sound effects", 2, 0, 0, 8, "Disabled"},
      {"Native MIDI", 3, 0, "Music playback", 0, 2, 3, 8, "Native MIDI"},
      {"OPL chosen again stores the Sound Blaster", 3, 9, "Music playback", 1, 1, 3, 3,
       "OPL (Adlib/SB)"},
      {"an unshown music device goes with any change", 1, 5, "Sound effects", 1, 2, 3, 0,
       "Digital"},
      {"an Adlib effects device goes with a music change", 2, 8, "Music playback", 2, 1, 0, 3,
       "OPL (Adlib/SB)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    snd_sfxdevice = c.sfx;
    snd_musicdevice = c.music;
    ConfigSound();
    RunPass();
    Choose(c.list, c.from, c.to);
    EXPECT_EQ(snd_sfxdevice, c.want_sfx);
    EXPECT_EQ(snd_musicdevice, c.want_music);
    EXPECT_EQ(Shown(c.list), c.shown);
    Press(KEY_ESCAPE);
  }
}

TEST_F(SoundDialogTest, SpinControlsKeepToTheirRanges) {
  struct Case { const char* label; int* variable; int min, max; };
  const Case kCases[] = {
      {"Sound channels", &numChannels, 1, 8},
      {"SFX volume", &sfxVolume, 0, 15},
      {"Music volume", &musicVolume, 0, 15},
  };
  ConfigSound();
  RunPass();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    *c.variable = c.min;
    // The variable was written behind the control's back, so a pass is needed before the screen
    // shows the new value.
    RunPass();
    const auto [x, y] = ControlOf(c.label);
    PushClick(x, y, TXT_MOUSE_CODE_LEFT);  // the left arrow; the control takes the selection
    RunPass();
    // The click asks for one step below the minimum, which must leave the value alone.
    EXPECT_EQ(*c.variable, c.min);
    // This loop presses once more than the range needs: 8 times for 1 to 8, where 7 would reach
    // the top. The extra press checks that the value stops at the maximum.
    for (int i = c.min; i <= c.max; ++i) Press(KEY_RIGHTARROW);
    EXPECT_EQ(*c.variable, c.max);
    EXPECT_NE(Text(x, y, 14).find(std::to_string(c.max)), std::string::npos);
  }
}

class CompatibilityDialogTest : public DeviceDialogTest {};

TEST_F(CompatibilityDialogTest, TheTwoLimitsToggle) {
  CompatibilitySettings();
  RunPass();
  EXPECT_TRUE(ScreenShows("Compatibility"));
  const auto save = Find("Vanilla savegame limit");
  const auto demo = Find("Vanilla demo limit");
  // Both labels must be found before the positions are dereferenced below.
  ASSERT_TRUE(save && demo);
  EXPECT_LT(save->second, demo->second);
  // The mark is in the third cell to the left of the label: 0x07 when the limit is on and a space
  // when it is off.
  EXPECT_EQ(Char(save->first - 3, save->second), 0x07);  // checked

  ClickText("Vanilla demo limit");
  EXPECT_EQ(vanilla_demo_limit, 0);
  // The two boxes write separate variables, so switching off the demo limit leaves the savegame
  // limit on.
  EXPECT_EQ(vanilla_savegame_limit, 1);
  EXPECT_EQ(Char(demo->first - 3, demo->second), ' ');
  ClickText("Vanilla savegame limit");
  EXPECT_EQ(vanilla_savegame_limit, 0);
  ClickText("Vanilla savegame limit");
  EXPECT_EQ(vanilla_savegame_limit, 1);
  EXPECT_TRUE(ScreenShows("ESC=Close"));
}

}  // namespace
