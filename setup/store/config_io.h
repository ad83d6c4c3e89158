// The configuration files on disk: reading one whole, within a size limit, and saving one
// without damaging whatever its name stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The contents of the file `path`, or none when it cannot be read: it is missing, it is not a
// regular file (a directory, a device, a FIFO; none of these is waited for), it is larger than
// `limit` bytes, or reading it fails.
std::optional<std::string> ReadRegularFile(const std::string& path, std::uintmax_t limit);

// Writes `data` as the file `path` (through a symbolic link, which stays). Answers 0, or the
// errno of the failure; a file the user may not write is left as it was.
//
// The common case, a new file or a regular file with one link owned by the user, is replaced at
// once: the text goes to a new file beside it, which is renamed over it, so a failure at any
// point leaves the previous file as it was. Anything a rename would damage (another name of a
// hard-linked file, another user's file saved by root, a device, a FIFO) is written in place
// instead, as the engine writes it, and keeps what it is. A FIFO that nobody reads fails at once.
// A regular file written in place keeps a whole copy of its old text beside it (see
// OldTextCopyName) until the new text is written and synced, and a full disk fails the save
// before the file is touched. A successful save removes the temporary files that killed saves
// of the same file left, but never one that another instance's save is still writing.
int SaveFile(const std::string& path, const std::string& data);

// The name of the copy of the old text of `name` that an in-place save keeps while it writes:
// the name, ".old-" and six random characters (`random`), the name shortened when that would
// not fit in `name_max`.
std::string OldTextCopyName(const std::string& name, std::string_view random, std::size_t name_max = 255);

// The name of a temporary file of a save of the file named `name`: the name, a full stop and six
// characters, three chosen at random (`random`, letters and digits) and three that check them,
// so that a file of the user's own with a name of that form (default.cfg.backup, say) is never
// taken for one. A name too long for that is shortened so that the temporary name still fits.
// Answers an empty string when `random` is not three letters or digits.
std::string SaveTemporaryName(const std::string& name, std::string_view random, std::size_t name_max = 255);
