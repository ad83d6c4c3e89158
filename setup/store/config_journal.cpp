// A journal is text lines with the files' texts between them, each given by its length, and
// ends in a line with a hash of all before it, so that a journal cut short is never taken for
// one:
//
//   quelix-setup journal 1
//   file IN_PLACE BEFORE BEFORE_LENGTH AFTER_LENGTH AFTER_HASH PATH_LENGTH COPY_LENGTH
//   PATH COPY BEFORE_TEXT
//   ...
//   end HASH

#include "config_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "config_io.h"

namespace {

constexpr std::string_view kHeader = "quelix-setup journal 1\n";

// The texts a journal restores are configuration files, which are read up to this size.
constexpr std::uint64_t kMaxText = std::uint64_t{64} << 20;

// The value is padded to sixteen digits, so 255 becomes 00000000000000ff; the buffer's seventeenth
// byte holds the terminating null.
std::string Hex(std::uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016" PRIx64, value);
  return buffer;
}

// These words are part of the format: ParseJournal compares against the same three and refuses a
// journal with any other.
const char* BeforeName(journal_file_t::before_t before) {
  switch (before) {
    case journal_file_t::before_t::missing:
      return "missing";
    case journal_file_t::before_t::text:
      return "text";
    case journal_file_t::before_t::unknown:
      return "unknown";
  }
  return "unknown";
}

// Reads the journal from its start, a field at a time.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The position moves only on a match, so ParseJournal can try "file " and, when that fails, try
  // "end " at the same place.
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  // A sign, a leading space, a 0x prefix or a value too big for 64 bits is refused, because
  // from_chars accepts none of them for an unsigned type. After a failure the position has not
  // moved.
  bool Number(std::uint64_t& value, int base = 10) {
    const char* begin = text_.data() + at_;
    const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value, base);
    if (error != std::errc() || end == begin) return false;
    at_ += static_cast<std::size_t>(end - begin);
    return true;
  }
  // The space or line end after the word is left unread, for the Literal that follows. Text that
  // stops before either is refused as cut short.
  bool Word(std::string& word) {
    const std::size_t end = text_.find_first_of(" \n", at_);
    if (end == std::string_view::npos || end == at_) return false;
    word = text_.substr(at_, end - at_);
    at_ = end;
    return true;
  }
  bool Bytes(std::uint64_t size, std::string& bytes) {
    // The size comes from the journal and may be huge; comparing it with what is left, instead of
    // adding it to the position, keeps the sum from wrapping round.
    if (size > text_.size() - at_) return false;
    bytes = text_.substr(at_, size);
    at_ += size;
    return true;
  }
  std::size_t at() const { return at_; }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

// This is 64-bit FNV-1a. The cast keeps bytes above 127 from being sign-extended where char is
// signed, so the same text hashes alike everywhere. Changing the function makes journals already
// on disk unreadable.
std::uint64_t JournalHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  return hash;
}

std::string FormatJournal(const std::vector<journal_file_t>& files) {
  std::string text(kHeader);
  for (const journal_file_t& file : files) {
    // Only a file whose old text is known carries one; for the others the length written is 0.
    const std::string& before = file.before == journal_file_t::before_t::text ? file.before_text : std::string();
    text += "file " + std::string(file.in_place ? "1" : "0") + " " + BeforeName(file.before) + " " +
            std::to_string(before.size()) + " " + std::to_string(file.after_size) + " " + Hex(file.after_hash) + " " +
            std::to_string(file.path.size()) + " " + std::to_string(file.old_copy.size()) + "\n";
    // Nothing separates the three, since their lengths stand in the line above, so a path may
    // contain spaces or line ends. Path "/a", no copy and old text "xy" give "/axy", read back
    // with the lengths 2, 0 and 2.
    text += file.path + file.old_copy + before + "\n";
  }
  // The hash covers everything before the word "end", which is the same stretch that ParseJournal
  // hashes.
  text += "end " + Hex(JournalHash(text)) + "\n";
  return text;
}

std::optional<std::vector<journal_file_t>> ParseJournal(std::string_view text) {
  Reader reader(text);
  if (!reader.Literal(kHeader)) return std::nullopt;
  std::vector<journal_file_t> files;
  while (reader.Literal("file ")) {
    journal_file_t file;
    std::uint64_t in_place = 0, before_size = 0, path_size = 0, copy_size = 0;
    std::string before;
    if (!reader.Number(in_place) || in_place > 1 || !reader.Literal(" ") || !reader.Word(before) ||
        !reader.Literal(" ") || !reader.Number(before_size) || before_size > kMaxText || !reader.Literal(" ") ||
        !reader.Number(file.after_size) || !reader.Literal(" ") || !reader.Number(file.after_hash, 16) ||
        !reader.Literal(" ") || !reader.Number(path_size) || !reader.Literal(" ") || !reader.Number(copy_size) ||
        !reader.Literal("\n") || !reader.Bytes(path_size, file.path) || !reader.Bytes(copy_size, file.old_copy) ||
        !reader.Bytes(before_size, file.before_text) || !reader.Literal("\n")) {
      return std::nullopt;
    }
    file.in_place = in_place == 1;
    if (before == "missing") {
      file.before = journal_file_t::before_t::missing;
    } else if (before == "text") {
      file.before = journal_file_t::before_t::text;
    } else if (before == "unknown") {
      file.before = journal_file_t::before_t::unknown;
    } else {
      return std::nullopt;
    }
    if (file.path.empty() || file.path[0] != '/') return std::nullopt;
    files.push_back(std::move(file));
  }
  // The failed match of "file " left the position at the start of the last line, so this is the
  // length of the text the hash covers.
  const std::size_t hashed = reader.at();
  std::uint64_t hash = 0;
  if (!reader.Literal("end ") || !reader.Number(hash, 16) || !reader.Literal("\n") || !reader.AtEnd()) {
    return std::nullopt;
  }
  if (hash != JournalHash(text.substr(0, hashed))) return std::nullopt;
  return files;
}

std::vector<std::pair<std::string, int>> PutBackFromJournal(
    const std::vector<journal_file_t>& files, const std::function<int(const std::string&, const std::string&)>& save) {
  std::vector<std::pair<std::string, int>> failed;
  for (const journal_file_t& file : files) {
    struct stat st {};
    const bool exists = lstat(file.path.c_str(), &st) == 0;
    const std::optional<std::string> now = exists ? ReadRegularFile(file.path, kMaxText) : std::nullopt;
    // An unreadable file has no text here and so does not count as holding the new one.
    const bool holds_new = now && now->size() == file.after_size && JournalHash(*now) == file.after_hash;
    int error = 0;
    switch (file.before) {
      case journal_file_t::before_t::missing:
        // A file that is already gone is what was wanted, so ENOENT is no failure.
        if (holds_new && unlink(file.path.c_str()) != 0 && errno != ENOENT) error = errno;
        break;
      // A missing file is not made again. A renamed file is put back only while it holds exactly
      // the new text; one written in place is put back whenever it differs from the old text,
      // which includes being unreadable.
      case journal_file_t::before_t::text:
        // Cut short or half written, a file written in place holds neither text.
        if (exists && now != file.before_text && (holds_new || file.in_place)) error = save(file.path, file.before_text);
        break;
      case journal_file_t::before_t::unknown:
        break;  // nothing to put back
    }
    if (error != 0) failed.emplace_back(file.path, error);
    // The copy goes only once its file needs nothing more; after a failure it stays, as a whole
    // old text still on disk.
    if (error == 0 && !file.old_copy.empty()) unlink(file.old_copy.c_str());
  }
  return failed;
}
