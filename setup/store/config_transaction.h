// The program's hold on the lock of its two configuration files (config_lock.h): a load takes it
// shared while it reads them, or exclusive for a change (quelix-config's set and reset), which
// it keeps until the save; the one save takes it exclusive for itself otherwise. Taking it first
// undoes a save that was stopped part of the way (config_journal.h).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "config_io.h"
#include "config_lock.h"

// How long a reader waits for a save of another program before it gives up, and how long a
// save waits.
inline constexpr std::chrono::milliseconds kReadLockWait{2000};
inline constexpr std::chrono::milliseconds kSaveLockWait{10000};

ConfigLock& ProgramLock();

// `path` made absolute against the current folder, as written (no link is followed).
std::string AbsolutePath(const std::string& path);

// The file a save of `path` writes, as the lock names it: SaveTargetOf, made absolute.
std::string LockTarget(const std::string& path);

struct lock_taken_t {
  std::optional<lock_failure_t> busy;  // the lock was not had (nothing is held)
  // What undoing a stopped save did: the files it put back as they were, and those it could not
  // (with the reason).
  std::vector<std::string> put_back;
  std::vector<std::string> not_put_back;
};

// Takes ProgramLock for the collections' two files (their names must be settled).
lock_taken_t TakeConfigLock(lock_kind_t kind, std::chrono::milliseconds wait);

// Saves `text` as `path`, which ProgramLock may hold (its save does not lock the file again).
save_result_t SaveUnderProgramLock(const std::string& path, const std::string& text);
