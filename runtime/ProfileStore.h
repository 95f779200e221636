// How a profile file is read and replaced on disk, apart from what it holds.
//
// Only a regular file is read or replaced: a FIFO, a device, a socket or a
// directory under the name is refused at once, and opening one never blocks.
// A replacement is atomic: readers see the old file or the new one, never a
// part. It is made under an exclusive advisory lock (flock) on the file, so two
// writers that edit the current content take their turns and lose neither's
// changes. A name that is a symbolic link is written through to its target and
// stays a link. Nothing planted beside the file is followed or overwritten.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class ProfileRead { Read, Missing, Unreadable };

// Reads the regular file at `path` (through symbolic links) into `content`.
// Missing for a missing file; Unreadable for a file that is not regular, cannot
// be read, or is over `limit` bytes. `content` is empty unless Read.
ProfileRead ReadProfileFile(const std::string& path, size_t limit, std::string& content);

// What an edit of a file's current content asks for.
struct ProfileEdit {
  enum class Outcome { Keep, Refuse, Write };
  Outcome outcome = Outcome::Keep;
  std::string content;  // the new content, for Write
};
using ProfileEditor = std::function<ProfileEdit(std::string_view current)>;

// How the new file is made before it takes the file's name. Anonymous is an
// O_TMPFILE file, linked under a unique name only for the rename; where the file
// system has no anonymous files, or for Named, the new file is created
// exclusively under a unique name (`<name>.tmp-` and 16 hexadecimal digits).
enum class ProfileTemp { Anonymous, Named };

// Under the lock, passes the file's current content (empty for a missing file)
// to `edit` and puts what it asks for in place. True when the file now holds
// the edit's result (Keep included); false, with the file as it was, when the
// edit refuses, the file is not regular, over `limit` bytes, read-only, or
// could not be read or replaced. `edit` may run more than once when another
// writer replaces the file meanwhile; each run gets the content then current.
//
// A SIGKILL of the program leaves no file behind for Anonymous: the new file
// has a unique name only between a link and a rename (a link cannot replace a
// name), and those two run in a child of their own that finishes them. For
// Named, a SIGKILL from the create to the rename leaves the new file under its
// unique name. The next replacement of the file removes such a leftover, under
// the lock: a regular file of this user under that pattern. Nothing else is
// ever removed.
bool ReplaceProfileFile(const std::string& path, size_t limit, const ProfileEditor& edit,
                        ProfileTemp temp = ProfileTemp::Anonymous);
