#include "config_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "config_io.h"
#include "config_text.h"

namespace {

// What a file was before the save, so that it can be put back.
struct earlier_file_t {
  std::string target;  // the file the save writes
  bool existed = false;
  std::optional<std::string> text;  // none when it existed but could not be read
  bool can_put_back() const { return !existed || text.has_value(); }
};

earlier_file_t Earlier(const std::string& path) {
  earlier_file_t earlier;
  // What the save writes: the end of a symbolic link, which stays, whether its target is there
  // or not; a file made through a dangling link is the one to remove.
  earlier.target = SaveTargetOf(path);
  struct stat st {};
  earlier.existed = lstat(earlier.target.c_str(), &st) == 0 || errno != ENOENT;
  if (earlier.existed) earlier.text = ReadRegularFile(path, kMaxConfigFileSize);
  return earlier;
}

struct planned_file_t {
  const default_collection_t* collection;
  const std::string* path;
  earlier_file_t earlier;
  std::string text;      // what the file is to hold
  bool written = false;  // whether the save wrote it (and so may have to put it back)
};

std::string Reason(const save_result_t& result) {
  std::string reason = std::strerror(result.error);
  if (!result.reason.empty()) reason += " (" + result.reason + ")";
  return reason;
}

// Writes the file, unless it holds its new text already: a file that would not change is left
// as it is, which also spares a save of one setting the writing of the other file. A failure
// goes into `save`, and so does what the file could not keep.
bool Write(planned_file_t& file, config_save_t& save) {
  if (file.earlier.text && *file.earlier.text == file.text) return true;
  const save_result_t result = SaveFileExplained(*file.path, file.text);
  for (const std::string& note : result.notes) save.notes.push_back("Saved " + *file.path + ", but " + note);
  if (result.error != 0) save.failures.push_back({*file.path, Reason(result)});
  file.written = result.error == 0;
  return file.written;
}

// Puts `file` back as it was; answers the errno of a failure, or 0.
int PutBack(const planned_file_t& file) {
  if (!file.earlier.existed) return unlink(file.earlier.target.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  if (!file.earlier.text) return EIO;  // never chosen to be put back: written second
  return SaveFile(*file.path, *file.earlier.text);
}

}  // namespace

std::string FailureLine(const save_failure_t& failure) {
  if (failure.restoring) return "Failed to put back " + failure.path + " as it was: " + failure.reason;
  return "Failed to save " + failure.path + ": " + failure.reason;
}

int SaveCollectionFile(const default_collection_t& collection, const std::string& path) {
  return SaveFile(path, FormatCollection(collection));
}

config_save_t SaveCollectionTo(const default_collection_t& collection, const std::string& path) {
  config_save_t save;
  planned_file_t file = {&collection, &path, {}, FormatCollection(collection)};
  Write(file, save);
  return save;
}

config_save_t SaveConfigFilesTo(const std::string& main_path, const std::string& extra_path) {
  planned_file_t first = {&brask_defaults, &main_path, Earlier(main_path), FormatCollection(brask_defaults)};
  planned_file_t second = {&extra_defaults, &extra_path, Earlier(extra_path), FormatCollection(extra_defaults)};
  if (!first.earlier.can_put_back() && second.earlier.can_put_back()) std::swap(first, second);

  config_save_t save;
  if (!Write(first, save)) return save;
  if (!Write(second, save)) {
    if (first.written) {
      if (const int undo = PutBack(first); undo != 0) save.failures.push_back({*first.path, std::strerror(undo), true});
    }
  }
  return save;
}

config_save_t SaveConfigFiles() {
  return SaveConfigFilesTo(brask_defaults.filename.value_or(""), extra_defaults.filename.value_or(""));
}
