#include "ProfileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

// Another writer that replaced the file, or created it, while this one looked:
// try again from the start, a bounded number of times.
constexpr int kAttempts = 100;
// A file replaced while this writer waited for its lock is another writer's
// progress, not a fault: that may happen many more times, each after a wait.
constexpr int kReplacedWhileWaiting = 100000;
// Symbolic links followed to the target before the name counts as a loop.
constexpr int kMaxLinks = 40;
constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempDigits = 16;

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string DirName(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that `path` names after its symbolic links, which may not exist
// yet; empty for a loop of links or a link that cannot be read.
std::string ResolveLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? path : std::string();
    if (!S_ISLNK(info.st_mode)) return path;
    // Some file systems report no size for a link: leave room for a path.
    std::string target(std::max<size_t>(static_cast<size_t>(info.st_size) + 1, 4096), '\0');
    const ssize_t size = readlink(path.c_str(), target.data(), target.size());
    if (size <= 0 || static_cast<size_t>(size) >= target.size()) return {};
    target.resize(static_cast<size_t>(size));
    path = target.front() == '/' ? target : DirName(path) + "/" + target;
  }
  return {};
}

// Reads an open regular file whole; false when it holds more than `limit` bytes.
bool ReadAll(int fd, size_t limit, std::string& content) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || static_cast<size_t>(info.st_size) > limit) return false;
  content.resize(limit + 1);
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = read(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > limit) return false;
  content.resize(done);
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Gives the new file its mode and content and makes them durable. A missing
// mode keeps the one the file was created with.
bool Fill(int fd, const std::string& content, std::optional<mode_t> mode) {
  if (mode && fchmod(fd, *mode) != 0) return false;
  return WriteAll(fd, content) && fsync(fd) == 0;
}

std::string TempName(const std::string& base) {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
    static uint64_t counter = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    bits = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
           (static_cast<uint64_t>(getpid()) << 40) ^ ++counter;
  }
  char digits[kTempDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(bits));
  return base + std::string(kTempMark) + digits;
}

bool IsTempName(std::string_view name, const std::string& base) {
  if (name.size() != base.size() + kTempMark.size() + kTempDigits) return false;
  if (name.substr(0, base.size()) != base) return false;
  if (name.substr(base.size(), kTempMark.size()) != kTempMark) return false;
  for (const char c : name.substr(base.size() + kTempMark.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Removes what a writer killed between its link and its rename left behind.
// Runs under the lock, where no live writer has a file linked under such a name
// that it still needs; a file of another user, or anything not a regular file,
// is left alone.
void RemoveLeftovers(int dir, const std::string& base) {
  const int listing = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* const entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    if (!IsTempName(entry->d_name, base)) continue;
    struct stat info {};
    if (fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid()) unlinkat(dir, entry->d_name, 0);
  }
  closedir(entries);
}

enum class Linked { Done, NameTaken, NoLink, Failed };

// Links the anonymous file `self` under `name` and renames it over `base`.
// Only system calls, so that it may run in a vfork child.
Linked LinkAndRename(const char* self, int dir, const char* name, const char* base) {
  if (linkat(AT_FDCWD, self, dir, name, AT_SYMLINK_FOLLOW) != 0) {
    return errno == EEXIST ? Linked::NameTaken : Linked::NoLink;
  }
  if (renameat(dir, name, dir, base) == 0) return Linked::Done;
  unlinkat(dir, name, 0);
  return Linked::Failed;
}

// The link and the rename run in a child that shares this process's memory
// and waits for nothing: a SIGKILL of the program between the two calls then
// cannot leave the linked name behind, as the child finishes on its own. Where
// no child can be made, both run here.
Linked LinkOver(const std::string& self, int dir, const std::string& name,
                const std::string& base) {
  const pid_t child = vfork();
  if (child == 0)
    _exit(static_cast<int>(LinkAndRename(self.c_str(), dir, name.c_str(), base.c_str())));
  if (child < 0) return LinkAndRename(self.c_str(), dir, name.c_str(), base.c_str());
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return Linked::Failed;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) > static_cast<int>(Linked::Failed))
    return Linked::Failed;
  return static_cast<Linked>(WEXITSTATUS(status));
}

enum class Target { Exists, Missing };
enum class Placed { Done, Taken, Failed };  // Taken: a file appeared where none was

