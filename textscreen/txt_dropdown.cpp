// Dropdown lists and their selector windows.
//
// The list holds no pointer to an open selector. Each item of a selector carries a small record
// naming the window, the list and the item's index; the window's "closed" signal frees every
// one of them, whichever way the selector closes (a choice, Escape, a press outside).
#include "txt_dropdown.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "txt_button.h"
#include "txt_gui.h"
#include "txt_io.h"
#include "txt_keys.h"
#include "txt_sdl.h"
#include "txt_table.h"
#include "txt_window.h"

static_assert(txt_widget_record<txt_dropdown_list_t>);

namespace {

struct callback_data_t {
  txt_window_t* window;
  txt_dropdown_list_t* list;
  int32_t item;
};

bool ValidSelection(const txt_dropdown_list_t* list) {
  return *list->variable >= 0 && *list->variable < list->num_values;
}

// The selector's top row, so that the current choice covers the list (the untitled window's
// body begins on its top border, with the leading separator). An invalid value centres the
// choices on the list. The window is not kept on the screen: parts outside are clipped.
int SelectorWindowY(const txt_dropdown_list_t* list) {
  if (ValidSelection(list)) {
    return list->widget.y - 1 - *list->variable;
  }
  return list->widget.y - 1 - list->num_values / 2;
}

void ItemSelected(txt_widget_t*, void* user_data) {
  auto* data = static_cast<callback_data_t*>(user_data);
  *data->list->variable = data->item;
  TXT_EmitSignal(data->list, TXT_SIGNAL_CHANGED);
  // Frees `data` among the others, through "closed".
  TXT_CloseWindow(data->window);
}

void FreeCallbackData(txt_widget_t*, void* user_data) {
  delete static_cast<callback_data_t*>(user_data);
}

int SelectorWindowListener(txt_window_t* window, int key, void*) {
  if (key == KEY_ESCAPE) {
    TXT_CloseWindow(window);
    return 1;
  }
  return 0;
}

// Any mouse code outside the body closes the selector, the wheel included. Both upper bounds
// are inclusive: the blank column just right of the body and the frame row just below it count
// as inside.
int SelectorMouseListener(txt_window_t* window, int x, int y, int, void*) {
  const txt_widget_t& body = window->table.widget;
  const int64_t left = body.x;
  const int64_t top = body.y;
  const bool inside = x >= left && x <= left + body.w && y >= top && y <= top + body.h;
  if (inside) {
    return 0;
  }
  TXT_CloseWindow(window);
  return 1;
}

void OpenSelectorWindow(txt_dropdown_list_t* list) {
  txt_window_t* window = TXT_NewWindow(nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_LEFT, nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_CENTER, nullptr);
  TXT_SetWindowAction(window, TXT_HORIZ_RIGHT, nullptr);

  TXT_SetWindowPosition(window, TXT_HORIZ_LEFT, TXT_VERT_TOP, list->widget.x - 2,
                        SelectorWindowY(list));

  for (int32_t i = 0; i < list->num_values; ++i) {
    txt_button_t* button = TXT_NewButton(list->values[i]);
    TXT_AddWidget(window, button);
    auto* data = new callback_data_t{window, list, i};
    TXT_SignalConnect(button, TXT_SIGNAL_PRESSED, ItemSelected, data);
    TXT_SignalConnect(window, TXT_SIGNAL_CLOSED, FreeCallbackData, data);
    if (i == *list->variable) {
      TXT_SelectWidget(window, button);
    }
  }

  TXT_SetKeyListener(window, SelectorWindowListener, nullptr);
  TXT_SetMouseListener(window, SelectorMouseListener, nullptr);
}

uint32_t DropdownListWidth(const txt_dropdown_list_t* list) {
  size_t width = 0;
  for (int32_t i = 0; i < list->num_values; ++i) {
    width = std::max(width, std::strlen(list->values[i]));
  }
  return static_cast<uint32_t>(width);
}

void TXT_DropdownListSizeCalc(txt_widget_t* widget) {
  widget->w = DropdownListWidth(TXT_AsRecord<txt_dropdown_list_t>(widget));
  widget->h = 1;
}

void TXT_DropdownListDrawer(txt_widget_t* widget, int selected) {
  auto* list = TXT_AsRecord<txt_dropdown_list_t>(widget);
  TXT_SetWidgetBG(widget, selected);
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
  const char* text = ValidSelection(list) ? list->values[*list->variable] : "???";
  TXT_DrawString(text);
  const size_t drawn = std::strlen(text);
  if (drawn < widget->w) {
    TXT_DrawString(std::string(widget->w - drawn, ' ').c_str());
  }
}

int TXT_DropdownListKeyPress(txt_widget_t* widget, int key) {
  if (key != KEY_ENTER) {
    return 0;
  }
  OpenSelectorWindow(TXT_AsRecord<txt_dropdown_list_t>(widget));
  return 1;
}

void TXT_DropdownListMousePress(txt_widget_t* widget, int, int, int b) {
  if (b == TXT_MOUSE_CODE_LEFT) {
    TXT_DropdownListKeyPress(widget, KEY_ENTER);
  }
}

void TXT_DropdownListDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_dropdown_list_t>(widget));
}

}  // namespace

const txt_widget_class_t txt_dropdown_list_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_DropdownListSizeCalc,
    .drawer = TXT_DropdownListDrawer,
    .key_press = TXT_DropdownListKeyPress,
    .destructor = TXT_DropdownListDestructor,
    .mouse_press = TXT_DropdownListMousePress,
    .layout = nullptr,
};

txt_dropdown_list_t* TXT_NewDropdownList(int* variable, const char* const* values,
                                         int num_values) {
  auto* list = TXT_NewWidgetRecord<txt_dropdown_list_t>();
  TXT_InitWidget(list, &txt_dropdown_list_class);
  list->variable = variable;
  list->values = values;
  list->num_values = num_values;
  return list;
}
