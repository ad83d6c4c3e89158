// Input boxes, both variants. They share every operation but the key press and tell each other
// apart by their operation table.
//
// Committing a string box replaces the variable's string with a fresh copy of the buffer, so an
// empty buffer stores an empty string, never "unset". The "changed" handlers run while
// `editing` is still 1; the box clears it after they return, so a handler must not destroy it.
#include "txt_inputbox.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_keys.h"
#include "txt_sdl.h"

static_assert(txt_widget_record<txt_inputbox_t>);

namespace {

bool IsIntBox(const txt_inputbox_t* box) {
  return box->widget.widget_class == &txt_int_inputbox_class;
}

txt_inputbox_string_t* StringValue(txt_inputbox_t* box) {
  return static_cast<txt_inputbox_string_t*>(box->value);
}

int* IntValue(txt_inputbox_t* box) {
  return static_cast<int*>(box->value);
}

// Values longer than the box (a configuration file may hold any length) are shown and edited
// cut to `size` characters.
void SetBufferFromValue(txt_inputbox_t* box) {
  if (IsIntBox(box)) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", *IntValue(box));
    box->buffer = text;
    return;
  }
  const txt_inputbox_string_t& value = *StringValue(box);
  if (value.has_value()) {
    box->buffer.assign(*value, 0, box->size);
  } else {
    box->buffer.clear();
  }
}

void TXT_InputBoxSizeCalc(txt_widget_t* widget) {
  auto* box = TXT_AsRecord<txt_inputbox_t>(widget);
  widget->w = box->size + 1;  // one cell for the cursor
  widget->h = 1;
}

void TXT_InputBoxDrawer(txt_widget_t* widget, int selected) {
  auto* box = TXT_AsRecord<txt_inputbox_t>(widget);
  const bool show_cursor = selected != 0 && box->editing != 0;
  if (show_cursor) {
    TXT_BGColor(TXT_COLOR_BLACK, 0);
  } else {
    TXT_SetWidgetBG(widget, selected);
  }
  TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);

  if (box->editing == 0) {
    SetBufferFromValue(box);
    // An empty box has nothing a reader could say: the focus is on its label.
    if (box->buffer.empty()) {
      TXT_MarkFocusOnLabel(widget, selected);
    }
  }

  // An integer rendering longer than the box is drawn whole and overruns the cell.
  TXT_DrawString(box->buffer.c_str());
  uint64_t drawn = box->buffer.size();
  if (show_cursor) {
    // The edit point: the drawn caret, or the last cell when the text fills the box.
    const uint64_t last = widget->w > 0 ? widget->w - 1 : 0;
    TXT_MarkFocus(selected, widget->x + static_cast<int>(std::min<uint64_t>(drawn, last)),
                  widget->y, 1);
  }
  if (drawn >= widget->w) {
    return;
  }
  if (show_cursor) {
    TXT_BGColor(TXT_COLOR_BLACK, 1);
    TXT_DrawString("_");
    ++drawn;
  }
  if (drawn < widget->w) {
    TXT_DrawString(std::string(widget->w - drawn, ' ').c_str());
  }
}

void Backspace(txt_inputbox_t* box) {
  if (!box->buffer.empty()) {
    box->buffer.pop_back();
  }
}

int TXT_InputBoxKeyPress(txt_widget_t* widget, int key) {
  auto* box = TXT_AsRecord<txt_inputbox_t>(widget);
  if (box->editing == 0) {
    if (key != KEY_ENTER) {
      return 0;
    }
    SetBufferFromValue(box);  // editing starts from the current value
    box->editing = 1;
    return 1;
  }

  if (key == KEY_ENTER) {
    *StringValue(box) = box->buffer;
    TXT_EmitSignal(widget, TXT_SIGNAL_CHANGED);
    box->editing = 0;
  } else if (key == KEY_ESCAPE) {
    box->editing = 0;
  } else if (key >= 32 && key <= 126) {
    if (box->buffer.size() < box->size) {
      box->buffer.push_back(static_cast<char>(key));
    }
  } else if (key == KEY_BACKSPACE) {
    Backspace(box);
  }
  // Every key is consumed while editing: the selection cannot leave the box by keyboard and
  // Escape never reaches the window.
  return 1;
}

