#include "setting_help.h"

#include <algorithm>

#include "configfile.h"
#include "message_window.h"
#include "setting_text.h"
#include "txt_scrollpane.h"

namespace {

std::string Wrapped(std::string_view text, std::size_t width) {
  std::string lines;
  for (const std::string& piece : WrapLine(text, width)) lines += (lines.empty() ? "" : "\n") + piece;
  return lines;
}

std::string KeyDescription(int key) {
  char buf[20] = {};
  TXT_GetKeyDescription(key, buf);
  return buf;
}

// A path on one line of `width`: whole, or its end after "...".
std::string PathWithin(const std::string& path, std::size_t width) {
  if (path.size() <= width || width < 4) return path;
  return "..." + path.substr(path.size() - (width - 3));
}

using named_rows_t = std::vector<std::pair<std::string, std::string>>;

// A table of names and texts, the texts wrapped to what is left of the width.
txt_table_t* NewRows(const named_rows_t& rows) {
  std::size_t names = 0;
  for (const auto& [name, text] : rows) names = std::max(names, name.size());
  const std::size_t width = kHelpWidth - names - 1;
  txt_table_t* table = TXT_NewTable(2);
  TXT_SetColumnWidths(table, static_cast<int>(names + 1));
  for (const auto& [name, text] : rows) {
    txt_label_t* label = TXT_NewLabel(name);
    TXT_SetFGColor(label, TXT_COLOR_BRIGHT_CYAN);
    TXT_AddWidgets(table, label, TXT_NewLabel(name == "File:" ? PathWithin(text, width) : Wrapped(text, width)));
  }
  return table;
}

// The rows of text a widget takes, as laid out.
uint32_t Rows(txt_widget_ref_t widget) {
  TXT_CalcWidgetSize(widget);
  return widget->h;
}

// The tallest a help window may be: the screen between the desktop's title and its bottom bar.
constexpr uint32_t kHelpWindowRows = 23;
// The frame's rows around the text: borders, title, title bar's line, the actions and their line.
constexpr uint32_t kHelpFrameRows = 6;

// The actions of `window` that have a topic, by their key and label.
std::vector<std::pair<std::string, std::string>> ActionRows(const txt_window_t* window) {
  std::vector<std::pair<std::string, std::string>> rows;
  if (window == nullptr) return rows;
  for (const txt_window_action_t* action : window->actions) {
    if (action == nullptr) continue;
    if (const widget_topic_t* topic = FindTopic("button:" + action->label)) {
      rows.emplace_back(KeyDescription(action->key) + "=" + action->label, topic->description);
    }
  }
  return rows;
}

void CloseWindow(txt_widget_t*, void* window) { TXT_CloseWindow(static_cast<txt_window_t*>(window)); }

void ShowSettingHelp(txt_widget_t*, void* facts) {
  OpenHelpWindow(SettingHelp(*static_cast<const setting_facts_t*>(facts)));
}

void ShowTopicHelp(txt_widget_t*, void* topic) {
  OpenHelpWindow(TopicHelp(*static_cast<const widget_topic_t*>(topic)));
}

int HelpKey(txt_window_t* window, int key, void*) {
  if (key != KEY_F1) return 0;
  txt_widget_t* target = HelpTarget(window);
  if (target == nullptr) return 0;
  TXT_EmitSignal(target, kHelpSignal);
  return 1;
}

}  // namespace

std::string SettingFile(const setting_facts_t& facts) {
  const default_collection_t& collection = facts.file == setting_file_t::main ? brask_defaults : extra_defaults;
  return collection.filename.value_or(FileName(facts.file));
}

help_text_t SettingHelp(const setting_facts_t& facts) {
  return {SettingTitle(facts),
          {facts.description},
          {{"File", SettingFile(facts)},
           {"Key", facts.key},
           {"Built-in", ShownValue(facts, BuiltinValue(facts))},
           {"Values", ValuesTaken(facts)},
           {"Now", ShownValue(facts, CurrentValue(facts))}}};
}

help_text_t TopicHelp(const widget_topic_t& topic) {
  help_text_t help{topic.label, {topic.description}, {}};
  const std::size_t first = help.title.find_first_not_of(' ');
  help.title = first == std::string::npos ? "" : help.title.substr(first, help.title.find_last_not_of(' ') - first + 1);
  return help;
}

txt_window_t* OpenHelpWindow(const help_text_t& help) {
  const named_rows_t actions = ActionRows(TXT_GetActiveWindow());
  txt_window_t* window = TXT_NewWindow(help.title.c_str());
  std::string text;
  for (const std::string& paragraph : help.paragraphs) {
    text += (text.empty() ? "" : "\n\n") + Wrapped(paragraph, kHelpWidth);
  }
  txt_label_t* description = TXT_NewLabel(text);
  TXT_AddWidget(window, description);
  uint32_t rows = kHelpFrameRows + Rows(description);
  named_rows_t facts;
  for (const auto& [name, value] : help.facts) facts.emplace_back(name + ":", value);
  if (!facts.empty()) {
    txt_table_t* table = NewRows(facts);
    TXT_AddWidgets(window, TXT_NewStrut(0, 1), table);
    rows += 1 + Rows(table);
  }
  if (!actions.empty()) {
    // What the dialog's keys do comes last, and only where it fits.
    txt_table_t* table = NewRows(actions);
    if (rows + 1 + Rows(table) <= kHelpWindowRows) {
      TXT_AddWidgets(window, TXT_NewStrut(0, 1), table);
    } else {
      TXT_DestroyWidget(table);
    }
  }
  // Nothing in the window can be selected: Enter ("OK") closes it, as Escape ("Close") does.
  txt_window_action_t* ok = TXT_NewWindowAction(KEY_ENTER, "OK");
  TXT_SignalConnect(ok, TXT_SIGNAL_PRESSED, CloseWindow, window);
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, ok);
  return window;
}

void AttachSettingHelp(txt_widget_ref_t widget, const setting_facts_t& facts) {
  // The facts are only read.
  AttachHelp(widget, ShowSettingHelp, const_cast<setting_facts_t*>(&facts));
}

void AttachTopicHelp(txt_widget_ref_t widget, std::string_view topic_id) {
  AttachHelp(widget, ShowTopicHelp, const_cast<widget_topic_t*>(&TopicOf(topic_id)));
}

void AttachHelp(txt_widget_ref_t widget, TxtWidgetSignalFunc show, void* user_data) {
  TXT_SignalConnect(widget, kHelpSignal, show, user_data);
}

txt_widget_t* HelpTarget(txt_window_t* window) {
  txt_widget_t* widget = TXT_GetSelectedWidget(window);
  while (widget != nullptr && widget->widget_class == &txt_scrollpane_class) {
    txt_widget_t* child = TXT_AsRecord<txt_scrollpane_t>(widget)->child;
    widget = child != nullptr && child->widget_class == &txt_table_class
                 ? TXT_GetSelectedWidget(TXT_AsRecord<txt_table_t>(child))
                 : child;
  }
  if (widget == nullptr || !TXT_SelectableWidget(widget)) return nullptr;
  return widget;
}

void InstallHelpKey() { TXT_SetUnhandledKeyListener(HelpKey, nullptr); }
void RemoveHelpKey() { TXT_SetUnhandledKeyListener(nullptr, nullptr); }
