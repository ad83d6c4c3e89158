#include "message_window.h"

#include "textscreen.h"

std::vector<std::string> WrapLine(std::string_view line, std::size_t width) {
  std::vector<std::string> pieces;
  while (line.size() > width) {
    std::size_t cut = line.find_last_of(" /", width);
    if (cut == std::string_view::npos || cut == 0) {
      cut = width;  // one long word: broken where it has to be
    } else if (line[cut] == '/') {
      ++cut;  // the "/" stays at the end of its piece
    }
    std::string_view piece = line.substr(0, cut);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    pieces.emplace_back(piece);
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  if (!line.empty() || pieces.empty()) pieces.emplace_back(line);
  return pieces;
}

txt_window_t* ShowMessageWindow(const char* title, const std::vector<std::string>& lines,
                                std::string_view advice) {
  std::string text;
  for (const std::string& line : lines) {
    for (const std::string& piece : WrapLine(line, kMessageWidth)) text += piece + "\n";
  }
  text += "\n";
  for (const std::string& piece : WrapLine(advice, kMessageWidth)) text += piece + "\n";
  text.pop_back();

  txt_window_t* window = TXT_NewWindow(title);
  TXT_AddWidget(window, TXT_NewLabel(text));
  // Nothing in the window can be selected: Enter ("OK") closes it, as Escape ("Close") does.
  txt_window_action_t* ok = TXT_NewWindowAction(KEY_ENTER, "OK");
  TXT_SignalConnect(ok, "pressed", [](txt_widget_t*, void* w) { TXT_CloseWindow(static_cast<txt_window_t*>(w)); },
                    window);
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, ok);
  return window;
}
