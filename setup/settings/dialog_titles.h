// The titles of the dialogs' windows. A setting names the dialog that edits it by its title
// (settings_table.h), and quelix-config names the dialog the same way when it says what a
// setting accepts.
#pragma once

inline constexpr const char* kDisplayDialog = "Display Configuration";
inline constexpr const char* kAdvancedDisplayWindow = "Advanced display options";
inline constexpr const char* kJoystickDialog = "Joystick configuration";
inline constexpr const char* kKeyboardDialog = "Keyboard configuration";
inline constexpr const char* kOtherKeysWindow = "Other keys";
inline constexpr const char* kMouseDialog = "Mouse configuration";
inline constexpr const char* kMoreMouseButtonsWindow = "Additional mouse buttons";
inline constexpr const char* kSoundDialog = "Sound configuration";
inline constexpr const char* kCompatibilityDialog = "Compatibility";
inline constexpr const char* kMultiplayerDialog = "Multiplayer Configuration";