// The buffer's digits (at most 14, so they fit in 64 bits) as a 32-bit value; a number too
// large for the variable stores the largest value it can hold. The empty buffer gives 0.
int ParseDigits(const std::string& digits) {
  long long parsed = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  return static_cast<int>(std::min<long long>(parsed, std::numeric_limits<int>::max()));
}

int TXT_IntInputBoxKeyPress(txt_widget_t* widget, int key) {
  auto* box = TXT_AsRecord<txt_inputbox_t>(widget);
  if (box->editing == 0) {
    if (key != KEY_ENTER) {
      return 0;
    }
    box->buffer.clear();  // editing starts from an empty field
    box->editing = 1;
    return 1;
  }

  if (key == KEY_ENTER) {
    *IntValue(box) = ParseDigits(box->buffer);
    box->editing = 0;
  } else if (key == KEY_ESCAPE) {
    box->editing = 0;
  } else if (key >= '0' && key <= '9') {
    // No sign can be typed, so only values of 0 and above can be entered.
    const uint32_t room = std::min(box->size, TXT_INT_INPUTBOX_MAX_DIGITS);
    if (box->buffer.size() < room) {
      box->buffer.push_back(static_cast<char>(key));
    }
  } else if (key == KEY_BACKSPACE) {
    Backspace(box);
  }
  return 1;
}

void TXT_InputBoxMousePress(txt_widget_t* widget, int, int, int b) {
  auto* box = TXT_AsRecord<txt_inputbox_t>(widget);
  if (b == TXT_MOUSE_CODE_LEFT && box->editing == 0) {
    TXT_WidgetKeyPress(widget, KEY_ENTER);  // through the variant's own key operation
  }
}

void TXT_InputBoxDestructor(txt_widget_t* widget) {
  TXT_EndWidgetRecord(TXT_AsRecord<txt_inputbox_t>(widget));
}

txt_inputbox_t* NewInputBox(const txt_widget_class_t* widget_class, void* value, int size) {
  auto* box = TXT_NewWidgetRecord<txt_inputbox_t>();
  TXT_InitWidget(box, widget_class);
  box->size = static_cast<uint32_t>(std::max(size, 0));
  box->editing = 0;
  box->value = value;
  return box;
}

}  // namespace

const txt_widget_class_t txt_inputbox_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_InputBoxSizeCalc,
    .drawer = TXT_InputBoxDrawer,
    .key_press = TXT_InputBoxKeyPress,
    .destructor = TXT_InputBoxDestructor,
    .mouse_press = TXT_InputBoxMousePress,
    .layout = nullptr,
};

const txt_widget_class_t txt_int_inputbox_class = {
    .selectable = TXT_AlwaysSelectable,
    .size_calc = TXT_InputBoxSizeCalc,
    .drawer = TXT_InputBoxDrawer,
    .key_press = TXT_IntInputBoxKeyPress,
    .destructor = TXT_InputBoxDestructor,
    .mouse_press = TXT_InputBoxMousePress,
    .layout = nullptr,
};

txt_inputbox_t* TXT_NewInputBox(txt_inputbox_string_t* value, int size) {
  txt_inputbox_t* box = NewInputBox(&txt_inputbox_class, value, size);
  box->buffer.reserve(box->size);
  return box;
}

txt_inputbox_t* TXT_NewIntInputBox(int* value, int size) {
  txt_inputbox_t* box = NewInputBox(&txt_int_inputbox_class, value, size);
  box->buffer.reserve(TXT_INT_INPUTBOX_MAX_DIGITS);
  return box;
}
