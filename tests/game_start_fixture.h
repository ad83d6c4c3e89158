// A fixture for tests of the game start, join and multiplayer dialogs: the scripted screen, the
// stand-in engine beside a pretend program path (so IWAD detection and launches really run it),
// a folder of IWAD files it reports, and the per-run choices back at their built-in values.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "config_test_support.h"
#include "widget_test_fixture.h"

struct execute_context_t;

class GameStartTest : public WidgetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The per-run choices of the dialogs as the program starts with them.
  static void RestoreRunChoices();

  // Empty files with these names in the folder the stand-in looks in; any earlier ones go.
  void InstallIWADs(std::initializer_list<const char*> filenames);
  // The program path points where no engine is, so detection fails.
  void HideEngine();

  // Writes lines through `writer` into a fresh response file, runs the stand-in with it, and
  // answers the response file as the stand-in received it.
  std::string Launch(const std::function<void(execute_context_t*)>& writer);
  // The arguments the stand-in received in the last launch, one a line.
  std::string LaunchedArguments() const;

  // Types printable text, one key at a time with a loop pass after each.
  static void TypeText(const std::string& text);
  // A key press: its code, or the code it types and the key's own symbol.
  static void Key(int code);
  static void Key(int typed, int key);

  // The cell where `text` first appears on the screen (top to bottom), or (-1, -1).
  static std::pair<int, int> Find(const std::string& text);
  static bool ScreenShows(const std::string& text) { return Find(text).first >= 0; }
  // A left click on the first cell of `text`; fails the test when it is not on the screen.
  static void ClickText(const std::string& text);
  // The rows inside the top window's frame, from its title to its action area, with runs of
  // frame and separator lines dropped and runs of spaces shrunk to one.
  static std::vector<std::string> WindowRows();

  std::filesystem::path dir_;
  std::string program_name_;
};
