#include "driver/DataFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "driver/Failure.h"
#include "driver/OpenAheadInt.h"

struct DataFile {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  OwnerPassword password;
  sqlite3* db = nullptr;
  bool readOnly = false;
  bool checked = false;  // every page has been read once and found whole
  int users = 0;
  bool denying = false;  // the uses deny every other open
  int lockFd = -1;       // held while users > 0
};

namespace {

// A lock of another program is waited for this long: about what a person
// takes to commit a change typed into the sqlcipher shell.
constexpr int kBusyWaitMilliseconds = 5000;
constexpr off_t kSmallestPage = 512;
constexpr char kPlainHeader[16] = "SQLite format 3";  // with its terminating zero

struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<DataFile>> files;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // never destroyed: tables close during exit
  return *registry;
}

DriverError FailErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Fail(DRIVER_FILE_NOT_FOUND);
    case EACCES:
    case EPERM:
    case EROFS:
      return Fail(DRIVER_ACCESS_DENIED);
    default:
      return Fail(DRIVER_DATA_FILE_ERROR, std::string("Data file error: ") + std::strerror(error));
  }
}

void CloseConnection(DataFile& file) {
  if (file.db != nullptr) SqlClose(file.db);
  file.db = nullptr;
}

// Drops idle connections whose file is gone or has been replaced: their name
// now means another file, which must be opened and keyed afresh.
void DropStale(Registry& registry) {
  std::erase_if(registry.files, [](const std::unique_ptr<DataFile>& file) {
    if (file->users > 0) return false;
    struct stat now {};
    const bool same = stat(file->path.c_str(), &now) == 0 && now.st_dev == file->device &&
                      now.st_ino == file->inode;
    if (!same) CloseConnection(*file);
    return !same;
  });
}

DataFile* Find(Registry& registry, dev_t device, ino_t inode) {
  for (auto& file : registry.files) {
    if (file->device == device && file->inode == inode) return file.get();
  }
  return nullptr;
}

void Forget(Registry& registry, DataFile* file) {
  CloseConnection(*file);
  std::erase_if(registry.files,
                [file](const std::unique_ptr<DataFile>& f) { return f.get() == file; });
}

// What the bytes on disk say before any key is tried: an empty file, a plain
// SQLite database and a size that is no whole number of pages are not data
// files of this driver, whatever the password.
DriverError CheckShape(int fd, const struct stat& st) {
  if (!S_ISREG(st.st_mode))
    return Fail(DRIVER_NOT_A_DATA_FILE, "Not a data file: not a plain file");
  if (st.st_size == 0) return Fail(DRIVER_NOT_A_DATA_FILE, "Not a data file: the file is empty");
  char header[sizeof kPlainHeader] = {};
  if (pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
      std::memcmp(header, kPlainHeader, sizeof header) == 0) {
    return Fail(DRIVER_NOT_A_DATA_FILE, "Not a data file: the file is not encrypted");
  }
  if (st.st_size % kSmallestPage != 0) {
    return Fail(DRIVER_NOT_A_DATA_FILE, "Data file is damaged: it ends inside a page");
  }
  return DRIVER_OK;
}

// Opens a connection to `file.path`, which must be a data file or empty.
DriverError Connect(DataFile& file, int extraFlags) {
  const int code = SqlOpen(file.path.c_str(), &file.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | extraFlags);
  if (code != SQLITE_OK) {
    const DriverError failure =
        code == SQLITE_CANTOPEN ? Fail(DRIVER_ACCESS_DENIED, {}, code, SqlMessage(file.db, code))
                                : SqlFailure(file.db, code, DRIVER_ACCESS_DENIED);
    CloseConnection(file);
    return failure;
  }
  QuietLibraryLog(file.db);
  SqlBusyWait(file.db, kBusyWaitMilliseconds);
  file.readOnly = SqlReadOnly(file.db) == 1;
  return DRIVER_OK;
}

DriverError Key(DataFile& file) {
  if (SqlKey(file.db, file.password.view()) != SQLITE_OK) {
    return Fail(DRIVER_DATA_FILE_ERROR, "Data file error: the data file cannot be encrypted");
  }
  return DRIVER_OK;
}

DriverError NotAsItWas(DataFile& file, int code) {
  if (code == SQLITE_NOTADB) {
    return Fail(DRIVER_OWNER_PASSWORD, "Wrong owner password, or the data file is damaged", code,
                SqlMessage(file.db, code));
  }
  return SqlFailure(file.db, code, DRIVER_ACCESS_DENIED);
}

