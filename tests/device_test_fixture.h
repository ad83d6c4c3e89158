// Scenario tests of the device dialogs: every setting at its built-in value, the real text
// screen under SDL's dummy driver, and helpers that find and click what a user would see.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "config_test_support.h"
#include "widget_test_fixture.h"

class DeviceDialogTest : public WidgetTest {
 protected:
  void SetUp() override {
    RestoreBuiltInConfig();
    WidgetTest::SetUp();
  }
  void TearDown() override {
    WidgetTest::TearDown();
    RestoreBuiltInConfig();
  }

  // The first cell, top row first, where `text` is drawn.
  static std::optional<std::pair<int, int>> Find(const std::string& text) {
    for (int y = 0; y < 25; ++y) {
      const std::string::size_type x = Row(y).find(text);
      if (x != std::string::npos) return std::make_pair(static_cast<int>(x), y);
    }
    return std::nullopt;
  }

  static bool ScreenShows(const std::string& text) { return Find(text).has_value(); }

  // A left click on the first cell of `text`, and one pass of the main loop.
  static void ClickText(const std::string& text) {
    const auto cell = Find(text);
    ASSERT_TRUE(cell.has_value()) << "not on the screen: " << text;
    PushClick(cell->first, cell->second, SDL_BUTTON_LEFT);
    RunPass();
  }

  static void Press(SDLKey sym, Uint16 unicode = 0) {
    PushKey(sym, unicode);
    RunPass();
  }

  // What the row of `label` shows from the label's column on, `n` characters.
  static std::string RowAfter(const std::string& label, int n) {
    const auto cell = Find(label);
    if (!cell) return "";
    return Text(cell->first, cell->second, n);
  }
};
