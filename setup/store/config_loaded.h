// What the files held when the program loaded them, so that a save writes the changes made in
// the program over the files as they are on disk at that moment: a setting the program did not
// change keeps what another program (quelix-config, a second instance, the engine) wrote there
// meanwhile, and a setting changed both there and here takes the value set here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "configfile.h"

// One entry's value as a collection holds it, with what a key binding remembers of its number.
struct entry_state_t {
  setting_value_t value;
  int32_t untranslated = 0;
  int32_t original_translated = 0;

  bool operator==(const entry_state_t&) const = default;
};

std::vector<entry_state_t> StateOf(const default_collection_t& collection);
void RestoreState(default_collection_t& collection, const std::vector<entry_state_t>& state);

// What a file held: missing, or there with its text (none when it could not be read).
struct file_text_t {
  bool exists = false;
  std::optional<std::string> text;

  bool operator==(const file_text_t&) const = default;
};

// Records the loading of `collection` from its file: the values before the file was read, what
// it held, and the values after.
void RecordLoaded(const default_collection_t& collection, const std::vector<entry_state_t>& before,
                  const file_text_t& read);

// Forgets every loading: a save then writes the collections as they stand.
void ForgetLoadedFiles();

// The values of both collections, to put back when a save fails.
struct held_values_t {
  std::vector<entry_state_t> main;
  std::vector<entry_state_t> extra;
};
held_values_t HeldValues();
void RestoreHeldValues(const held_values_t& values);

// Brings into the collections what changed in their files since they were loaded, `main_now` and
// `extra_now` being what the files hold now: in a file that now differs from what was read
// (and was loaded from the file the collection still names, and can be read), every setting
// that the program did not change takes the value the file now gives it. A binding changed in
// the program then clears, as the dialogs do, each binding of its conflict group that the file
// gave that same input. A file that is as it was read is left to the collection as it stands, so
// its text is exactly what it would have been. Answers whether anything was taken from a file.
bool TakeChangesMadeElsewhere(const file_text_t& main_now, const file_text_t& extra_now);

// After a save: what the files hold now, and the collections' values, are what later saves
// compare with.
void RecordSaved(const std::string& main_text, const std::string& extra_text);
