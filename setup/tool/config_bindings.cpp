/*
 * Finds bindings that lost their input by comparing snapshots: the constructor stores each value,
 * Changed sets the stored values against the present ones, and Cleared turns the remembered losses
 * into lines. Both values_ and loss_t::index follow the one list built on first use. A watch has
 * to be made before the first change, and Changed called after each change.
 */
#include "config_bindings.h"

#include <algorithm>

#include "config_rules.h"
#include "config_values.h"

namespace {

// The settings of a conflict group, in table order.
const std::vector<setting_ref_t>& Bindings() {
  static const std::vector<setting_ref_t> bindings = [] {
    std::vector<setting_ref_t> found;
    for (const setting_ref_t& setting : AllSettings()) {
      if (setting.facts->group != conflict_group_t::none) found.push_back(setting);
    }
    return found;
  }();
  return bindings;
}

int ValueOf(const setting_ref_t& setting) { return *static_cast<const int*>(setting.entry->location); }

}  // namespace

binding_watch_t::binding_watch_t() {
  for (const setting_ref_t& binding : Bindings()) values_.push_back(ValueOf(binding));
}

void binding_watch_t::Changed(std::string_view key) {
  const std::vector<setting_ref_t>& bindings = Bindings();
  std::erase_if(losses_, [&](const loss_t& loss) { return key == bindings[loss.index].entry->name; });
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const int none = NoneValue(*bindings[i].facts);
    const int now = ValueOf(bindings[i]);
    // With key_down at UP, giving UP to key_up leaves key_down at none, so key_down's index is
    // noted with UP.
    if (key != bindings[i].entry->name && values_[i] != none && now == none) losses_.push_back({i, values_[i]});
    values_[i] = now;
  }
}

std::vector<std::string> binding_watch_t::Cleared() const {
  const std::vector<setting_ref_t>& bindings = Bindings();
  std::vector<loss_t> losses = losses_;
  std::sort(losses.begin(), losses.end(), [](const loss_t& a, const loss_t& b) { return a.index < b.index; });
  std::vector<std::string> lines;
  for (const loss_t& loss : losses) {
    const setting_ref_t& lost = bindings[loss.index];
    if (ValueOf(lost) != NoneValue(*lost.facts)) continue;
    std::string line = std::string(lost.entry->name) + ": cleared, as the " + lost.facts->dialog + " dialog does";
    // The binding of the same group that holds the input now.
    for (const setting_ref_t& other : bindings) {
      // If the binding that took the input has since been given another, nobody holds it and the
      // line ends without a new holder.
      if (other.facts->group == lost.facts->group && ValueOf(other) == loss.input) {
        line += ": " + NamedValue(*other.entry) + " is " + other.entry->name + "'s now";
        break;
      }
    }
    lines.push_back(line);
  }
  return lines;
}
