// Scenario tests of the device dialogs: every setting at its built-in value, the real text
// screen on the scripted back end, and helpers that find and click what a user would see.
#pragma once

#include <algorithm>
#include <cstdint>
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

  // Whether `text` is drawn inside the frame of the top window.
  static bool TopWindowShows(const std::string& text) {
    const txt_window_t* window = TXT_GetActiveWindow();
    if (window == nullptr) return false;
    for (uint32_t dy = 0; dy < window->window_h; ++dy) {
      const int y = window->window_y + static_cast<int>(dy);
      if (y < 0 || y >= 25) continue;
      const int x0 = std::max(window->window_x, 0);
      const int x1 = std::min(window->window_x + static_cast<int>(window->window_w), 80);
      if (x1 > x0 && Text(x0, y, x1 - x0).find(text) != std::string::npos) return true;
    }
    return false;
  }

  // A left click on the first cell of `text`, and one pass of the main loop.
  static void ClickText(const std::string& text) {
    const auto cell = Find(text);
    ASSERT_TRUE(cell.has_value()) << "not on the screen: " << text;
    PushClick(cell->first, cell->second, TXT_MOUSE_CODE_LEFT);
    RunPass();
  }

  // A key press (its code) and one pass of the main loop.
  static void Press(int code) {
    PushKey(code);
    RunPass();
  }

  // The cell of the control beside a row label: `offset` columns right of the label, on the
  // lowest row showing it (a separator sharing the label lies above its rows).
  static std::pair<int, int> ControlOf(const std::string& label, int offset = 20) {
    for (int y = 24; y >= 0; --y) {
      const auto x = Row(y).find(label);
      if (x != std::string::npos) return {static_cast<int>(x) + offset, y};
    }
    ADD_FAILURE() << "no row " << label;
    return {0, 0};
  }

  // What the row of `label` shows from the label's column on, `n` characters.
  static std::string RowAfter(const std::string& label, int n) {
    const auto cell = Find(label);
    if (!cell) return "";
    return Text(cell->first, cell->second, n);
  }
};
