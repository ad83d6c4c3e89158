// A GoogleTest fixture that opens the real text screen on the scripted back end
// (scripted_backend.h): tests queue input codes and pointer cells, run the toolkit, and check
// the cell buffer and what the back end was last handed to show.
//
//   class MyWidget : public txt_test::ScriptedScreen {};
//   TEST_F(MyWidget, EnterPressesIt) {
//     ...draw...
//     QueueKey(KEY_ENTER);
//     TXT_DispatchEvents();
//     EXPECT_EQ(Text(2, 3, 5), "Hello");
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_backend.h"
#include "txt_sdl.h"

namespace txt_test {

class ScriptedScreen : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The buffer. Row answers all 80 character bytes of row y; Text a part of a row.
  static std::string Row(int y);
  static std::string Text(int x, int y, int w);
  static int Char(int x, int y);
  static int Attr(int x, int y);
  static void SetCell(int x, int y, int ch, int attr);
  static void FillScreen(int ch, int attr);

  // The same, of the cells as the back end was last handed them to show.
  static std::string ShownRow(int y);
  static std::string ShownText(int x, int y, int w);
  static int ShownChar(int x, int y);
  static int ShownAttr(int x, int y);

  // Input, queued on the scripted back end (see there).
  static void QueueKey(int code) { ScriptedBackend::QueueKey(code); }
  static void QueueKey(int mapped, int unmapped) { ScriptedBackend::QueueKey(mapped, unmapped); }
  static void QueueMove(int x, int y) { ScriptedBackend::QueueMove(x, y); }
  static void QueueButton(int x, int y, int code) { ScriptedBackend::QueueButton(x, y, code); }
  static int Pending() { return ScriptedBackend::Pending(); }

  // Every input code TXT_GetChar gives until the queue is empty.
  static std::vector<int> ReadCodes();
};

}  // namespace txt_test
