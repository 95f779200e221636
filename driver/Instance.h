// Open instances of a table (the driver's own).
//
// An instance holds one use of its data file, its prepared statements and its
// reading state: the statement that the next read steps and the position of
// the record read last. Per-thread tables keep one instance per thread, under
// the thread's number; other tables one, under 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "driver/DataFile.h"
#include "driver/Sql.h"

struct Instance {
  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  ~Instance();

  DataFile* file = nullptr;
  sqlite3_stmt* inRecordOrder = nullptr;
  sqlite3_stmt* atPosition = nullptr;
  std::vector<sqlite3_stmt*> byKey;    // one per key, in the declaration's order
  sqlite3_stmt* reading = nullptr;     // what the next read steps
  bool atEnd = false;                  // `reading` has run to its end
  std::optional<int64_t> position;     // of the record read last
  std::vector<unsigned char> scratch;  // a record, filled before it is copied out
};

struct TableInstances {
  TableInstances() = default;
  TableInstances(const TableInstances&) = delete;
  TableInstances& operator=(const TableInstances&) = delete;
  ~TableInstances();

  std::mutex mutex;
  std::vector<std::pair<int32_t, std::unique_ptr<Instance>>> open;
};

// Counts every change to any table's instances in the process (an open, a
// close, a table gone), so that a thread may keep the instance it found last
// for as long as the count stands still.
void InstancesChanged();
uint64_t InstancesGeneration();
