/*
 * Forwards the driver's database calls to SQLite, with two additions. Open, exec, prepare and step
 * first ask whether an armed test fault should answer in the library's place. A connection set up
 * by SqlBusyWait calls WaitWhileBusy whenever it meets a lock, which sleeps in growing steps until
 * its limit is used up and tells the observer, if one is set. Fault and observer are shared by all
 * threads, the fault's details under a mutex and the observer as an atomic.
 */
#include "driver/Sql.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "driver/SqlFaults.h"

namespace {

struct Fault {
  std::atomic<bool> armed{false};
  std::mutex mutex;
  SqlCall call{};
  int skip = 0;
  int code = 0;
};

Fault& TheFault() {
  static Fault* fault = new Fault;  // never destroyed: statements may run during exit
  return *fault;
}

// The armed fault's code when this call is the one to fail, else 0.
int Injected(SqlCall call) {
  Fault& fault = TheFault();
  // A relaxed look is enough here, as `armed` is tested again under the mutex, which also guards
  // the other fields. Calls made with no fault armed so never take the lock.
  if (!fault.armed.load(std::memory_order_relaxed)) [[likely]] {
    return 0;
  }
  std::lock_guard lock(fault.mutex);
  // Another thread may have spent or cleared the fault since the first look.
  if (!fault.armed || fault.call != call) return 0;
  // With `skip` 2 the first two matching calls count it down to 1 and 0 and go through; the third
  // finds 0, disarms the fault and gets the code.
  if (fault.skip-- > 0) return 0;
  fault.armed = false;
  return fault.code;
}

std::atomic<BusyObserver> busyObserver{nullptr};

// SQLite's busy handler: `count` is 0 at the first turn of a wait. The wait is
// measured on the clock, so that it lasts as long whatever the steps take; a
// thread runs one statement at a time, so its own start mark serves.
int WaitWhileBusy(void* limit, int count) {
  using Clock = std::chrono::steady_clock;
  thread_local Clock::time_point start;
  const Clock::time_point now = Clock::now();
  if (count == 0) start = now;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
  // The limit travels as the pointer's own value, put there by SqlBusyWait; it is never
  // dereferenced.
  const auto milliseconds = static_cast<int64_t>(reinterpret_cast<intptr_t>(limit));
  // Returning 0 makes SQLite give up and report busy. A limit of 0 therefore ends the wait at its
  // first turn.
  if (waited >= milliseconds) return 0;
  // Loaded once into a local, so that clearing the observer at the same moment cannot turn the
  // call into one through nullptr.
  if (BusyObserver observer = busyObserver.load()) observer(static_cast<int>(waited));
  // Short steps first, as most locks are held for a moment only.
  const int64_t step =
      std::min<int64_t>({int64_t{1} << std::min(count, 6), 50, milliseconds - waited});
  // Steps run 1, 2, 4, 8, 16, 32 and then 50 ms, and the last is cut to what remains: with a limit
  // of 100 and 63 waited, it is 37.
  std::this_thread::sleep_for(std::chrono::milliseconds(step));
  return 1;
}

}  // namespace

void SqlObserveBusyWaits(BusyObserver observer) {
  busyObserver.store(observer);
}

void SqlInjectFault(SqlCall call, int skip, int code) {
  Fault& fault = TheFault();
  std::lock_guard lock(fault.mutex);
  fault.call = call;
  fault.skip = skip;
  fault.code = code;
  fault.armed = true;
}

void SqlClearFault() {
  Fault& fault = TheFault();
  std::lock_guard lock(fault.mutex);
  fault.armed = false;
}

int SqlOpen(const char* path, sqlite3** db, int flags) {
  *db = nullptr;
  // An injected failure leaves the handle null, so there is nothing to close.
  if (int code = Injected(SqlCall::Open)) return code;
  return sqlite3_open_v2(path, db, flags, nullptr);
}

int SqlClose(sqlite3* db) {
  return sqlite3_close(db);
}

int SqlReadOnly(sqlite3* db) {
  return sqlite3_db_readonly(db, "main");
}

int SqlBusyWait(sqlite3* db, int milliseconds) {
  return sqlite3_busy_handler(db, WaitWhileBusy, reinterpret_cast<void*>(intptr_t{milliseconds}));
}

int SqlKey(sqlite3* db, std::string_view password) {
  return sqlite3_key(db, password.data(), static_cast<int>(password.size()));
}

int SqlExec(sqlite3* db, const char* sql) {
  if (int code = Injected(SqlCall::Exec)) return code;
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int SqlQuietLog(sqlite3* db) {
  // Goes straight to the library, so a fault armed for Exec neither hits this call nor counts it.
  return sqlite3_exec(db, "PRAGMA cipher_log = '/dev/null'", nullptr, nullptr, nullptr);
}

int SqlPrepare(sqlite3* db, std::string_view sql, sqlite3_stmt** statement) {
  *statement = nullptr;
  if (int code = Injected(SqlCall::Prepare)) return code;
  // The persistent flag tells SQLite that the statement will be kept and used many times.
  return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                            statement, nullptr);
}

int SqlFinalize(sqlite3_stmt* statement) {
  return sqlite3_finalize(statement);
}

int SqlReset(sqlite3_stmt* statement) {
  return sqlite3_reset(statement);
}

int SqlStep(sqlite3_stmt* statement) {
  if (int code = Injected(SqlCall::Step)) return code;
  return sqlite3_step(statement);
}

int SqlBindInt64(sqlite3_stmt* statement, int index, int64_t value) {
  return sqlite3_bind_int64(statement, index, value);
}

int SqlBindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before the statement
  // is stepped.
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

int64_t SqlColumnInt64(sqlite3_stmt* statement, int column) {
  return sqlite3_column_int64(statement, column);
}

std::string_view SqlColumnText(sqlite3_stmt* statement, int column) {
  // The text is fetched before its length, because fetching may convert the value and change the
  // byte count. An SQL NULL comes out as an empty view.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return {text == nullptr ? "" : text,
          static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

sqlite3_value* SqlColumnValue(sqlite3_stmt* statement, int column) {
  return sqlite3_column_value(statement, column);
}

int SqlValueType(sqlite3_value* value) {
  return sqlite3_value_type(value);
}

std::string_view SqlValueText(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return {text == nullptr ? "" : text, static_cast<size_t>(sqlite3_value_bytes(value))};
}

int64_t SqlValueInt64(sqlite3_value* value) {
  return sqlite3_value_int64(value);
}

std::string SqlMessage(sqlite3* db, int code) {
  // An injected code never reached the library, so the connection's message may be about some
  // other call; the codes are compared to avoid showing it.
  if (db != nullptr && sqlite3_errcode(db) == code) return sqlite3_errmsg(db);
  return sqlite3_errstr(code);
}
