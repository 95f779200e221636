/*
 * Reads table records through prepared SQLCipher statements and makes tables and keys inside write
 * transactions. Opening builds an instance that holds a use of the data file, its statements and a
 * scratch record; the positioning calls choose one statement and bind where it starts, and
 * DriverNext steps it and hands each row to TakeRow, which fills the table's record buffer.
 * Reading calls reach their instance through Current, which remembers the last one found per
 * thread, so whatever changes a list of instances must call InstancesChanged afterwards. Creating
 * a table and building keys need no instance: they take a use of the data file and give it back.
 */
#include "driver/Driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "driver/DataFile.h"
#include "driver/Failure.h"
#include "driver/Instance.h"
#include "driver/TableSchema.h"
#include "runtime/Text.h"
#include "runtime/Thread.h"

namespace {

// The parameter of the record order statement is the lowest row number to read, so binding the
// smallest 64-bit number starts at the first record, negative row numbers included.
constexpr int64_t kFirstPosition = std::numeric_limits<int64_t>::min();

// Every thread gets 0 for a table not declared per-thread, so all of them find the same entry in
// its list.
int32_t InstanceId(const Table& table) {
  return table.threaded() ? ThreadNumber() : 0;
}

// The running thread's open instance, or nullptr. Called with the table's
// instances locked.
Instance* Find(TableInstances& instances, int32_t id) {
  for (auto& [owner, instance] : instances.open) {
    if (owner == id) return instance.get();
  }
  return nullptr;
}

// The instance that the running thread found last, while no instance of any
// table has been opened or closed since: reading then takes no lock.
struct LastFound {
  const TableInstances* instances = nullptr;
  uint64_t generation = 0;
  // May be nullptr: that the thread has no open instance is remembered as well.
  Instance* instance = nullptr;
};
thread_local LastFound lastFound;

// The running thread's instance of `table`, for one operation. The lock only
// guards the list: an instance is used by its own thread alone.
Instance* Current(Table& table) {
  TableInstances& instances = table.instances();
  // Read before the search, not after it: if another thread opens or closes an instance in
  // between, the remembered number is already out of date and the next call searches again.
  const uint64_t generation = InstancesGeneration();
  if (lastFound.instances == &instances && lastFound.generation == generation) {
    return lastFound.instance;
  }
  std::lock_guard lock(instances.mutex);
  lastFound = {&instances, generation, Find(instances, InstanceId(table))};
  return lastFound.instance;
}

DriverError NotOpen() {
  return Fail(DRIVER_TABLE_NOT_OPEN);
}

// Makes `statement` the one that DriverNext steps. The previous one is reset first, which ends its
// hold on the data file; as each statement is reset when it gives way, the new one is ready for
// binding. Callers bind after this call, because SQLite refuses to bind to a statement that has
// been stepped and not reset.
void StartReading(Instance& instance, sqlite3_stmt* statement) {
  if (instance.reading != nullptr) SqlReset(instance.reading);
  instance.reading = statement;
  instance.atEnd = false;
}

// `field` counts from 1, and `what` finishes the sentence, as in "... of record 7 is 300, outside
// 0 to 255".
DriverError DoesNotFit(const Table& table, int field, int64_t position, const std::string& what) {
  return Fail(DRIVER_VALUE_DOES_NOT_FIT,
              "Value does not fit its field: " + ColumnName(table, field) + " of record " +
                  std::to_string(position) + " " + what);
}

// Both ends belong to the range. Kinds other than Byte and Short count as 32 bits wide; TakeRow
// handles texts before it asks.
std::pair<int64_t, int64_t> NumberRange(FieldKind kind) {
  switch (kind) {
    case FieldKind::Byte:
      return {0, std::numeric_limits<uint8_t>::max()};
    case FieldKind::Short:
      return {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    default:
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  }
}

// Stores `value`, which is inside the kind's range, in native byte order.
void StoreNumber(unsigned char* place, FieldKind kind, int64_t value) {
  if (kind == FieldKind::Byte) {
    *place = static_cast<uint8_t>(value);
  } else if (kind == FieldKind::Short) {
    const auto v = static_cast<int16_t>(value);
    // Copied bytewise because a field's offset in the record need not be aligned for its type.
    std::memcpy(place, &v, sizeof v);
  } else {
    const auto v = static_cast<int32_t>(value);
    std::memcpy(place, &v, sizeof v);
  }
}

int64_t LoadNumber(const char* place, FieldKind kind) {
  // Without the cast, a byte of 200 would come out as -56 where char is signed.
  if (kind == FieldKind::Byte) return static_cast<uint8_t>(*place);
  if (kind == FieldKind::Short) {
    int16_t v;
    std::memcpy(&v, place, sizeof v);
    return v;
  }
  int32_t v;
  std::memcpy(&v, place, sizeof v);
  return v;
}

// Copies the row that `statement` stands on (column 0 the row number, column
// i field i) into the record buffer, through the instance's scratch record so
// that a value that does not fit leaves the buffer as it was.
DriverError TakeRow(const Table& table, Instance& instance, sqlite3_stmt* statement) {
  const TypeDescriptor& record = *table.declaration().record;
  const int64_t position = SqlColumnInt64(statement, 0);
  unsigned char* out = instance.scratch.data();
  for (size_t i = 0; i < record.fields.size(); ++i) {
    const FieldDescriptor& field = record.fields[i];
    const int number = static_cast<int>(i + 1);
    sqlite3_value* value = SqlColumnValue(statement, number);
    const int type = SqlValueType(value);
    // SQLite can keep a value of another type than its column declares, so the type is checked for
    // each value and not taken from the declaration.
    if (type == SQLITE_NULL) return DoesNotFit(table, number, position, "holds no value");
    if (field.kind == FieldKind::Text) {
      if (type == SQLITE_BLOB)
        return DoesNotFit(table, number, position, "holds bytes, not a text");
      const std::string_view text = TextClip(SqlValueText(value));
      // Compares bytes, not characters: in UTF-8 a letter outside ASCII counts two or more towards
      // the field's length.
      if (text.size() > field.length) {
        return DoesNotFit(table, number, position,
                          "has " + std::to_string(text.size()) + " bytes, the field holds " +
                              std::to_string(field.length));
      }
      std::memcpy(out + field.offset, text.data(), text.size());
      // A text "ab" in a field of 5 bytes is followed by three blanks, so nothing of the previous
      // row remains in the scratch record.
      std::memset(out + field.offset + text.size(), ' ', field.length - text.size());
      continue;
    }
    if (type != SQLITE_INTEGER) return DoesNotFit(table, number, position, "is not a whole number");
    // Fetched in 64 bits so that the range check sees the whole value: 70000 in a Short field is
    // refused instead of being cut to 4464.
    const int64_t number64 = SqlValueInt64(value);
    const auto [low, high] = NumberRange(field.kind);
    if (number64 < low || number64 > high) {
      return DoesNotFit(table, number, position,
                        "is " + std::to_string(number64) + ", outside " + std::to_string(low) +
                            " to " + std::to_string(high));
    }
    StoreNumber(out + field.offset, field.kind, number64);
  }
  // Reached only when every field has fitted. The position changes together with the buffer, so
  // both speak of the same record.
  std::memcpy(table.declaration().buffer, out, record.size);
  instance.position = position;
  return Succeed();
}

DriverError Prepare(sqlite3* db, const std::string& sql, sqlite3_stmt** statement) {
  const int code = SqlPrepare(db, sql, statement);
  return code == SQLITE_OK ? DRIVER_OK : SqlFailure(db, code, DRIVER_ACCESS_DENIED);
}

DriverError PrepareStatements(const Table& table, Instance& instance) {
  sqlite3* db = DataFileConnection(instance.file);
  if (DriverError failure = Prepare(db, SelectInRecordOrderSql(table), &instance.inRecordOrder)) {
    return failure;
  }
  if (DriverError failure = Prepare(db, SelectAtPositionSql(table), &instance.atPosition)) {
    return failure;
  }
  for (const Key* key : table.declaration().keys) {
    // The empty place gives Prepare somewhere to write. The order matters: DriverSetByKey uses a
    // key's index in the declaration as its index here.
    instance.byKey.push_back(nullptr);
    if (DriverError failure = Prepare(db, SelectByKeySql(*key), &instance.byKey.back())) {
      return failure;
    }
  }
  return DRIVER_OK;
}

// Runs `sql` statements inside one write transaction; the first failure rolls
// the whole transaction back. With `unlessMade`, nothing is run when that
// table exists once the transaction has begun: another process may have made
// it since it was looked for.
DriverError InTransaction(sqlite3* db, const std::vector<std::string>& sql,
                          const Table* unlessMade = nullptr) {
  // IMMEDIATE takes the write lock at once, so no other process can make the table between the
  // check below and the statements that follow.
  int code = SqlExec(db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return SqlFailure(db, code, DRIVER_ACCESS_DENIED);
  if (unlessMade != nullptr) {
    const DriverError exists = CheckTableExists(db, *unlessMade);
    // Not found is the answer that lets the work go on. A table that exists ends the transaction
    // with nothing written and counts as success; any other failure is returned.
    if (exists != DRIVER_FILE_NOT_FOUND) {
      SqlExec(db, exists == DRIVER_OK ? "COMMIT" : "ROLLBACK");
      return exists;
    }
  }
  for (const std::string& statement : sql) {
    code = SqlExec(db, statement.c_str());
    if (code != SQLITE_OK) break;
  }
  // COMMIT can fail too, and then takes the same way out as a failed statement.
  if (code == SQLITE_OK) code = SqlExec(db, "COMMIT");
  if (code == SQLITE_OK) return DRIVER_OK;
  // Recorded before the ROLLBACK, which would replace the connection's error code and message with
  // its own.
  const DriverError failure = SqlFailure(db, code, DRIVER_ACCESS_DENIED);
  SqlExec(db, "ROLLBACK");
  return failure;
}

// The table and its keys.
std::vector<std::string> TableSql(const Table& table) {
  // The table comes first, since an index can only be made on a table that exists.
  std::vector<std::string> sql{CreateTableSql(table)};
  for (const Key* key : table.declaration().keys) sql.push_back(CreateIndexSql(*key));
  return sql;
}

}  // namespace

DriverError DriverOpen(Table& table, uint8_t mode) {
  TableInstances& instances = table.instances();
  // Held until the instance is in the list, so two threads opening a shared table cannot both find
  // it closed.
  std::lock_guard lock(instances.mutex);
  const int32_t id = InstanceId(table);
  if (Find(instances, id) != nullptr) return Fail(DRIVER_FILE_ALREADY_OPEN);
  OwnerPassword password;
  if (DriverError failure = password.Load(table.declaration().ownerPasswordSetting)) return failure;
  // Mode 0x42 gives 2 and 0x40 under the two masks: writing, denying nothing. Mode 0x02 has no
  // sharing bits and therefore denies others.
  const Access access = (mode & 0x03) == OPEN_READ ? Access::Read : Access::Write;
  const Sharing sharing = (mode & 0x70) == OPEN_DENY_NONE ? Sharing::DenyNone : Sharing::DenyOthers;
  auto instance = std::make_unique<Instance>();
  if (DriverError failure =
          DataFileAcquire(table.fileName(), password, access, sharing, &instance->file)) {
    return failure;
  }
  if (DriverError failure = CheckTable(DataFileConnection(instance->file), table)) return failure;
  if (DriverError failure = PrepareStatements(table, *instance)) return failure;
  instance->scratch.resize(table.declaration().record->size);
  StartReading(*instance, instance->inRecordOrder);
  SqlBindInt64(instance->inRecordOrder, 1, kFirstPosition);
  // The instance joins the list only when complete; a failure further up drops it with whatever it
  // had acquired.
  instances.open.emplace_back(id, std::move(instance));
  // Also outdates this thread's own remembered "not open", which would otherwise make the next
  // read fail.
  InstancesChanged();
  return Succeed();
}

DriverError DriverCreate(Table& table) {
  if ((table.declaration().attributes & TABLE_CREATABLE) == 0) {
    return Fail(DRIVER_NO_CREATE_ATTRIBUTE);
  }
  OwnerPassword password;
  if (DriverError failure = password.Load(table.declaration().ownerPasswordSetting)) return failure;
  DataFile* file = nullptr;
  bool created = false;
  if (DriverError failure = DataFileAcquireCreating(table.fileName(), password, &file, &created)) {
    return failure;
  }
  if (created) {
    // A new data file gets its first table before it takes its name.
    if (DriverError failure = InTransaction(DataFileConnection(file), TableSql(table))) {
      DataFileRemoveCreated(file);
      return failure;
    }
    bool published = false;
    // Publishing gives back the use of the made file whatever the outcome, so `file` must not be
    // released or used after it; the path below acquires it anew.
    if (DriverError failure = DataFilePublishCreated(file, table.fileName(), &published)) {
      return failure;
    }
    if (published) return Succeed();
    // Another process has put its new data file in place meanwhile: the table
    // goes into that one, as into any existing file.
    if (DriverError failure =
            DataFileAcquire(table.fileName(), password, Access::Write, Sharing::DenyNone, &file)) {
      return failure;
    }
  }
  sqlite3* db = DataFileConnection(file);
  DriverError result = CheckTableExists(db, table);
  // The first look spares an existing table a write transaction. Passing the table makes
  // InTransaction look again under the write lock.
  if (result == DRIVER_FILE_NOT_FOUND) result = InTransaction(db, TableSql(table), &table);
  DataFileRelease(file);
  return result == DRIVER_OK ? Succeed() : result;
}

DriverError DriverBuildKeys(Table& table) {
  OwnerPassword password;
  if (DriverError failure = password.Load(table.declaration().ownerPasswordSetting)) return failure;
  DataFile* file = nullptr;
  if (DriverError failure =
          DataFileAcquire(table.fileName(), password, Access::Write, Sharing::DenyNone, &file)) {
    return failure;
  }
  sqlite3* db = DataFileConnection(file);
  DriverError result = CheckTableExists(db, table);
  if (result == DRIVER_OK) {
    std::vector<std::string> sql;
    // Two keys give drop, create, drop, create in a single transaction, so a failure at the last
    // one brings back both old indexes.
    for (const Key* key : table.declaration().keys) {
      sql.push_back(DropIndexSql(*key));
      sql.push_back(CreateIndexSql(*key));
    }
    result = InTransaction(db, sql);
  }
  DataFileRelease(file);
  return result == DRIVER_OK ? Succeed() : result;
}

void DriverClose(Table& table) {
  TableInstances& instances = table.instances();
  std::lock_guard lock(instances.mutex);
  const int32_t id = InstanceId(table);
  std::erase_if(instances.open, [id](const auto& entry) { return entry.first == id; });
  // The erased instance is destroyed, and threads may still remember its address; the new
  // generation keeps them from using it.
  InstancesChanged();
}

DriverError DriverSendOption(Table& /*table*/, std::string_view option) {
  // Only the beginning is compared, with case: "Recover=" alone passes and "recover=5" does not.
  if (option.starts_with("Recover=")) return Succeed();
  return Fail(DRIVER_UNKNOWN_OPTION);
}

DriverError DriverSet(Table& table) {
  Instance* instance = Current(table);
  if (instance == nullptr) return NotOpen();
  StartReading(*instance, instance->inRecordOrder);
  SqlBindInt64(instance->inRecordOrder, 1, kFirstPosition);
  return Succeed();
}

DriverError DriverSetByKey(const Key& key) {
  Table& table = *key.table;
  Instance* instance = Current(table);
  if (instance == nullptr) return NotOpen();
  const auto& keys = table.declaration().keys;
  // Compares addresses, so `key` must be the declared object itself; an equal copy is not found.
  const size_t index =
      static_cast<size_t>(std::find(keys.begin(), keys.end(), &key) - keys.begin());
  if (index == keys.size()) {
    std::fprintf(stderr, "DriverSetByKey: key %s is not declared by table %s\n", key.label,
                 table.name());
    std::abort();
  }
  sqlite3_stmt* statement = instance->byKey[index];
  StartReading(*instance, statement);
  const auto* buffer = static_cast<const char*>(table.declaration().buffer);
  int parameter = 1;
  for (int component : key.components) {
    const FieldDescriptor& field =
        table.declaration().record->fields[static_cast<size_t>(component - 1)];
    const char* place = buffer + field.offset;
    if (field.kind == FieldKind::Text) {
      // Clipped like the texts in TakeRow, because the buffer pads with blanks and stored texts
      // have none at their end.
      SqlBindText(statement, parameter++, TextClip({place, field.length}));
    } else {
      SqlBindInt64(statement, parameter++, LoadNumber(place, field.kind));
    }
  }
  return Succeed();
}

DriverError DriverNext(Table& table) {
  Instance* instance = Current(table);
  if (instance == nullptr) return NotOpen();
  // Stepping a finished statement again would make SQLite start it over, and the records would
  // come round a second time.
  if (instance->atEnd) return Fail(DRIVER_RECORD_NOT_AVAILABLE);
  const int code = SqlStep(instance->reading);
  DriverError result;
  if (code == SQLITE_ROW) {
    result = TakeRow(table, *instance, instance->reading);
    if (result == DRIVER_OK) return result;
  } else if (code == SQLITE_DONE) {
    result = Fail(DRIVER_RECORD_NOT_AVAILABLE);
  } else {
    result = SqlFailure(DataFileConnection(instance->file), code, DRIVER_RECORD_HELD);
    // Refused before it could read: the same read may be tried again.
    if (result == DRIVER_RECORD_HELD) return result;
  }
  // The reading ends at its end and at a failure, and with it the hold that a
  // reading in progress keeps on the data file against other writers.
  instance->atEnd = true;
  SqlReset(instance->reading);
  return result;
}

std::optional<int64_t> DriverPosition(Table& table) {
  Instance* instance = Current(table);
  // Positioning and reaching the end leave this unchanged; only TakeRow sets it.
  return instance == nullptr ? std::nullopt : instance->position;
}

DriverError DriverGetAt(Table& table, int64_t position) {
  Instance* instance = Current(table);
  if (instance == nullptr) return NotOpen();
  // A statement of its own, so a lookup that fails leaves the reading in progress where it was.
  sqlite3_stmt* statement = instance->atPosition;
  SqlReset(statement);
  SqlBindInt64(statement, 1, position);
  const int code = SqlStep(statement);
  DriverError result;
  if (code == SQLITE_ROW) {
    result = TakeRow(table, *instance, statement);
  } else if (code == SQLITE_DONE) {
    result = Fail(DRIVER_RECORD_NOT_AVAILABLE);
  } else {
    result = SqlFailure(DataFileConnection(instance->file), code, DRIVER_RECORD_HELD);
  }
  // Comes after TakeRow and SqlFailure, since the row's values are valid only until the reset.
  SqlReset(statement);
  if (result == DRIVER_OK) {
    StartReading(*instance, instance->inRecordOrder);
    // After position 7 the reading goes on from 8, or from the next record that exists. The
    // largest row number has no successor and adding 1 would overflow, so the reading is marked as
    // ended instead.
    instance->atEnd = position == std::numeric_limits<int64_t>::max();
    if (!instance->atEnd) SqlBindInt64(instance->inRecordOrder, 1, position + 1);
  }
  return result;
}
