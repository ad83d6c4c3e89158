// A fixture for scenario tests of the binding widgets and the keyboard and mouse dialogs: the
// scripted screen with every setting at its built-in value, plus helpers that find what the
// screen shows and bind inputs the way a user does, by clicking a binding and answering its
// prompt.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "config_test_support.h"
#include "widget_test_fixture.h"

class BindingTest : public WidgetTest {
 protected:
  void SetUp() override {
    RestoreBuiltInConfig();
    ForgetGrabRequests();
    WidgetTest::SetUp();
  }
  void TearDown() override {
    WidgetTest::TearDown();
    RestoreBuiltInConfig();
  }

  // Shift pressed or released, as the toolkit counts it.
  static void PressShift() {
    txt_test::ScriptedBackend::QueueModifierPress(TXT_MOD_SHIFT);
    RunPass();
  }
  static void ReleaseShift() {
    txt_test::ScriptedBackend::QueueModifierRelease(TXT_MOD_SHIFT);
    RunPass();
  }

  // The first cell, from the top, where the screen shows `text`.
  static std::optional<std::pair<int, int>> Find(const std::string& text) {
    for (int y = 0; y < 25; ++y) {
      const std::string::size_type x = Row(y).find(text);
      if (x != std::string::npos) {
        return std::make_pair(static_cast<int>(x), y);
      }
    }
    return std::nullopt;
  }
  static bool Shows(const std::string& text) { return Find(text).has_value(); }

  // The cell of the binding shown right of `label` on the label's row: the first cell after the
  // label where `shown` (what the binding displays now) begins.
  static std::optional<std::pair<int, int>> BindingOf(const std::string& label,
                                                      const std::string& shown) {
    const auto at = Find(label);
    if (!at) return std::nullopt;
    const std::string row = Row(at->second);
    const std::string::size_type x = row.find(shown, at->first + label.size());
    if (x == std::string::npos) return std::nullopt;
    return std::make_pair(static_cast<int>(x), at->second);
  }

  // Clicks a cell with a mouse button (a TXT_MOUSE_CODE_*) and runs the pass that handles it.
  static void Click(std::pair<int, int> cell, int button = TXT_MOUSE_CODE_LEFT) {
    PushClick(cell.first, cell.second, button);
    RunPass();
  }

  // Presses a key (its code, or the code it types and the key's own symbol) and runs one pass.
  static void Press(int code) {
    PushKey(code);
    RunPass();
  }
  static void Press(int typed, int key) {
    PushKey(typed, key);
    RunPass();
  }

  // The code TXT_GetChar gives for the key 'a' typed as 'A': 'A' with key mapping on, 'a' with
  // it off.
  static int CodeOfShiftedA() {
    PushKey('A', 'a');
    return TXT_GetChar();
  }

  // Every integer setting of both files (numbers, keys), by its key in the file.
  static std::map<std::string, int> IntSettings();
  // The settings whose value now differs from `before`, with their new values.
  static std::map<std::string, int> Changes(const std::map<std::string, int>& before);

  // Whether the program holds the input grabbed. The key prompt asks SDL for the grab itself,
  // and SDL keeps no grab state without a window, so the test program records the last mode
  // the program asked SDL_WM_GrabInput for.
  static bool InputGrabbed() { return LastGrabRequest() == SDL_GRAB_ON; }
  static SDL_GrabMode LastGrabRequest();
  static void ForgetGrabRequests();
};
