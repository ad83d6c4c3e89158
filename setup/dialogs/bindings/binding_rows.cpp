/*
 * Builds one dialog row from a setting's facts, and passes the setting's own address as signal
 * data so that a single handler can clear conflicts for any row.
 */
#include "binding_rows.h"

#include <string>

#include "setting_widgets.h"

namespace {

void BindingSet(txt_widget_t*, void* variable) { ClearConflicts(variable); }

}  // namespace

txt_widget_t* AddBindingRow(txt_table_ref_t table, int* variable, std::string_view indent) {
  const setting_facts_t& facts = FactsOf(variable);
  txt_widget_t* binding = NewSettingWidget(facts);
  TXT_AddWidget(table, TXT_NewLabel(std::string(indent) + facts.label));
  TXT_AddWidget(table, binding);
  TXT_SignalConnect(binding, TXT_SIGNAL_SET, BindingSet, variable);
  return binding;
}
