// Data files, one connection each per process (the driver's own).
//
// A data file is opened once per process and keyed once: every instance of
// every table in it uses that connection, and the connection is kept after the
// last instance has gone, so the owner password's key is derived once per data
// file and process (twice where an attempt to open it ahead was thrown away,
// driver/OpenAhead.h). The sharing lock (flock on a descriptor of the data
// file, never closed while SQLCipher might hold its own locks) is held only while
// instances use the file. A file that another name now refers to, or a
// different password, gets a fresh connection.
#pragma once

#include <sys/types.h>

#include <array>
#include <string>
#include <string_view>

#include "driver/DriverError.h"
#include "driver/Sql.h"

struct DataFile;

enum class Access { Read, Write };
enum class Sharing { DenyNone, DenyOthers };

// An owner password, held only in memory and wiped when dropped.
class OwnerPassword {
 public:
  OwnerPassword() = default;
  OwnerPassword(const OwnerPassword&) = default;
  OwnerPassword& operator=(const OwnerPassword&) = default;
  ~OwnerPassword();

  // Takes the password from the environment setting `setting`; records and
  // returns DRIVER_OWNER_PASSWORD when it is missing or not 8 bytes.
  DriverError Load(const char* setting);
  std::string_view view() const { return {chars_.data(), chars_.size()}; }
  bool operator==(const OwnerPassword& other) const;
  // Like Load, but records nothing: whether the setting holds 8 bytes.
  bool Read(const char* setting);

 private:
  std::array<char, 8> chars_{};
};

// Takes one use of the data file at `path`: opens and keys its connection when
// this process has none, and takes the sharing lock for the first use.
// Failures are recorded: DRIVER_FILE_NOT_FOUND, DRIVER_ACCESS_DENIED,
// DRIVER_OWNER_PASSWORD, DRIVER_NOT_A_DATA_FILE, DRIVER_DATA_FILE_ERROR.
[[nodiscard]] DriverError DataFileAcquire(const std::string& path, const OwnerPassword& password,
                                          Access access, Sharing sharing, DataFile** file);

// Like DataFileAcquire for writing, denying nothing, but when the file is
// missing makes a new one (empty, encrypted under `password`) beside it under
// a name of its own, which no other process uses; `*created` tells whether it
// did. Such a file gets its first table and is then put in place whole with
// DataFilePublishCreated, or taken away again with DataFileRemoveCreated; so
// another process never sees a data file half made.
[[nodiscard]] DriverError DataFileAcquireCreating(const std::string& path,
                                                  const OwnerPassword& password, DataFile** file,
                                                  bool* created);

// Gives back the one use of a file that DataFileAcquireCreating has just made
// and gives it the name `path`. When another process has put a file there
// meanwhile, that one stays and the made one is removed: DRIVER_OK with
// `*published` false. A failure to rename is recorded, and the made file removed.
// The made file's connection goes with its temporary name: the first open of
// the file by its own name keys it afresh.
[[nodiscard]] DriverError DataFilePublishCreated(DataFile* file, const std::string& path,
                                                 bool* published);

// Gives back the one use of a file that DataFileAcquireCreating has just made,
// and removes the file.
void DataFileRemoveCreated(DataFile* file);

// Gives one use back; the last one releases the sharing lock.
void DataFileRelease(DataFile* file);

sqlite3* DataFileConnection(const DataFile* file);

// Sends SQLCipher's own log nowhere, once per process, before `db` first reads
// with a key, so that a wrong password shows only in the driver's errors.
void QuietLibraryLog(sqlite3* db);