// Reads the file's schema, which decrypts its first page: the password shows
// here, and a file changed since it was keyed. The first time, every page is
// read and checked, so that a damaged or cut file is refused at its open and
// not in the middle of a reading.
DriverError Verify(DataFile& file) {
  int code = SqlExec(file.db, "SELECT count(*) FROM sqlite_schema");
  if (code != SQLITE_OK) return NotAsItWas(file, code);
  if (file.checked) return DRIVER_OK;
  sqlite3_stmt* check = nullptr;
  code = SqlPrepare(file.db, "PRAGMA quick_check(1)", &check);
  if (code == SQLITE_OK) code = SqlStep(check);
  const bool whole = code == SQLITE_ROW && SqlColumnText(check, 0) == "ok";
  const std::string finding = code == SQLITE_ROW ? std::string(SqlColumnText(check, 0)) : "";
  SqlFinalize(check);
  if (code != SQLITE_ROW) return NotAsItWas(file, code);
  if (!whole) return Fail(DRIVER_NOT_A_DATA_FILE, "Data file is damaged", SQLITE_CORRUPT, finding);
  file.checked = true;
  return DRIVER_OK;
}

// Takes over the connection that was opened ahead for the file, when it fits:
// keyed as Key keys it, every page found whole as Verify checks it the first time.
bool AdoptOpenedAhead(DataFile& file, OpenedAhead& ahead, const struct stat& st, Access access) {
  file.db = ahead.Adopt(st, file.password, access, &file.readOnly);
  if (file.db == nullptr) return false;
  SqlBusyWait(file.db, kBusyWaitMilliseconds);
  file.checked = true;
  return true;
}

