// The file manager: one table's use by the program, counted per thread.
//
// It owns the table's per-thread state rows (use count, open on disk, end of
// file, last message) and its key rows, opens the table on disk through the
// record file driver when it is first used (creating it when missing, falling
// back to reading only when writing is refused, rebuilding keys the driver asks
// for) and reports every failure through its error manager, which decides what
// a message's level does. It leaves the table's declaration and record buffer
// to the program, and the relations between tables to FileRelations.
//
// The table's name in messages is always its declared name: nothing in the
// program names a table at run time. A record that another process holds is
// always reported: the driver's hold is on the whole data file, so there is no
// next record to pass on to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/ErrorReporter.h"
#include "classlib/Level.h"
#include "driver/Table.h"
#include "runtime/TypeDescriptor.h"

// A record in memory: its place, its type description and its length in bytes.
struct RecordRef {
  void* place = nullptr;
  const TypeDescriptor* type = nullptr;
  size_t length = 0;
};

// One thread's use of the table; for a table that is not per-thread, one row
// under ID 1 serves every thread.
struct FileStateRow {
  int32_t ID = 0;
  uint8_t USED = 0;         // 1 while the table is open on disk for the thread
  uint16_t OPENED = 0;      // FileOpen calls not yet matched by FileClose
  uint8_t ATEOF = 0;        // the last read reached the end of the table
  uint8_t AUTOINCDONE = 0;  // auto-numbering state; no key here is auto-numbered
  uint8_t LASTERROR = 0;    // number of the last message reported for the thread
};

struct KeyComponentRow {
  const FieldDescriptor* FIELD = nullptr;
  std::string NAME;
  bool ASCENDING = true;
};

struct FileKeyRow {
  const Key* KEY = nullptr;
  std::string DESCRIPTION;  // at most 80 bytes
  std::vector<KeyComponentRow> COMPONENTS;
  uint8_t AUTOINC = 0;
  uint8_t DUPS = 0;
  uint8_t NOCASE = 0;
};

inline constexpr uint8_t kDefaultOpenMode = 0x42;  // read and write, deny none
inline constexpr size_t kFileNameLength = 256;
inline constexpr size_t kKeyDescriptionLength = 80;

class FileAccess {
 public:
  virtual ~FileAccess() = default;

  // Counts one use of the table for the running thread. With LAZYOPEN 1 it
  // opens nothing on disk and returns 0; otherwise the first use opens the
  // table on disk and a failure (already reported) is returned uncounted.
  virtual uint8_t FileOpen() { return FileOpenBase(); }
  uint8_t FileOpenBase();

  // Makes sure that the table is open on disk for the running thread; 0 when
  // it is afterwards, else the level of the failure that has been reported.
  // A thread that has not counted a use gets "File Usage Error".
  uint8_t FileEnsureOpen();

  // Starts opening the table's data file ahead of its first open (the key's
  // derivation and the file's check, on a thread of the driver's), so that the
  // first open finds that work done. Nothing of it shows: no message, no lock;
  // the first open behaves as without it.
  void FileOpenAhead();

  // Counts one use off; the last one closes the table on disk. A count that is
  // already 0 stays 0. Always 0.
  uint8_t FileClose();

  // Reads the next record into the record buffer, in the order and from the
  // position last set for the thread: 0 for a record; 5 at the end (nothing is
  // shown) or after a read error, which it reports; 3 when the table cannot
  // be opened on disk.
  uint8_t FileNextRecord();

  // Positions the running thread's reading of the table by `key`, one of its
  // keys, at the key value that the record buffer holds: the next read gives
  // the first record at or after it in the key's order. A failure (the table
  // not open) is only recorded, not reported; it shows in the reads that follow.
  void FileSetByKey(const Key& key);

  // Reports message `id` for the running thread through the error manager,
  // with this table as "%File"; the message's level is returned.
  uint8_t FileThrowId(ErrorId id);

  // The running thread's state row; nullptr before it has used the table.
  const FileStateRow* StateRow() const;

  RecordRef BUFFER;
  uint8_t CREATE = 0;
  ErrorReporter* ERRORS = nullptr;
  Table* FILE = nullptr;
  std::string FILENAMEVALUE;
  std::unique_ptr<std::deque<FileStateRow>> INFO;  // rows stay in place as others are added
  std::unique_ptr<std::vector<FileKeyRow>> KEYS;
  uint8_t LAZYOPEN = 0;
  int16_t LOCKRECOVER = 0;
  uint8_t OPENMODE = 0;
  uint8_t PRIMARYKEY = 0;

 private:
  FileStateRow& SelectStateRow();
  uint8_t OpenOnDisk(FileStateRow& row);
  uint8_t ThrowId(FileStateRow& row, ErrorId id);

  mutable std::mutex infoMutex_;  // guards adding rows to INFO, which threads share
};

// Sets the file manager up for `table`, reporting through `errors`: empty
// state and key lists, the defaults (OPENMODE 0x42, CREATE 1, LOCKRECOVER 10,
// PRIMARYKEY 0, LAZYOPEN 1), the declared name for messages,
// and its place in the class library's list of file managers.
void FileSetUp(FileAccess& file, Table& table, ErrorReporter& errors);

// Adds a key row for `key`, known by `description` (cut to 80 bytes, at a
// character boundary).
void FileAddKey(FileAccess& file, const Key& key, std::string_view description, uint8_t autoInc);

// Takes the file manager out of the list of file managers, ends an opening
// ahead that no open took, and releases its state rows and key rows. Closes no
// table; a manager never set up is left alone.
void FileShutDown(FileAccess& file);
