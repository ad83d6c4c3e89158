// Help on the widget under the selection. F1 in any dialog opens a window that says what the
// selected widget is: for a setting, its label as the title, its description, the file and key
// it is saved under, its built-in value, the values it takes and its value now, each as the
// dialog shows it (setting_text.h); for a button or a field of the game start dialogs, what it
// does (widget_topics.h). Below, the dialog's window actions that have a topic are listed with
// their keys. Escape or Enter closes the window, and the dialog is as it was.
//
// A widget's help hangs on the widget itself, as a connection to its "help" signal, so it goes
// with the widget. F1 reaches it only when no part of the window takes F1: the main menu's
// "Warp" action and a key binding's prompt keep it, and a widget without help does nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings_table.h"
#include "textscreen.h"
#include "widget_topics.h"

// The signal F1 emits on the selected widget.
inline constexpr std::string_view kHelpSignal = "help";

// The width of the help window's text: the window is 4 columns wider.
inline constexpr std::size_t kHelpWidth = 70;

// What a help window says.
struct help_text_t {
  std::string title;
  std::vector<std::string> paragraphs;
  // Named facts in order ("File", "Key", "Built-in", "Values", "Now") and their texts.
  std::vector<std::pair<std::string, std::string>> facts;
};

// The path of the file a setting is saved in (the store's, once the files are named).
std::string SettingFile(const setting_facts_t& facts);

// The help on a setting, with its value now; on a topic.
help_text_t SettingHelp(const setting_facts_t& facts);
help_text_t TopicHelp(const widget_topic_t& topic);

// Opens the help window on top: the text, then the actions of the window it opens over that
// have a topic ("T=Test  Starts the game ..."), where the window still fits between the
// desktop's title and its bottom bar. The description comes first in the window, so that a
// screen reader following the terminal's cursor starts reading there. A fact's text wraps within
// the window; a file's path too long for one line shows its end.
txt_window_t* OpenHelpWindow(const help_text_t& help);

// F1 on the widget shows the help on the setting, on the topic, or what `show` opens (called
// with the widget and `user_data`, when the help depends on what the dialog shows).
void AttachSettingHelp(txt_widget_ref_t widget, const setting_facts_t& facts);
void AttachTopicHelp(txt_widget_ref_t widget, std::string_view topic_id);
void AttachHelp(txt_widget_ref_t widget, TxtWidgetSignalFunc show, void* user_data);

// The widget, with the help on the topic attached, for building a dialog in one expression.
template <class Widget>
Widget* WithTopicHelp(Widget* widget, std::string_view topic_id) {
  AttachTopicHelp(widget, topic_id);
  return widget;
}

// The widget F1 in `window` gives help on: the selected one, inside scroll panes too, when it
// can take the selection; none otherwise.
txt_widget_t* HelpTarget(txt_window_t* window);

// Gives F1 its meaning in every window (the toolkit's unhandled-key listener), or takes it away.
void InstallHelpKey();
void RemoveHelpKey();
