#include "config_save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "config_io.h"
#include "config_journal.h"
#include "config_loaded.h"
#include "config_text.h"
#include "config_transaction.h"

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
  planned_file_t(const std::string* path, earlier_file_t earlier, std::string text)
      : path(path), earlier(std::move(earlier)), text(std::move(text)) {}

  const std::string* path;
  earlier_file_t earlier;
  std::string text;      // what the file is to hold
  std::optional<PreparedSave> prepared;
  bool written = false;  // whether the save wrote it (and so may have to put it back)

  // A file that would not change is left as it is, which also spares a save of one setting the
  // writing of the other file.
  bool changes() const { return !(earlier.text && *earlier.text == text); }
};

std::string Reason(const save_result_t& result) {
  std::string reason = std::strerror(result.error);
  if (!result.reason.empty()) reason += " (" + result.reason + ")";
  return reason;
}

void Note(const planned_file_t& file, const save_result_t& result, config_save_t& save) {
  for (const std::string& note : result.notes) save.notes.push_back("Saved " + *file.path + ", but " + note);
}

// Puts `file` back as it was; answers the errno of a failure, or 0.
int PutBack(const planned_file_t& file, bool locked) {
  if (!file.earlier.existed) return unlink(file.earlier.target.c_str()) == 0 || errno == ENOENT ? 0 : errno;
  if (!file.earlier.text) return EIO;  // never chosen to be put back: written second
  return locked ? SaveUnderProgramLock(*file.path, *file.earlier.text).error : SaveFile(*file.path, *file.earlier.text);
}

journal_file_t JournalEntry(const planned_file_t& file) {
  journal_file_t entry;
  entry.path = AbsolutePath(file.prepared->Target());
  if (!file.earlier.existed) {
    entry.before = journal_file_t::before_t::missing;
  } else if (file.earlier.text) {
    entry.before = journal_file_t::before_t::text;
    entry.before_text = *file.earlier.text;
  } else {
    entry.before = journal_file_t::before_t::unknown;
  }
  entry.in_place = file.prepared->in_place();
  const std::string copy = file.prepared->OldTextCopyPath();
  entry.old_copy = copy.empty() ? copy : AbsolutePath(copy);
  entry.after_size = file.text.size();
  entry.after_hash = JournalHash(file.text);
  return entry;
}

// Writes the files that change, `first` before `second`. Both new texts are complete and synced
// (or, for a file written in place, its old text kept and its room reserved) before the first
// file changes; with `lock`, a journal of what they held is kept in its lock file from then until
// both are written, so that a program stopped in between has the next start put the first back.
config_save_t WriteBoth(planned_file_t& first, planned_file_t& second, ConfigLock* lock) {
  config_save_t save;
  std::vector<planned_file_t*> files;
  for (planned_file_t* file : {&first, &second}) {
    if (file->changes()) files.push_back(file);
  }
  for (planned_file_t* file : files) {
    const std::optional<file_id_t> held = lock ? lock->HeldConfigFile(LockTarget(*file->path)) : std::nullopt;
    file->prepared.emplace(*file->path, file->text, held);
    if (file->prepared->result().error != 0) {
      save.failures.push_back({*file->path, Reason(file->prepared->result())});
      return save;  // nothing changed: the prepared saves leave nothing
    }
  }

  // A single file renamed into place needs no journal: the rename is whole or not at all.
  std::optional<std::size_t> journal;
  const bool in_place = std::any_of(files.begin(), files.end(), [](auto* f) { return f->prepared->in_place(); });
  if (lock && (files.size() > 1 || in_place)) {
    std::vector<journal_file_t> entries;
    for (const planned_file_t* file : files) entries.push_back(JournalEntry(*file));
    journal = lock->WriteJournal(FormatJournal(entries));
  }

  for (planned_file_t* file : files) {
    const save_result_t result = file->prepared->Commit();
    Note(*file, result, save);
    if (result.error != 0) {
      save.failures.push_back({*file->path, Reason(result)});
      bool put_back = true;
      for (const planned_file_t* done : files) {
        if (!done->written) continue;
        if (const int undo = PutBack(*done, lock != nullptr); undo != 0) {
          save.failures.push_back({*done->path, std::strerror(undo), true});
          put_back = false;
        }
      }
      // What could not be put back now, the next start tries again.
      if (journal && put_back) lock->ClearJournal(*journal);
      return save;
    }
    file->written = true;
  }
  if (journal) lock->ClearJournal(*journal);
  // The folders are let go of first: a file's stale temporaries wait for its folder to be quiet,
  // and the other file may be in the same one.
  for (planned_file_t* file : files) file->prepared->LetGoOfFolder();
  for (planned_file_t* file : files) file->prepared->RemoveStaleTemporaries();
  return save;
}

