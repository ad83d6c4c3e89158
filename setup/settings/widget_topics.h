// What the dialogs' widgets that hold no setting of the files are for: the buttons and window
// actions that open a further window or act, and the fields of the game start and join dialogs,
// whose values go on the engine's command line. The help window of such a widget (F1) shows its
// topic, and the manual lists the main menu's.
#pragma once

#include <span>
#include <string_view>

struct widget_topic_t {
  // "button:" and the label of a button or window action, or "field:" and a name of the field.
  const char* id;
  const char* label;  // as the dialog shows it (with the spaces a button carries)
  bool main_menu;     // a button or action of the main menu
  const char* description;
};

std::span<const widget_topic_t> WidgetTopics();

// The topic of that id, or nullptr.
const widget_topic_t* FindTopic(std::string_view id);

// The topic of an id the program names, which must be one.
const widget_topic_t& TopicOf(std::string_view id);
