/*
 * Runs the toolkit on the scripted back end and lets a test look at two stages of its output. The
 * plain readers use the toolkit's live buffer, while the Shown ones use the back end's copy, which
 * changes only on a refresh. Comparing the two tells whether something drawn was also sent out.
 */
#include "scripted_screen.h"

#include "txt_gui.h"

namespace txt_test {

namespace {

unsigned char* Cell(int x, int y) {
  return TXT_GetScreenData() + (y * TXT_SCREEN_W + x) * 2;
}

// Takes the cells as a parameter so that the live buffer and the shown copy are decoded alike.
std::string TextOf(const unsigned char* cells, int x, int y, int w) {
  std::string s;
  for (int i = x; i < x + w; ++i) {
    s.push_back(static_cast<char>(cells[(y * TXT_SCREEN_W + i) * 2]));
  }
  return s;
}

}  // namespace

void ScriptedScreen::SetUp() {
  // Cleared before opening, so that refreshes made during initialisation are counted from zero.
  ScriptedBackend::Reset();
  ASSERT_EQ(TXT_InitWithBackend(&ScriptedBackend::kTable), 1);
  TXT_InitClipArea();
}

void ScriptedScreen::TearDown() {
  TXT_Shutdown();
  // Later tests of this process may open the real back ends.
  TXT_ForgetBackendChoice();
  // Comes after the shutdown, since Reset is meant for a closed screen.
  ScriptedBackend::Reset();
}

std::string ScriptedScreen::Row(int y) {
  return Text(0, y, TXT_SCREEN_W);
}

std::string ScriptedScreen::Text(int x, int y, int w) {
  return TextOf(TXT_GetScreenData(), x, y, w);
}

int ScriptedScreen::Char(int x, int y) {
  return Cell(x, y)[0];
}

int ScriptedScreen::Attr(int x, int y) {
  return Cell(x, y)[1];
}

void ScriptedScreen::SetCell(int x, int y, int ch, int attr) {
  Cell(x, y)[0] = static_cast<unsigned char>(ch);
  Cell(x, y)[1] = static_cast<unsigned char>(attr);
}

void ScriptedScreen::FillScreen(int ch, int attr) {
  for (int y = 0; y < TXT_SCREEN_H; ++y) {
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      SetCell(x, y, ch, attr);
    }
  }
}

std::string ScriptedScreen::ShownRow(int y) {
  return ShownText(0, y, TXT_SCREEN_W);
}

std::string ScriptedScreen::ShownText(int x, int y, int w) {
  return TextOf(ScriptedBackend::ShownCells().data(), x, y, w);
}

int ScriptedScreen::ShownChar(int x, int y) {
  return ScriptedBackend::ShownCells()[static_cast<size_t>(y * TXT_SCREEN_W + x) * 2];
}

int ScriptedScreen::ShownAttr(int x, int y) {
  // The attribute is the odd byte after the character: cell (3, 2) has it at 327.
  return ScriptedBackend::ShownCells()[static_cast<size_t>(y * TXT_SCREEN_W + x) * 2 + 1];
}

std::vector<int> ScriptedScreen::ReadCodes() {
  std::vector<int> codes;
  for (int c = TXT_GetChar(); c != -1; c = TXT_GetChar()) {
    codes.push_back(c);
  }
  return codes;
}

}  // namespace txt_test