config_save_t Busy(const lock_failure_t& busy, const std::string& main_path, const std::string& extra_path) {
  config_save_t save;
  const std::string& path = busy.target == LockTarget(extra_path) ? extra_path : main_path;
  save.failures.push_back({path, std::string(std::strerror(EWOULDBLOCK)) + " (" + LockFailureText(busy) + ")"});
  return save;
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
  planned_file_t file(&path, {}, FormatCollection(collection));
  const save_result_t result = SaveFileExplained(path, file.text);
  Note(file, result, save);
  if (result.error != 0) save.failures.push_back({path, Reason(result)});
  return save;
}

config_save_t SaveConfigFilesTo(const std::string& main_path, const std::string& extra_path) {
  planned_file_t first(&main_path, Earlier(main_path), FormatCollection(brask_defaults));
  planned_file_t second(&extra_path, Earlier(extra_path), FormatCollection(extra_defaults));
  if (!first.earlier.can_put_back() && second.earlier.can_put_back()) std::swap(first, second);
  return WriteBoth(first, second, nullptr);
}

config_save_t SaveConfigFiles() {
  const std::string main_path = brask_defaults.filename.value_or("");
  const std::string extra_path = extra_defaults.filename.value_or("");
  ConfigLock& lock = ProgramLock();
  config_save_t save;
  if (!lock.held() || lock.kind() != lock_kind_t::exclusive) {
    const lock_taken_t taken = TakeConfigLock(lock_kind_t::exclusive, kSaveLockWait);
    if (taken.busy) return Busy(*taken.busy, main_path, extra_path);
    for (const std::string& file : taken.not_put_back) save.notes.push_back(StoppedSaveNotUndoneLine(file));
  }

  // What the files hold now, read under the lock: the changes made there since they were
  // loaded are kept, and the program's own are made over them.
  const held_values_t held = HeldValues();
  planned_file_t first(&main_path, Earlier(main_path), {});
  planned_file_t second(&extra_path, Earlier(extra_path), {});
  TakeChangesMadeElsewhere({first.earlier.existed, first.earlier.text}, {second.earlier.existed, second.earlier.text});
  first.text = FormatCollection(brask_defaults);
  second.text = FormatCollection(extra_defaults);
  const std::string main_text = first.text;
  const std::string extra_text = second.text;
  if (!first.earlier.can_put_back() && second.earlier.can_put_back()) std::swap(first, second);

  config_save_t written = WriteBoth(first, second, &lock);
  lock.Release();
  if (written.saved()) {
    RecordSaved(main_text, extra_text);
  } else {
    RestoreHeldValues(held);
  }
  save.failures = std::move(written.failures);
  save.notes.insert(save.notes.end(), written.notes.begin(), written.notes.end());
  return save;
}

void EndConfigChange() { ProgramLock().Release(); }

std::string StoppedSaveNotUndoneLine(const std::string& file_and_reason) {
  return "A save that was stopped part of the way could not be undone: " + file_and_reason;
}
