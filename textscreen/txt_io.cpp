// Cursor text output. The cursor and the colours are one shared state of the whole program;
// every drawer positions the cursor and sets its colours before it draws.
#include "txt_io.h"

#include <cstring>
#include <string_view>

namespace {

int cur_x = 0;
int cur_y = 0;
int fgcolor = TXT_COLOR_GREY;
int bgcolor = TXT_COLOR_BLACK;

struct NamedColor {
  txt_color_t color;
  std::string_view name;
};

constexpr NamedColor colors[] = {
    {TXT_COLOR_BLACK, "black"},
    {TXT_COLOR_BLUE, "blue"},
    {TXT_COLOR_GREEN, "green"},
    {TXT_COLOR_CYAN, "cyan"},
    {TXT_COLOR_RED, "red"},
    {TXT_COLOR_MAGENTA, "magenta"},
    {TXT_COLOR_BROWN, "brown"},
    {TXT_COLOR_GREY, "grey"},
    {TXT_COLOR_DARK_GREY, "darkgrey"},
    {TXT_COLOR_BRIGHT_BLUE, "brightblue"},
    {TXT_COLOR_BRIGHT_GREEN, "brightgreen"},
    {TXT_COLOR_BRIGHT_CYAN, "brightcyan"},
    {TXT_COLOR_BRIGHT_RED, "brightred"},
    {TXT_COLOR_BRIGHT_MAGENTA, "brightmagenta"},
    {TXT_COLOR_YELLOW, "yellow"},
    {TXT_COLOR_BRIGHT_WHITE, "brightwhite"},
};

// Tag names longer than this are never colour names.
constexpr size_t kMaxTagName = 19;

unsigned char CurrentAttribute() {
  return static_cast<unsigned char>((bgcolor * 16 + fgcolor) & 0xFF);
}

void NewLine() {
  cur_x = 0;
  ++cur_y;
  if (cur_y > TXT_SCREEN_H - 1) {
    cur_y = TXT_SCREEN_H - 1;
    unsigned char* screen = TXT_GetScreenData();
    constexpr int kRowBytes = TXT_SCREEN_W * 2;
    std::memmove(screen, screen + kRowBytes, (TXT_SCREEN_H - 1) * kRowBytes);
    unsigned char* last = screen + (TXT_SCREEN_H - 1) * kRowBytes;
    for (int x = 0; x < TXT_SCREEN_W; ++x) {
      last[x * 2] = ' ';
      last[x * 2 + 1] = CurrentAttribute();
    }
  }
}

void PutChar(int c) {
  if (c == '\b') {
    if (cur_x > 0) {
      --cur_x;
    }
    return;
  }
  if (c == '\n') {
    NewLine();
    return;
  }
  // Callers keep the cursor on the screen; should one not, the character is dropped rather
  // than written outside the buffer.
  if (cur_x >= 0 && cur_x < TXT_SCREEN_W && cur_y >= 0 && cur_y < TXT_SCREEN_H) {
    unsigned char* cell = TXT_GetScreenData() + (cur_y * TXT_SCREEN_W + cur_x) * 2;
    cell[0] = static_cast<unsigned char>(c & 0xFF);
    cell[1] = CurrentAttribute();
  }
  ++cur_x;
  if (cur_x > TXT_SCREEN_W - 1) {
    NewLine();
  }
}

const NamedColor* GetColorForName(std::string_view name) {
  if (name.size() > kMaxTagName) {
    return nullptr;
  }
  for (const NamedColor& entry : colors) {
    if (entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

unsigned char TXT_CurrentAttribute() {
  return CurrentAttribute();
}

void TXT_PutChar(int c) {
  PutChar(c);
}

void TXT_Puts(const char* s) {
  // One saved colour, not a stack: </> returns to the colour before the latest named tag.
  int previous_color = TXT_COLOR_BLACK;
  const char* p = s;
  while (*p != '\0') {
    if (*p != '<') {
      PutChar(static_cast<unsigned char>(*p));
      ++p;
      continue;
    }
    if (p[1] == '<') {
      PutChar('<');
      p += 2;
      continue;
    }
    const char* end = std::strchr(p + 1, '>');
    if (end == nullptr) {
      return;
    }
    const std::string_view name(p + 1, static_cast<size_t>(end - (p + 1)));
    if (name == "/") {
      fgcolor = previous_color;
    } else {
      const NamedColor* named = GetColorForName(name);
      if (named == nullptr) {
        return;
      }
      previous_color = fgcolor;
      fgcolor = named->color;
    }
    p = end + 1;
  }
  PutChar('\n');
}

void TXT_GotoXY(int x, int y) {
  cur_x = x;
  cur_y = y;
}

void TXT_GetXY(int* x, int* y) {
  *x = cur_x;
  *y = cur_y;
}

void TXT_FGColor(txt_color_t color) {
  fgcolor = color;
}

void TXT_BGColor(int color, int blinking) {
  bgcolor = blinking ? (color | 8) : color;
}

void TXT_ClearScreen() {
  unsigned char* screen = TXT_GetScreenData();
  for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i) {
    screen[i * 2] = ' ';
    screen[i * 2 + 1] = CurrentAttribute();
  }
  cur_x = 0;
  cur_y = 0;
}
