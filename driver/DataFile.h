// Data files, one connection each per process (the driver's own).
//
// A data file is opened once per process and keyed once: every instance of
// every table in it uses that connection, and the connection is kept after the
// last instance has gone, so the owner password's key is derived at most once
// per data file and process. The sharing lock (flock on a descriptor of the data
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
  // returns DRIVER_OWNER_PASSWORD when it is missing or not 8 characters.
  DriverError Load(const char* setting);
  std::string_view view() const { return {chars_.data(), chars_.size()}; }
  bool operator==(const OwnerPassword& other) const;
  // Like Load, but records nothing: whether the setting holds 8 characters.
  bool Read(const char* setting);

 private:
  std::array<char, 8> chars_{};
};

// Takes one use of the data file at `path`: opens and keys its connection when
// this process has none, and takes the sharing lock for the first use.
// Failures are recorded: DRIVER_FILE_NOT_FOUND, DRIVER_ACCESS_DENIED,
// DRIVER_OWNER_PASSWORD, DRIVER_NOT_A_DATA_FILE, DRIVER_DATA_FILE_ERROR.
DriverError DataFileAcquire(const std::string& path, const OwnerPassword& password, Access access,
                            Sharing sharing, DataFile** file);

// Like DataFileAcquire for writing, denying nothing, but makes the file first
// when it is missing (empty, encrypted under `password`); `*created` tells
// whether it did, so that a failed creation can take the file away again.
DriverError DataFileAcquireCreating(const std::string& path, const OwnerPassword& password,
                                    DataFile** file, bool* created);

// Gives back the one use of a file that DataFileAcquireCreating has just made,
// and removes the file.
void DataFileRemoveCreated(DataFile* file);

// Gives one use back; the last one releases the sharing lock.
void DataFileRelease(DataFile* file);

sqlite3* DataFileConnection(const DataFile* file);

// Sends SQLCipher's own log nowhere, once per process, before `db` first reads
// with a key, so that a wrong password shows only in the driver's errors.
void QuietLibraryLog(sqlite3* db);

// Records a failure that SQLCipher reported with `code` on `db`: busy becomes
// `busy`, damage DRIVER_NOT_A_DATA_FILE, anything else DRIVER_DATA_FILE_ERROR.
DriverError SqlFailure(sqlite3* db, int code, DriverError busy);
