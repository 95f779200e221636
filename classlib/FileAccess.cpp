/*
 * Opens one table through the record driver and reads it, keeping a use count and state per
 * thread. FileSetUp must come first; counting, opening and reading then find or make the running
 * thread's row through SelectStateRow and go by its OPENED and USED. With LAZYOPEN 1, FileOpen
 * only counts, and the first FileNextRecord reaches the disk by way of FileEnsureOpen and
 * OpenOnDisk. OPENMODE belongs to the manager and not to the row, so a fall back to reading only
 * affects every thread's later opens.
 */
#include "classlib/FileAccess.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "classlib/FileManagerList.h"
#include "driver/Driver.h"
#include "driver/OpenAhead.h"
#include "runtime/LastError.h"
#include "runtime/Text.h"
#include "runtime/Thread.h"

namespace {

constexpr uint8_t kAccessBits = 0x03;
constexpr int kAttempts = 2;

bool OpensForReadingOnly(uint8_t mode) {
  return (mode & kAccessBits) == OPEN_READ;
}

}  // namespace

void FileSetUp(FileAccess& file, Table& table, ErrorReporter& errors) {
  file.ERRORS = &errors;
  file.FILE = &table;
  file.INFO = std::make_unique<std::deque<FileStateRow>>();
  file.KEYS = std::make_unique<std::vector<FileKeyRow>>();
  file.OPENMODE = kDefaultOpenMode;
  file.CREATE = 1;
  file.LOCKRECOVER = 10;
  file.PRIMARYKEY = 0;
  file.LAZYOPEN = 1;
  file.FILENAMEVALUE = std::string(TextCut(table.name(), kFileNameLength));
  RegisterFileManager(file);
}

void FileAddKey(FileAccess& file, const Key& key, std::string_view description, uint8_t autoInc) {
  FileKeyRow row;
  row.KEY = &key;
  row.DESCRIPTION = std::string(TextCut(description, kKeyDescriptionLength));
  row.AUTOINC = autoInc;
  row.DUPS = key.duplicates == Duplicates::Allowed ? 1 : 0;
  row.NOCASE = key.letterCase == LetterCase::Ignored ? 1 : 0;
  const TypeDescriptor& record = *key.table->declaration().record;
  // Components are numbered from 1 while the fields start at 0, so component 3 is fields[2]. The
  // row keeps a pointer to the descriptor, which must outlive it.
  for (int component : key.components) {
    const FieldDescriptor& field = record.fields[static_cast<size_t>(component - 1)];
    row.COMPONENTS.push_back({&field, field.name, true});
  }
  file.KEYS->push_back(std::move(row));
  // Taken after the row is appended, so the position counts from 1: a primary key added second
  // gives 2, and 0 means none was added.
  if (key.role == KeyRole::Primary) file.PRIMARYKEY = static_cast<uint8_t>(file.KEYS->size());
}

void FileShutDown(FileAccess& file) {
  // Leaves the shared list first, so that no new lookup finds this manager while its rows are
  // being released.
  UnregisterFileManager(file);
  if (file.FILE != nullptr) DriverEndAhead(*file.FILE);
  file.INFO.reset();
  file.KEYS.reset();
}

// Every operation begins here: the thread's row, and the table's name for the
// error manager's "%File".
FileStateRow& FileAccess::SelectStateRow() {
  if (!INFO || ERRORS == nullptr) {
    std::fprintf(stderr, "File manager used before FileSetUp or after FileShutDown\n");
    std::abort();
  }
  const int32_t id = FILE->threaded() ? ThreadNumber() : 1;
  ERRORS->SetFile(FILENAMEVALUE);
  std::lock_guard lock(infoMutex_);
  for (FileStateRow& row : *INFO) {
    if (row.ID == id) return row;
  }
  // Appending to a deque leaves references to its elements valid, so a caller may go on using its
  // row after the lock is released and other threads add theirs.
  FileStateRow& row = INFO->emplace_back();
  row.ID = id;
  return row;
}

const FileStateRow* FileAccess::StateRow() const {
  if (!INFO || FILE == nullptr) return nullptr;
  const int32_t id = FILE->threaded() ? ThreadNumber() : 1;
  std::lock_guard lock(infoMutex_);
  for (const FileStateRow& row : *INFO) {
    if (row.ID == id) return &row;
  }
  return nullptr;
}

uint8_t FileAccess::ThrowId(FileStateRow& row, ErrorId id) {
  // Stored before the throw because a fatal message ends the program inside Throw.
  row.LASTERROR = static_cast<uint8_t>(id);
  return ERRORS->Throw(id);
}

uint8_t FileAccess::FileThrowId(ErrorId id) {
  return ThrowId(SelectStateRow(), id);
}