// Puts a new file holding `content` at `base` in `dir`: over the file there, or,
// for a missing target, only where still no file is.
Placed Place(int dir, const std::string& base, const std::string& content,
             std::optional<mode_t> mode, Target target, ProfileTemp temp) {
  if (temp == ProfileTemp::Anonymous) {
    const Fd file(openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
    if (file) {
      if (!Fill(file.get(), content, mode)) return Placed::Failed;
      const std::string self = "/proc/self/fd/" + std::to_string(file.get());
      if (target == Target::Missing) {
        if (linkat(AT_FDCWD, self.c_str(), dir, base.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          return Placed::Done;
        }
        if (errno == EEXIST) return Placed::Taken;
      } else {
        // A link cannot replace a name, so the file takes a unique one for the rename.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
          const Linked linked = LinkOver(self, dir, TempName(base), base);
          if (linked == Linked::Done) return Placed::Done;
          if (linked == Linked::Failed) return Placed::Failed;
          if (linked == Linked::NoLink) break;
        }
      }
      // No /proc to link through: make the file again under a name.
    }
  }
  std::string name;
  int created = -1;
  for (int attempt = 0; attempt < kAttempts && created < 0; ++attempt) {
    name = TempName(base);
    created = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (created < 0 && errno != EEXIST) return Placed::Failed;
  }
  if (created < 0) return Placed::Failed;
  const bool filled = Fill(created, content, mode);
  if (close(created) != 0 || !filled) {
    unlinkat(dir, name.c_str(), 0);
    return Placed::Failed;
  }
  if (target == Target::Missing) {
    const int linked = linkat(dir, name.c_str(), dir, base.c_str(), 0);
    const int error = errno;
    unlinkat(dir, name.c_str(), 0);
    if (linked == 0) return Placed::Done;
    // ENOENT: a writer that found the target made meanwhile removed this file.
    return error == EEXIST || error == ENOENT ? Placed::Taken : Placed::Failed;
  }
  if (renameat(dir, name.c_str(), dir, base.c_str()) == 0) return Placed::Done;
  unlinkat(dir, name.c_str(), 0);
  return Placed::Failed;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

ProfileRead ReadProfileFile(const std::string& path, size_t limit, std::string& content) {
  content.clear();
  // The type is checked before the open, so that no device is opened at all.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? ProfileRead::Missing : ProfileRead::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) return ProfileRead::Unreadable;
  const Fd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) return errno == ENOENT ? ProfileRead::Missing : ProfileRead::Unreadable;
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      !ReadAll(file.get(), limit, content)) {
    content.clear();
    return ProfileRead::Unreadable;
  }
  return ProfileRead::Read;
}

bool ReplaceProfileFile(const std::string& path, size_t limit, const ProfileEditor& edit,
                        ProfileTemp temp) {
  const std::string target = ResolveLinks(path);
  if (target.empty()) return false;
  const std::string base = BaseName(target);
  const Fd dir(open(DirName(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir || base.empty()) return false;
  int replaced = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    struct stat named {};
    if (fstatat(dir.get(), base.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return false;
      // A missing file is created where still none is, so no lock is needed:
      // a writer that finds one made meanwhile starts again and edits that.
      const ProfileEdit change = edit({});
      if (change.outcome != ProfileEdit::Outcome::Write) {
        return change.outcome == ProfileEdit::Outcome::Keep;
      }
      const Placed placed =
          Place(dir.get(), base, change.content, std::nullopt, Target::Missing, temp);
      if (placed == Placed::Taken) continue;
      return placed == Placed::Done;
    }
    // Not regular, or a link put in the target's place meanwhile.
    if (!S_ISREG(named.st_mode)) return false;
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    bool writable = true;
    int opened = openat(dir.get(), base.c_str(), O_RDWR | flags);
    if (opened < 0 && (errno == EACCES || errno == EROFS)) {
      // Opened for the lock only: Keep is all that can succeed.
      writable = false;
      opened = openat(dir.get(), base.c_str(), O_RDONLY | flags);
    }
    const Fd file(opened);
    if (!file) {
      if (errno == ENOENT) continue;
      return false;
    }
    struct stat held {};
    if (fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode)) return false;
    while (flock(file.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return false;
    }
    // The file may have been replaced while this writer waited for the lock.
    if (fstatat(dir.get(), base.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(named, held)) {
      if (++replaced < kReplacedWhileWaiting) --attempt;
      continue;
    }
    std::string current;
    if (!ReadAll(file.get(), limit, current)) return false;
    const ProfileEdit change = edit(current);
    if (change.outcome != ProfileEdit::Outcome::Write) {
      return change.outcome == ProfileEdit::Outcome::Keep;
    }
    // A read-only file stays as it is, even for a user who could override that.
    if (!writable || (held.st_mode & 0222) == 0) return false;
    RemoveLeftovers(dir.get(), base);
    return Place(dir.get(), base, change.content, held.st_mode & 0777, Target::Exists, temp) ==
           Placed::Done;
  }
  return false;
}
