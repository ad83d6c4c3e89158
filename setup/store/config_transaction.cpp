#include "config_transaction.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "config_journal.h"
#include "configfile.h"

namespace {

// Undoes the stopped save of the journal in the lock `index`. A journal of other files than the
// ones the lock holds (a save of this main file with another extra file) is undone only when
// their locks can be had at once; otherwise it is left for later.
void Undo(ConfigLock& lock, std::size_t index, const std::string& journal, lock_taken_t& taken) {
  const std::optional<std::vector<journal_file_t>> files = ParseJournal(journal);
  if (!files) {
    // Cut short while it was written: its save had not changed a file yet.
    lock.ClearJournal(index);
    return;
  }
  std::vector<std::string> others;
  for (const journal_file_t& file : *files) {
    const std::vector<std::string>& ours = lock.targets();
    if (std::find(ours.begin(), ours.end(), file.path) == ours.end()) others.push_back(file.path);
  }
  ConfigLock their_lock;
  if (!others.empty() && their_lock.Take(others, lock_kind_t::exclusive, std::chrono::milliseconds(0))) return;
  const auto save = [&](const std::string& path, const std::string& text) {
    std::optional<file_id_t> held = lock.HeldConfigFile(path);
    if (!held) held = their_lock.HeldConfigFile(path);
    PreparedSave prepared(path, text, held);
    if (prepared.result().error != 0) return prepared.result().error;
    const int error = prepared.Commit().error;
    if (error == 0) prepared.RemoveStaleTemporaries();
    return error;
  };
  const std::vector<std::pair<std::string, int>> failed = PutBackFromJournal(*files, save);
  for (const journal_file_t& file : *files) {
    const auto failure = std::find_if(failed.begin(), failed.end(), [&](const auto& f) { return f.first == file.path; });
    if (failure == failed.end()) {
      taken.put_back.push_back(file.path);
    } else {
      taken.not_put_back.push_back(file.path + ": " + std::strerror(failure->second));
    }
  }
  // Tried once: what could not be put back is said, and later saves are not held up by it.
  lock.ClearJournal(index);
}

}  // namespace

ConfigLock& ProgramLock() {
  static ConfigLock lock;
  return lock;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string folder(4096, '\0');
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return path;
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::strlen(folder.c_str()));
  if (folder != "/") folder += '/';
  return folder + path;
}

std::string LockTarget(const std::string& path) { return AbsolutePath(SaveTargetOf(path)); }

lock_taken_t TakeConfigLock(lock_kind_t kind, std::chrono::milliseconds wait) {
  ConfigLock& lock = ProgramLock();
  const std::vector<std::string> targets = {LockTarget(brask_defaults.filename.value_or("")),
                                            LockTarget(extra_defaults.filename.value_or(""))};
  lock_taken_t taken;
  taken.busy = lock.Take(targets, kind, wait);
  // A reader that finds a stopped save undoes it as a save would, with the lock to itself.
  for (int attempt = 0; !taken.busy && attempt < 3; ++attempt) {
    if (lock.Journals().empty()) return taken;
    if (kind == lock_kind_t::shared) {
      taken.busy = lock.Take(targets, lock_kind_t::exclusive, wait);
      if (taken.busy) return taken;
    }
    for (const auto& [index, journal] : lock.Journals()) Undo(lock, index, journal, taken);
    if (kind == lock_kind_t::shared) taken.busy = lock.Take(targets, kind, wait);
  }
  return taken;
}

save_result_t SaveUnderProgramLock(const std::string& path, const std::string& text) {
  PreparedSave prepared(path, text, ProgramLock().HeldConfigFile(LockTarget(path)));
  if (prepared.result().error != 0) return prepared.result();
  const save_result_t result = prepared.Commit();
  prepared.RemoveStaleTemporaries();
  return result;
}
