#include "game_start_fixture.h"

#include <fstream>

#include "execute.h"
#include "iwad_select.h"
#include "level_warp.h"
#include "m_argv.h"
#include "multiplayer.h"
#include "start_game.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned char kFrameHorizontal = 0xc4;

}  // namespace

void GameStartTest::RestoreRunChoices() {
  skill = 2;
  nomonsters = 0;
  fast = 0;
  respawn = 0;
  deathmatch = 0;
  timer = 0;
  privateserver = 0;
  udpport = 2342;
  for (auto& wad : wads) wad.reset();
  for (auto& line : extra_params) line.reset();
  for (const char*& entry : found_iwads) entry = nullptr;
  found_iwad_selected = 0;
  iwadfile = nullptr;
  warptype = WARP_BRASK2;
  warpepisode = 1;
  warpmap = 1;
  jointype = JOIN_ADDRESS;
  connect_address.reset();
}

void GameStartTest::SetUp() {
  RestoreBuiltInConfig();
  RestoreRunChoices();
  WidgetTest::SetUp();
  char tmpl[] = "/tmp/quelix-game-start-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
  fs::create_directory(dir_ / "iwads");
  // The command line is set before its first entry is replaced. That entry points into
  // program_name_, so the string must stay alive and unmodified while it is in use.
  SetCommandLine({});
  program_name_ = std::string(QUELIX_BUILD_DIR) + "/quelix-setup";
  myargv[0] = program_name_.data();
  setenv("QUELIX_IWADDIR", (dir_ / "iwads").c_str(), 1);
  setenv("QUELIX_STANDIN_RESPONSES", (dir_ / "responses").c_str(), 1);
  setenv("QUELIX_STANDIN_LOG", (dir_ / "log").c_str(), 1);
}

void GameStartTest::TearDown() {
  WidgetTest::TearDown();
  unsetenv("QUELIX_IWADDIR");
  unsetenv("QUELIX_STANDIN_RESPONSES");
  unsetenv("QUELIX_STANDIN_LOG");
  fs::remove_all(dir_);
  RestoreRunChoices();
  RestoreBuiltInConfig();
}

void GameStartTest::InstallIWADs(std::initializer_list<const char*> filenames) {
  fs::remove_all(dir_ / "iwads");
  fs::create_directory(dir_ / "iwads");
  for (const char* name : filenames) std::ofstream(dir_ / "iwads" / name).close();
}

void GameStartTest::HideEngine() {
  program_name_ = (dir_ / "quelix-setup").string();
  // Assigning program_name_ may move its buffer, so the pointer is taken again.
  myargv[0] = program_name_.data();
}

std::string GameStartTest::Launch(const std::function<void(execute_context_t*)>& writer) {
  // Old output goes first, so a launch that writes nothing cannot pass off an earlier launch's
  // files as its own.
  fs::remove(dir_ / "responses");
  fs::remove(dir_ / "log");
  auto context = NewExecuteContext();
  writer(context.get());
  EXPECT_EQ(ExecuteBrask(std::move(context)), 0);
  return ReadFileBytes(dir_ / "responses");
}

std::string GameStartTest::LaunchedArguments() const { return ReadFileBytes(dir_ / "log"); }

void GameStartTest::Key(int code) {
  PushKey(code);
  RunPass();
}

void GameStartTest::Key(int typed, int key) {
  PushKey(typed, key);
  RunPass();
}

void GameStartTest::TypeText(const std::string& text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // An upper-case letter types itself but carries the lower-case key symbol: 'Q' sends 81 with
    // key 113.
    Key(code, code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
  }
}

std::pair<int, int> GameStartTest::Find(const std::string& text) {
  for (int y = 0; y < 25; ++y) {
    const std::size_t x = Row(y).find(text);
    if (x != std::string::npos) return {static_cast<int>(x), y};
  }
  return {-1, -1};
}

void GameStartTest::ClickText(const std::string& text) {
  const auto [x, y] = Find(text);
  // A failed assertion returns from this function only, before any click; the calling test carries
  // on.
  ASSERT_GE(x, 0) << "not on the screen: " << text;
  PushClick(x, y, TXT_MOUSE_CODE_LEFT);
  RunPass();
  // The pointer goes back to the bottom bar, so no hover colour stays behind.
  WarpToCell(79, 24);
  RunPass();
}

std::vector<std::string> GameStartTest::WindowRows() {
  std::vector<std::string> rows;
  txt_window_t* window = TXT_GetActiveWindow();
  if (window == nullptr) return rows;
  const int left = window->window_x;
  const int width = static_cast<int>(window->window_w);
  // Both border rows are skipped: a window at row 3 with height 5 gives rows 4 to 6.
  for (int y = window->window_y + 1; y < window->window_y + static_cast<int>(window->window_h) - 1; ++y) {
    std::string text;
    for (unsigned char c : Text(left + 1, y, width - 2)) {
      if (c == kFrameHorizontal) continue;
      // Frame bytes are dropped before this check, so spaces on both sides of a line also merge
      // into one.
      if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
      text.push_back(static_cast<char>(c));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) rows.push_back(text);
  }
  return rows;
}