bool TakeLock(int fd, Sharing sharing) {
  return flock(fd, (sharing == Sharing::DenyOthers ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

// The first use of a file that no instance of this process is using: takes the
// sharing lock on a descriptor of its own, then opens and keys the connection
// when there is no fitting one. Called with the registry locked.
DriverError FirstUse(Registry& registry, const std::string& path, const OwnerPassword& password,
                     Access access, Sharing sharing, DataFile** result) {
  OpenedAhead ahead(path);
  // Without O_NONBLOCK a FIFO or a device would keep the open waiting; such a
  // file is refused below as no plain file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return FailErrno(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    return FailErrno(error);
  }
  if (!TakeLock(fd, sharing)) {
    close(fd);
    return Fail(DRIVER_ACCESS_DENIED);
  }
  DataFile* file = Find(registry, st.st_dev, st.st_ino);
  if (file != nullptr &&
      (!(file->password == password) || (access == Access::Write && file->readOnly))) {
    Forget(registry, file);  // keyed with another password, or opened while it could not be written
    file = nullptr;
  }
  DriverError failure = CheckShape(fd, st);
  if (failure == DRIVER_OK && file == nullptr) {
    auto fresh = std::make_unique<DataFile>();
    fresh->path = path;
    fresh->device = st.st_dev;
    fresh->inode = st.st_ino;
    fresh->password = password;
    const bool adopted = AdoptOpenedAhead(*fresh, ahead, st, access);
    if (!adopted) failure = Connect(*fresh, 0);
    if (failure == DRIVER_OK && access == Access::Write && fresh->readOnly) {
      failure = Fail(DRIVER_ACCESS_DENIED);
    }
    if (failure == DRIVER_OK && !adopted) failure = Key(*fresh);
    if (failure != DRIVER_OK) {
      CloseConnection(*fresh);
    } else {
      file = fresh.get();
      registry.files.push_back(std::move(fresh));
    }
  }
  if (failure == DRIVER_OK) failure = Verify(*file);
  if (failure != DRIVER_OK) {
    if (file != nullptr) Forget(registry, file);
    close(fd);
    return failure;
  }
  file->lockFd = fd;
  file->users = 1;
  file->denying = sharing == Sharing::DenyOthers;
  *result = file;
  return DRIVER_OK;
}

DriverError Acquire(Registry& registry, const std::string& path, const OwnerPassword& password,
                    Access access, Sharing sharing, DataFile** result) {
  DropStale(registry);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return FailErrno(errno);
  DataFile* file = Find(registry, st.st_dev, st.st_ino);
  if (file == nullptr || file->users == 0) {
    return FirstUse(registry, path, password, access, sharing, result);
  }
  // In use already: the lock is held, and no descriptor of the file may be
  // opened and closed here, as closing one would drop SQLCipher's own locks.
  if (!(file->password == password)) {
    return Fail(DRIVER_OWNER_PASSWORD, "Wrong owner password, or the data file is damaged");
  }
  if (file->denying || sharing == Sharing::DenyOthers) return Fail(DRIVER_ACCESS_DENIED);
  if (access == Access::Write && file->readOnly) return Fail(DRIVER_ACCESS_DENIED);
  ++file->users;
  *result = file;
  return DRIVER_OK;
}

// Makes an empty file beside `path`, under a name of its own that no other
// file has (O_EXCL), and returns its descriptor, or -1 with errno set.
int CreateBeside(const std::string& path, std::string* made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *made = path + ".new" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = open(made->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives `made` the name `path` unless a file has that name: 0, or the errno
// (EEXIST when one has), with `made` still there. Filesystems without
// RENAME_NOREPLACE get a hard link instead, which is as atomic.
int PutInPlace(const std::string& made, const std::string& path) {
  if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  if (link(made.c_str(), path.c_str()) != 0) return errno;
  unlink(made.c_str());
  return 0;
}

}  // namespace

OwnerPassword::~OwnerPassword() {
  explicit_bzero(chars_.data(), chars_.size());
}

DriverError OwnerPassword::Load(const char* setting) {
  const char* value = std::getenv(setting);
  if (value == nullptr || *value == '\0') {
    return Fail(DRIVER_OWNER_PASSWORD,
                std::string("Owner password missing: the setting ") + setting + " is not set");
  }
  if (std::strlen(value) != chars_.size()) {
    return Fail(DRIVER_OWNER_PASSWORD, std::string("Owner password in the setting ") + setting +
                                           " is not 8 bytes long (in UTF-8 a character "
                                           "outside ASCII takes 2 to 4)");
  }
  std::memcpy(chars_.data(), value, chars_.size());
  return DRIVER_OK;
}

bool OwnerPassword::operator==(const OwnerPassword& other) const {
  return chars_ == other.chars_;
}

bool OwnerPassword::Read(const char* setting) {
  const char* value = std::getenv(setting);
  if (value == nullptr || std::strlen(value) != chars_.size()) return false;
  std::memcpy(chars_.data(), value, chars_.size());
  return true;
}

DriverError DataFileAcquire(const std::string& path, const OwnerPassword& password, Access access,
                            Sharing sharing, DataFile** file) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return Acquire(registry, path, password, access, sharing, file);
}

DriverError DataFileAcquireCreating(const std::string& path, const OwnerPassword& password,
                                    DataFile** result, bool* created) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  *created = false;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 || errno != ENOENT) {
    return Acquire(registry, path, password, Access::Write, Sharing::DenyNone, result);
  }
  std::string made;
  const int fd = CreateBeside(path, &made);
  if (fd < 0) return FailErrno(errno);
  fstat(fd, &st);
  auto fresh = std::make_unique<DataFile>();
  fresh->path = made;
  fresh->device = st.st_dev;
  fresh->inode = st.st_ino;
  fresh->password = password;
  DriverError failure = Connect(*fresh, SQLITE_OPEN_CREATE);
  if (failure == DRIVER_OK) failure = Key(*fresh);
  if (failure != DRIVER_OK) {
    CloseConnection(*fresh);
    unlink(made.c_str());
    close(fd);
    return failure;
  }
  fresh->lockFd = fd;
  fresh->users = 1;
  fresh->denying = true;  // nobody else knows its name yet
  fresh->checked = true;  // made here, empty
  *result = fresh.get();
  *created = true;
  registry.files.push_back(std::move(fresh));
  return DRIVER_OK;
}

DriverError DataFilePublishCreated(DataFile* file, const std::string& path, bool* published) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const std::string made = file->path;
  const int fd = file->lockFd;
  // SQLite names its journal after the file and refuses to write a file that
  // has been renamed, so the connection goes before the name changes.
  Forget(registry, file);
  const int error = PutInPlace(made, path);
  if (error != 0) unlink(made.c_str());
  close(fd);
  *published = error == 0;
  return error == 0 || error == EEXIST ? DRIVER_OK : FailErrno(error);
}

void DataFileRemoveCreated(DataFile* file) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const std::string made = file->path;
  const int fd = file->lockFd;
  Forget(registry, file);
  unlink(made.c_str());
  close(fd);
}

void DataFileRelease(DataFile* file) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (--file->users > 0) return;
  close(file->lockFd);  // the connection is idle now, so SQLCipher holds no lock of its own
  file->lockFd = -1;
  file->denying = false;
}

sqlite3* DataFileConnection(const DataFile* file) {
  return file->db;
}

// SQLCipher writes its decryption failures to standard error; a wrong
// password is reported through the driver's errors instead.
void QuietLibraryLog(sqlite3* db) {
  static std::once_flag quiet;
  std::call_once(quiet, [db] { SqlQuietLog(db); });
}
