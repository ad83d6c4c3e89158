// The main menu's entries of the device dialogs.

#include "mainmenu.h"

#include "device_test_fixture.h"
#include "support/sdl_dummy_display.h"

namespace {

class DeviceMenuTest : public DeviceDialogTest {
 protected:
  // The display dialog reads the display's modes and depth from SDL.
  txt_test::SdlDummyDisplay display_;
};

TEST_F(DeviceMenuTest, TheMainMenuOpensEachDialog) {
  struct Case { const char* button; const char* title; };
  static constexpr Case kCases[] = {
      {"Configure Display", "Display Configuration"},
      {"Configure Joystick", "Joystick configuration"},
      {"Configure Sound", "Sound configuration"},
      {"Compatibility", "Compatibility"},
  };
  MainMenu();
  txt_window_t* menu = TXT_GetActiveWindow();
  RunPass();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    ClickText(c.button);
    ASSERT_NE(TXT_GetActiveWindow(), menu);
    // The title row of the new window, just inside its frame, not the menu's button.
    const txt_window_t* dialog = TXT_GetActiveWindow();
    EXPECT_NE(Text(dialog->window_x, dialog->window_y + 1, static_cast<int>(dialog->window_w)).find(c.title),
              std::string::npos);
    Press(KEY_ESCAPE);
    EXPECT_EQ(TXT_GetActiveWindow(), menu);
  }
}

}  // namespace
