// The choice of the text screen's back end from TEXTSCREEN_BACKEND, and the window staying the
// back end of the headless screen.
#include <gtest/gtest.h>

#include "support/headless_screen.h"
#include "txt_sdl.h"

namespace {

TEST(ScreenBackend, RequestFromTheEnvironment) {
  struct Case { const char* value; txt_backend_request_t want; };
  static constexpr Case kCases[] = {
      {nullptr, TXT_BACKEND_AUTOMATIC}, {"sdl", TXT_BACKEND_SDL},
      {"terminal", TXT_BACKEND_TERMINAL}, {"", TXT_BACKEND_INVALID},
      {"SDL", TXT_BACKEND_INVALID},      {"terminal ", TXT_BACKEND_INVALID},
      {"curses", TXT_BACKEND_INVALID},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    EXPECT_EQ(TXT_BackendRequest(c.value), c.want);
  }
}

class HeadlessBackend : public txt_test::HeadlessScreen {};

TEST_F(HeadlessBackend, TheWindowIsChosenWhenNothingIsAskedFor) {
  EXPECT_EQ(TXT_ScreenIsTerminal(), 0);
  EXPECT_EQ(TXT_FellBackToTerminal(), 0);
  EXPECT_NE(Surface(), nullptr);
  // Handing the screen over changes nothing for a window.
  SetCell(3, 4, 'x', 0x1F);
  TXT_HandOverScreen();
  TXT_TakeBackScreen();
  TXT_UpdateScreen();
  EXPECT_TRUE(CellShows(3, 4, 'x', 0x0F, 0x01));
}

}  // namespace
