#include "binding_rows.h"

txt_widget_t* AddBindingRow(txt_table_ref_t table, std::string_view label, txt_widget_ref_t binding,
                            TxtWidgetSignalFunc on_set, int* variable) {
  TXT_AddWidget(table, TXT_NewLabel(label));
  TXT_AddWidget(table, binding);
  TXT_SignalConnect(binding, TXT_SIGNAL_SET, on_set, variable);
  return binding.get();
}

void ClearOtherBindings(std::span<int* const> group, const int* changed, int none) {
  for (int* other : group) {
    if (other != changed && *other == *changed) {
      *other = none;
    }
  }
}
