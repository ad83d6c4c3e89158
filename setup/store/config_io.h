// The configuration files on disk: reading one whole, within a size limit, and saving one
// without damaging whatever its name stands for.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The contents of the file `path`, or none when it cannot be read: it is missing, it is not a
// regular file (a directory, a device, a FIFO; none of these is waited for), it is larger than
// `limit` bytes, or reading it fails.
std::optional<std::string> ReadRegularFile(const std::string& path, std::uintmax_t limit);

// What a save did.
struct save_result_t {
  int error = 0;  // 0, or the errno of the failure
  // When it failed: what the user has to mend, where the errno alone does not tell ("the folder
  // /x is not writable"); empty otherwise.
  std::string reason;
  // When it succeeded: what of the file could not be kept as it was (its group), one sentence each.
  std::vector<std::string> notes;
};

// Writes `data` as the file `path` (through a symbolic link, which stays).
//
// Links are followed as the kernel's protected_symlinks would have them, in every folder and for
// the target too: root, or a user in a folder that is not their own, follows a link only when
// it is their own or when the link and what it leads to belong to the folder's owner. Any other
// link refuses the save (EACCES), naming the link; so a folder's owner cannot point root's
// save at a file of root's. Every folder of the path is opened once, on the way, and the file
// is reached from the last one, so nothing swapped in later redirects the save.
//
// The common case, a new file or a regular file with one link owned by the user and of a group
// the user may give it, in a folder the user may write, is replaced at once: the text goes to a
// new file beside it (with the file's mode and group), which is renamed over it, so a failure at
// any point leaves the previous file as it was. Anything a rename would damage (another name of
// a hard-linked file, another user's file saved by root, a file of a group the user is not in,
// a device, a FIFO) or cannot make (a writable file in a folder the user may not write) is
// written in place instead, as the engine writes it, and keeps what it is. A FIFO that nobody
// reads fails at once. A regular file written in place is locked (flock, exclusive) while it is
// written, so two in-place saves never interleave, and keeps a whole copy of its old text beside
// it (see OldTextCopyName) until the new text is written and synced, where the folder can take
// one; a full disk fails the save before the file is touched. A successful save removes the
// temporary files that killed saves of the same file left, but never one that another
// instance's save is still writing. A file the user may not write fails the save, and the
// reason names what is not writable: the file, the folder, or both.
save_result_t SaveFileExplained(const std::string& path, const std::string& data);

// The same, answering only 0 or the errno of the failure.
int SaveFile(const std::string& path, const std::string& data);

// Which file a descriptor or a name stands for.
struct file_id_t {
  dev_t dev = 0;
  ino_t ino = 0;
};

// The save of SaveFileExplained in two steps, so that a save of several files can have every new
// text complete and synced before the first file changes.
//
// Making one does all that can fail short of changing the file: it follows the path and chooses
// the way, then, for a rename, writes the new file beside the old one and syncs it; for a
// regular file written in place, locks it (unless `held` names it: the caller holds its lock
// already), keeps its whole old text (the copy beside it, or in memory) and reserves the room
// for the new text. Commit changes the file: the rename (and the folder synced), or the write in
// place. A save that is never committed leaves nothing when it is destroyed: its new file and
// its copy are removed, and the file, untouched, unlocked.
class PreparedSave {
 public:
  PreparedSave(const std::string& path, std::string data, const std::optional<file_id_t>& held = std::nullopt);
  ~PreparedSave();
  PreparedSave(PreparedSave&&) noexcept;
  PreparedSave& operator=(PreparedSave&&) noexcept;

  // What preparing found (an error: nothing to commit), then what Commit did.
  const save_result_t& result() const;
  // Whether Commit writes the file in place (else it renames a new file over it).
  bool in_place() const;
  // The file the save writes (SaveTargetOf), and the copy of its old text beside it, if one was made.
  std::string Target() const;
  std::string OldTextCopyPath() const;

  save_result_t Commit();
  // Lets go of the folder's shared lock, which every save holds while its new file may exist.
  void LetGoOfFolder();
  // After a successful Commit (of this save, and of the others prepared with it, which have let
  // go of their folders): removes the temporary files that killed saves of the same file left,
  // when no save of that folder runs.
  void RemoveStaleTemporaries();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The file a save of `path` writes: the end of its symbolic links, or `path` itself when it is
// none or when the save would be refused.
std::string SaveTargetOf(const std::string& path);

// The name of the copy of the old text of `name` that an in-place save keeps while it writes:
// the name, ".old-" and six random characters (`random`), the name shortened when that would
// not fit in `name_max`. A file of that name is always a whole copy: it is written under a
// temporary name (see SaveTemporaryName), synced, and only then given this one.
std::string OldTextCopyName(const std::string& name, std::string_view random, std::size_t name_max = 255);

// The name of a temporary file of a save of the file named `name`: the name, a full stop and six
// characters, three chosen at random (`random`, letters and digits) and three that check them,
// so that a file of the user's own with a name of that form (default.cfg.backup, say) is never
// taken for one. A name too long for that is shortened so that the temporary name still fits.
// Answers an empty string when `random` is not three letters or digits.
std::string SaveTemporaryName(const std::string& name, std::string_view random, std::size_t name_max = 255);

// The parts of a path between its slashes, without the empty ones and "." ("/a//b/./c" is
// a, b, c): the steps that a walk of the path, folder by folder, takes.
std::vector<std::string> PathParts(std::string_view text);