uint8_t FileAccess::FileOpenBase() {
  FileStateRow& row = SelectStateRow();
  if (LAZYOPEN == 1 || row.OPENED != 0) {
    ++row.OPENED;
    return LEVEL_BENIGN;
  }
  if (uint8_t level = OpenOnDisk(row)) return level;
  ++row.OPENED;
  return LEVEL_BENIGN;
}

void FileAccess::FileOpenAhead() {
  DriverOpenAhead(*FILE);
}

uint8_t FileAccess::FileEnsureOpen() {
  FileStateRow& row = SelectStateRow();
  if (LAZYOPEN == 0 || row.USED == 1) return LEVEL_BENIGN;
  if (row.OPENED == 0) return ThrowId(row, Msg_NotOpened);
  return OpenOnDisk(row);
}

// At most two attempts, each an open and, when access is denied, one more
// open after the lock-recovery option. What an attempt ends with decides
// whether there is a next one.
uint8_t FileAccess::OpenOnDisk(FileStateRow& row) {
  // The refusal of the last open, for the message when no attempt is left.
  int refusal = 0;
  int refusalFileCode = 0;
  std::string refusalText;
  std::string refusalFileText;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    DriverError result = DriverOpen(*FILE, OPENMODE);
    if (result == DRIVER_ACCESS_DENIED) {
      // The driver takes the option and changes nothing (it keeps no locks to
      // recover), so its answer tells nothing.
      static_cast<void>(DriverSendOption(*FILE, "Recover=" + std::to_string(LOCKRECOVER)));
      result = DriverOpen(*FILE, OPENMODE);
    }
    // Saved now, since creating the file, building keys or showing a message may replace the error
    // of this open before the final report.
    refusal = ErrorCode();
    refusalText = ErrorText();
    refusalFileCode = FileErrorCode();
    refusalFileText = FileErrorText();
    switch (result) {
      case DRIVER_OK:
      case DRIVER_FILE_ALREADY_OPEN:
        row.USED = 1;
        row.ATEOF = 0;
        row.AUTOINCDONE = 0;
        return LEVEL_BENIGN;
      case DRIVER_ACCESS_DENIED:
        if (OpensForReadingOnly(OPENMODE)) return ThrowId(row, Msg_OpenError);
        // The default mode 0x42 becomes 0x40, so the next attempt asks for reading only; if that
        // is denied too, the test above ends the matter.
        OPENMODE &= static_cast<uint8_t>(~kAccessBits);  // kept for every later open
        ThrowId(row, Msg_AccessDenied);
        break;
      case DRIVER_FILE_NOT_FOUND:
        if (CREATE == 0) return ThrowId(row, Msg_OpenError);
        if (DriverCreate(*FILE) != DRIVER_OK) return ThrowId(row, Msg_CreateError);
        // A file created in attempt 1 is opened by attempt 2. After attempt 2 the loop ends and
        // the saved refusal is reported.
        break;
      case DRIVER_KEY_MUST_BE_REBUILT:
        ThrowId(row, Msg_RebuildKey);
        if (DriverBuildKeys(*FILE) != DRIVER_OK) return ThrowId(row, Msg_RebuildError);
        break;
      default:
        return ThrowId(row, Msg_OpenError);
    }
  }
  SetLastError(refusal, refusalText, refusalFileCode, refusalFileText);
  return ThrowId(row, Msg_OpenError);
}

uint8_t FileAccess::FileClose() {
  FileStateRow& row = SelectStateRow();
  // Testing for 0 first keeps the unsigned count from wrapping to 65535. With OPENED at 2, the
  // first call leaves 1 and the table open; the second closes it.
  if (row.OPENED != 0 && --row.OPENED == 0) {
    DriverClose(*FILE);
    row.USED = 0;
  }
  return LEVEL_BENIGN;
}

void FileAccess::FileSetByKey(const Key& key) {
  // Recorded by the driver; the next read reports what stands in its way.
  static_cast<void>(DriverSetByKey(key));
}

uint8_t FileAccess::FileNextRecord() {
  // The caller gets 3 whatever level the failed open reported, which keeps it distinct from the 5
  // that ends a read loop.
  if (FileEnsureOpen() != LEVEL_BENIGN) return LEVEL_FATAL;
  FileStateRow& row = SelectStateRow();
  row.ATEOF = 0;
  switch (DriverNext(*FILE)) {
    case DRIVER_OK:
      return LEVEL_BENIGN;
    case DRIVER_RECORD_NOT_AVAILABLE:
      row.ATEOF = 1;
      return LEVEL_NOTIFY;
    case DRIVER_RECORD_HELD:
      return ThrowId(row, Msg_RecordHeldByAnother);
    default:
      return ThrowId(row, Msg_RetrievalError);
  }
}
