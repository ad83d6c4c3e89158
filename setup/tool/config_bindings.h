// The bindings a command changed without naming them. A binding given an input takes it from
// every other binding of its conflict group that holds it (settings_table.h), as the dialogs do:
// `set` and `reset` apply that rule, and quelix-config says which binding lost its input, since
// the user did not ask for that change by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class binding_watch_t {
 public:
  // Notes the value of every binding of a conflict group now.
  binding_watch_t();

  // After the setting `key` was changed by name: notes each other binding that lost its input
  // since the last call, and forgets `key`'s own loss, if any (it was given a value anew).
  void Changed(std::string_view key);

  // One line for each binding noted that still holds no input, in table order: "key_down:
  // cleared, as the Keyboard configuration dialog does: UP is key_up's now".
  std::vector<std::string> Cleared() const;

 private:
  struct loss_t {
    std::size_t index;  // into the bindings of AllSettings
    int input;          // what it held
  };
  std::vector<int> values_;  // the bindings of AllSettings, in their order
  std::vector<loss_t> losses_;
};
