// A small program that shows the text screen's primitives on a real window: a titled frame
// with its shadow, a separator, coloured text, both scroll bars and a sample of the code page
// 437 glyphs. It prints every input code it reads, one per line ("code N"), and shows the last
// ones on screen, so that end-to-end tests can see what a real key press becomes. It ends on
// the code of "Q" (Shift+Q).
#include <cstdio>
#include <string>
#include <vector>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_sdl.h"

namespace {

constexpr int kQuitCode = 'Q';

void DrawDemo(const std::vector<int>& codes) {
  unsigned char* screen = TXT_GetScreenData();
  for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
    screen[i * 2] = 177;
    screen[i * 2 + 1] = TXT_COLOR_GREY | (TXT_COLOR_BLUE << 4);
  }

  TXT_InitClipArea();
  TXT_FGColor(TXT_COLOR_BLACK);
  TXT_BGColor(TXT_COLOR_GREY, 0);
  TXT_GotoXY(0, 0);
  for (int x = 0; x < TXT_SCREEN_W; ++x) {
    TXT_PutChar(' ');
  }
  TXT_GotoXY(2, 0);
  TXT_Puts("Text screen demonstration");

  TXT_DrawWindowFrame("Primitives", 4, 2, 52, 17);
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  TXT_BGColor(TXT_COLOR_BLUE, 0);
  TXT_GotoXY(6, 5);
  TXT_DrawString("Plain text in bright white on blue.");

  TXT_GotoXY(6, 6);
  TXT_FGColor(TXT_COLOR_YELLOW);
  TXT_DrawString("Yellow ");
  TXT_FGColor(TXT_COLOR_BRIGHT_GREEN);
  TXT_DrawString("green ");
  TXT_FGColor(TXT_COLOR_BRIGHT_RED);
  TXT_DrawString("red ");
  TXT_FGColor(TXT_COLOR_BRIGHT_MAGENTA);
  TXT_DrawString("magenta ");
  TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
  TXT_DrawString("cyan");

  TXT_DrawSeparator(4, 8, 52);

  TXT_GotoXY(6, 10);
  TXT_FGColor(TXT_COLOR_GREY);
  TXT_DrawString("Glyphs: \x01 \x02 \x07 \x18 \x19 \x1a \x1b \xb0\xb1\xb2\xdb \xdc\xdf\xdd\xde");
  TXT_GotoXY(6, 11);
  TXT_DrawString("\xc9\xcd\xcd\xcb\xcd\xcd\xbb \xda\xc4\xc4\xc2\xc4\xc4\xbf");
  TXT_GotoXY(6, 12);
  TXT_DrawString("\xcc\xcd\xcd\xce\xcd\xcd\xb9 \xc3\xc4\xc4\xc5\xc4\xc4\xb4 abcdefghijklm");
  TXT_GotoXY(6, 13);
  TXT_DrawString("\xc8\xcd\xcd\xca\xcd\xcd\xbc \xc0\xc4\xc4\xc1\xc4\xc4\xd9 NOPQRSTUVWXYZ");

  TXT_DrawHorizScrollbar(6, 16, 46, 3, 8);
  TXT_DrawVertScrollbar(54, 5, 12, 5, 10);

  // The last input codes, newest last.
  TXT_FGColor(TXT_COLOR_BLACK);
  TXT_BGColor(TXT_COLOR_GREY, 0);
  TXT_GotoXY(0, 24);
  std::string line = "Last codes:";
  const size_t first = codes.size() > 8 ? codes.size() - 8 : 0;
  for (size_t i = first; i < codes.size(); ++i) {
    line += " " + std::to_string(codes[i]);
  }
  line.resize(TXT_SCREEN_W - 1, ' ');
  for (char c : line) {
    TXT_PutChar(static_cast<unsigned char>(c));
  }
}

}  // namespace

int main() {
  if (!TXT_Init()) {
    std::fprintf(stderr, "Failed to initialize GUI\n");
    if (!TXT_InitFailureReason().empty()) std::fprintf(stderr, "%s\n", TXT_InitFailureReason().c_str());
    return 1;
  }
  // The toolkit prints nothing itself: what it did otherwise than asked is the program's to say.
  for (const std::string& line : TXT_InitWarnings()) std::fprintf(stderr, "%s\n", line.c_str());
  TXT_SetWindowTitle("Text screen demo");

  std::vector<int> codes;
  DrawDemo(codes);
  TXT_UpdateScreen();
  std::printf("ready\n");
  std::fflush(stdout);

  for (;;) {
    for (int code = TXT_GetChar(); code != -1; code = TXT_GetChar()) {
      std::printf("code %d\n", code);
      std::fflush(stdout);
      if (code == kQuitCode) {
        TXT_Shutdown();
        return 0;
      }
      codes.push_back(code);
    }
    DrawDemo(codes);
    TXT_UpdateScreen();
    TXT_Sleep(0);
  }
}
