// The journal of a save of the configuration files: what each file it changes held before, kept
// in the save's lock file (config_lock.h) from before the first file changes until the last one
// has its new text, so that a save stopped in between (the program killed, the machine halted)
// is undone at the next start of either program, and the files are again both as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct journal_file_t {
  enum class before_t { missing, text, unknown };

  std::string path;  // the file the save writes (the end of its links), absolute
  before_t before = before_t::missing;
  std::string before_text;  // before_t::text: what it held
  bool in_place = false;    // written in place (else a new file renamed over it)
  std::string old_copy;     // the copy of its old text that an in-place save keeps beside it, if any
  std::uint64_t after_size = 0;  // the text the save writes: its length and JournalHash
  std::uint64_t after_hash = 0;
};

std::uint64_t JournalHash(std::string_view text);

std::string FormatJournal(const std::vector<journal_file_t>& files);

// The files of a journal, or none when it is not one whole (a save stopped while it wrote its
// journal, before any file changed).
std::optional<std::vector<journal_file_t>> ParseJournal(std::string_view text);

// Undoes a stopped save: each file that holds the save's new text, or (written in place) neither
// text, gets its old text again, or is removed when there was none; a file that holds something
// else was saved since, and stays. The copies of old texts beside the files are removed. The
// saves go through `save` (path, text), which answers 0 or an errno. Answers the files that
// could not be put back, each with the errno.
std::vector<std::pair<std::string, int>> PutBackFromJournal(
    const std::vector<journal_file_t>& files, const std::function<int(const std::string&, const std::string&)>& save);
