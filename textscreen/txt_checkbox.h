// Check boxes: a mark in brackets and a label, editing an integer variable in place. Space,
// Enter or a left click toggles the variable between 0 and 1 (any non-zero value counts as
// set) and emits "changed". An inverted check box shows the opposite state, for settings whose
// variable, when set, switches something off; it toggles the same way.
//
// The variable is borrowed and read at every drawing, so a change made elsewhere shows at the
// next frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "txt_widget.h"

struct txt_checkbox_t {
  txt_widget_t widget;
  std::string label;
  int* variable;     // borrowed; must outlive the widget
  int32_t inverted;  // 1: shown checked while the variable is 0
};

extern const txt_widget_class_t txt_checkbox_class;

txt_checkbox_t* TXT_NewCheckBox(std::string_view label, int* variable);
txt_checkbox_t* TXT_NewInvertedCheckBox(std::string_view label, int* variable);

namespace txt_detail {

// What check boxes and radio buttons share: the same look and the same activating inputs.

// "(", the mark (a bullet when marked), ") " on blue, then the label on the background of the
// widget's state, padded with spaces to the widget's width less the five cells of the mark.
void DrawMarkedLabel(txt_widget_t* widget, bool marked, const std::string& label, int selected);

// Space and Enter activate; every other key is left to the container.
bool IsActivateKey(int key);

// The natural size: the label plus the three cells of the mark, a space and one spare cell.
void MarkedLabelSizeCalc(txt_widget_t* widget, const std::string& label);

}  // namespace txt_detail
