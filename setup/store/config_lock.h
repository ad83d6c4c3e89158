// The lock that makes each save of the configuration files one transaction, held from reading
// the files to the last rename or write in place, so that no two saves of the same files
// interleave, and that keeps a reader from reading them while a save writes them.
//
// It is a lock file beside each configuration file (the end of its symbolic links), named after
// it: `default.cfg.lock`, locked with flock, exclusive for a save, shared for reading. A lock
// file is never written by a save nor replaced, so it holds whichever way the configuration file
// is saved: by a rename, which gives the file a new inode (a lock on the file itself would be
// left on the old one), in place, where the save locks the file itself while it writes (a
// second lock of the file by the same program would wait for the first), and through any of the
// names of a hard-linked file saved under the same name. It exists only while it is held: the
// last to hold it removes it, and whoever takes it checks, once it holds it, that its name still
// names the file it locked (else it takes the new one), so one that a killed program left
// behind is taken and removed by the next. While a save of both files changes them, the first
// lock file holds the save's journal (config_journal.h).
//
// Where no lock file can be made (a folder the user may not write, without one in it), the
// configuration file itself is locked, and its save is told so (PreparedSave's `held`); a file
// missing there is not locked at all (its save fails).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config_io.h"

enum class lock_kind_t { shared, exclusive };

// Why a lock was not had: another program kept it all the time this one waited.
struct lock_failure_t {
  std::string target;     // the configuration file whose lock it was
  std::string lock_path;  // the lock file (or the configuration file) it kept
  std::chrono::milliseconds waited;
};

// "another program kept LOCK locked for N s".
std::string LockFailureText(const lock_failure_t& failure);

class ConfigLock {
 public:
  ConfigLock();
  ~ConfigLock();
  ConfigLock(const ConfigLock&) = delete;
  ConfigLock& operator=(const ConfigLock&) = delete;

  // Locks the files `targets` (each the end of its links, SaveTargetOf; the same file named
  // twice is locked once), each in turn in an order every program follows (by folder, then
  // name), waiting at most `wait` in all. Answers nothing, or which lock another program kept
  // all that time; nothing is held then.
  std::optional<lock_failure_t> Take(const std::vector<std::string>& targets, lock_kind_t kind,
                                     std::chrono::milliseconds wait);
  void Release();

  bool held() const { return held_; }
  lock_kind_t kind() const { return kind_; }
  // The targets it was taken for, as given.
  const std::vector<std::string>& targets() const { return targets_; }

  // The configuration file `target` when this lock holds it in place of its lock file.
  std::optional<file_id_t> HeldConfigFile(const std::string& target) const;

  // The journals the lock files hold, each with the index of its lock: only those of lock files
  // of this user's are answered.
  std::vector<std::pair<std::size_t, std::string>> Journals() const;
  // Writes `journal` into the first lock file that is this user's alone (one name, mode 0600)
  // and holds none, and syncs it (and its folder); answers the lock's index, or nothing when no
  // lock file can take it.
  std::optional<std::size_t> WriteJournal(const std::string& journal);
  // Empties the lock file `index` and syncs it: its journal is done with.
  bool ClearJournal(std::size_t index);

 private:
  struct Held;
  std::vector<Held> locks_;
  std::vector<std::string> targets_;
  lock_kind_t kind_ = lock_kind_t::shared;
  bool held_ = false;
};
