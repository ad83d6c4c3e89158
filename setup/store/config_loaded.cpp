/*
 * Merges the settings changed in the program with those changed in the files since they were read.
 * For each collection a record holds the text last read or saved, the values before reading and
 * the values after it; RecordLoaded makes it, and without it nothing is merged.
 * TakeChangesMadeElsewhere compares the present files and values with that record, lets the
 * program's changes win, and then settles bindings that clash. RecordSaved moves the record on to
 * what was written. The records are static and have no lock of their own.
 */
#include "config_loaded.h"

#include "config_text.h"

namespace {

struct loaded_file_t {
  std::string path;  // the collection's file name when it was loaded
  file_text_t read;
  std::vector<entry_state_t> before;  // the values before the file was read
  std::vector<entry_state_t> after;   // and after: a setting that differs from it was changed here
};

// The collection is told by its address, not its contents: anything but extra_defaults itself,
// even a copy of it, gets the main record.
std::optional<loaded_file_t>& LoadedOf(const default_collection_t& collection) {
  static std::optional<loaded_file_t> main, extra;
  return &collection == &extra_defaults ? extra : main;
}

// The location is an untyped pointer, so the entry's type alone decides how it is read; every type
// other than string and float is read as an int.
setting_value_t ValueOf(const default_t& entry) {
  switch (entry.type) {
    case DEFAULT_STRING:
      return *static_cast<const std::optional<std::string>*>(entry.location);
    case DEFAULT_FLOAT:
      return *static_cast<const float*>(entry.location);
    default:
      return *static_cast<const int*>(entry.location);
  }
}

// The state must come from an entry of the same type, or std::get throws. States are matched to
// entries by index, which keeps this true as long as the collection's order stands.
void Store(default_t& entry, const entry_state_t& state) {
  switch (entry.type) {
    case DEFAULT_STRING:
      *static_cast<std::optional<std::string>*>(entry.location) = std::get<std::optional<std::string>>(state.value);
      break;
    case DEFAULT_FLOAT:
      *static_cast<float*>(entry.location) = std::get<float>(state.value);
      break;
    default:
      *static_cast<int*>(entry.location) = std::get<int>(state.value);
      break;
  }
  entry.untranslated = state.untranslated;
  entry.original_translated = state.original_translated;
}

// The settings of one collection that came from its file at this save, and those the program changed.
struct merged_t {
  default_collection_t* collection;
  std::vector<bool> changed_here;
  std::vector<bool> changed_there;
};

// Takes into `collection` what its file `now` gives every setting the program did not change.
std::optional<merged_t> Merge(default_collection_t& collection, const file_text_t& now) {
  const std::optional<loaded_file_t>& loaded = LoadedOf(collection);
  // A file that has since been deleted differs from the text read, so it goes on to be merged, as
  // a file that sets nothing.
  if (!loaded || collection.filename != loaded->path || now == loaded->read) return std::nullopt;
  // What cannot be read cannot be merged: the collection is written as it stands.
  if (now.exists && !now.text) return std::nullopt;
  const std::vector<entry_state_t> here = StateOf(collection);
  // The file is parsed over the values from before the first reading, so a setting it no longer
  // names returns to that value and does not keep the one loaded earlier. The program's values
  // must be saved in `here` first, since this overwrites them.
  RestoreState(collection, loaded->before);
  if (now.text) ParseCollection(collection, *now.text);
  merged_t merged = {&collection, std::vector<bool>(here.size()), std::vector<bool>(here.size())};
  for (std::size_t i = 0; i < here.size(); ++i) {
    default_t& entry = collection.defaults[i];
    // Both sides are compared with the values as loaded. Loaded 5, still 5 here and 7 in the file
    // gives 7; loaded 5, 6 here and 7 in the file gives 6, with both flags set.
    merged.changed_here[i] = here[i].value != loaded->after[i].value;
    merged.changed_there[i] = ValueOf(entry) != loaded->after[i].value;
    if (merged.changed_here[i]) Store(entry, here[i]);
  }
  return merged;
}

// A binding changed here takes its input from a binding of its group that the file gave the
// same input, as the dialog's "set" would have.
void ClearConflictsWithFiles(const std::vector<merged_t>& merged) {
  struct binding_t {
    default_t* entry;
    const setting_facts_t* facts;
    bool changed_here;
    bool changed_there;
  };
  std::vector<binding_t> bindings;
  // Bindings of both collections go into one list, because two of the same group may lie in
  // different files.
  for (default_collection_t* collection : {&brask_defaults, &extra_defaults}) {
    const merged_t* from = nullptr;
    for (const merged_t& m : merged) {
      if (m.collection == collection) from = &m;
    }
    for (int32_t i = 0; i < collection->numdefaults; ++i) {
      default_t* entry = &collection->defaults[i];
      const setting_facts_t* facts = FindFactsOf(entry->location);
      if (facts == nullptr || facts->group == conflict_group_t::none) continue;
      // A collection whose file did not change has the program's values, changed or not.
      const bool here = from == nullptr || from->changed_here[static_cast<std::size_t>(i)];
      const bool there = from != nullptr && from->changed_there[static_cast<std::size_t>(i)];
      bindings.push_back({entry, facts, here, there});
    }
  }
  for (const binding_t& changed : bindings) {
    if (!changed.changed_here) continue;
    const int input = *static_cast<const int*>(changed.entry->location);
    // Being unbound is no clash, so a binding cleared here takes nothing from the others.
    if (input == NoneValue(*changed.facts)) continue;
    for (const binding_t& other : bindings) {
      if (other.entry == changed.entry || other.facts->group != changed.facts->group) continue;
      // Only an input newly given by the file is taken away. Two bindings both changed here, or a
      // clash that was there when the files were loaded, stay as they are.
      if (other.changed_here || !other.changed_there) continue;
      int& held = *static_cast<int*>(other.entry->location);
      if (held == input) held = NoneValue(*other.facts);
    }
  }
}

}  // namespace

// States are in entry order, and the other functions rely on that index.
std::vector<entry_state_t> StateOf(const default_collection_t& collection) {
  std::vector<entry_state_t> state;
  state.reserve(static_cast<std::size_t>(collection.numdefaults));
  for (int32_t i = 0; i < collection.numdefaults; ++i) {
    const default_t& entry = collection.defaults[i];
    state.push_back({ValueOf(entry), entry.untranslated, entry.original_translated});
  }
  return state;
}

void RestoreState(default_collection_t& collection, const std::vector<entry_state_t>& state) {
  for (int32_t i = 0; i < collection.numdefaults && static_cast<std::size_t>(i) < state.size(); ++i) {
    Store(collection.defaults[i], state[static_cast<std::size_t>(i)]);
  }
}

// Call this after the file has been parsed, with `before` taken ahead of parsing: the values after
// reading are taken from the collection as it stands now.
void RecordLoaded(const default_collection_t& collection, const std::vector<entry_state_t>& before,
                  const file_text_t& read) {
  LoadedOf(collection) = loaded_file_t{collection.filename.value_or(""), read, before, StateOf(collection)};
}

// Until RecordLoaded runs again, saves merge nothing and RecordSaved does nothing.
void ForgetLoadedFiles() {
  LoadedOf(brask_defaults).reset();
  LoadedOf(extra_defaults).reset();
}

held_values_t HeldValues() { return {StateOf(brask_defaults), StateOf(extra_defaults)}; }

void RestoreHeldValues(const held_values_t& values) {
  RestoreState(brask_defaults, values.main);
  RestoreState(extra_defaults, values.extra);
}

// Both files are merged before clashes are settled, since a binding in one may clash with one in
// the other. True means that a changed file was merged, even if no value came out different.
bool TakeChangesMadeElsewhere(const file_text_t& main_now, const file_text_t& extra_now) {
  std::vector<merged_t> merged;
  if (std::optional<merged_t> m = Merge(brask_defaults, main_now)) merged.push_back(std::move(*m));
  if (std::optional<merged_t> m = Merge(extra_defaults, extra_now)) merged.push_back(std::move(*m));
  if (merged.empty()) return false;
  ClearConflictsWithFiles(merged);
  return true;
}

// The saved text and values become the new base; otherwise the next save would take this one's own
// text for a change made elsewhere. The values from before the first reading are kept.
void RecordSaved(const std::string& main_text, const std::string& extra_text) {
  for (auto [collection, text] : {std::pair{&brask_defaults, &main_text}, std::pair{&extra_defaults, &extra_text}}) {
    std::optional<loaded_file_t>& loaded = LoadedOf(*collection);
    // A collection that was never loaded, or that now has another file name, keeps its record as
    // it was.
    if (!loaded || collection->filename != loaded->path) continue;
    loaded->read = {true, *text};
    loaded->after = StateOf(*collection);
  }
}
