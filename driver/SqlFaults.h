// Fault injection for tests: makes one wrapped SQLCipher call fail, and lets
// a test see the waits for another process's lock.
//
// After `skip` calls of the chosen kind have gone through, the next one returns
// `code` without doing its work; then the fault is spent. One fault is armed at
// a time, for every thread. The codes are SQLite's result codes.
#pragma once

enum class SqlCall { Open, Exec, Prepare, Step };

inline constexpr int SQL_FAULT_BUSY = 5;
inline constexpr int SQL_FAULT_IOERR = 10;
inline constexpr int SQL_FAULT_CORRUPT = 11;
inline constexpr int SQL_FAULT_FULL = 13;

void SqlInjectFault(SqlCall call, int skip, int code);
void SqlClearFault();

// Calls `observer` at each turn of a wait for another process's lock on a data
// file, on the waiting thread, with the milliseconds waited so far; nullptr
// stops it. The observer must not use the driver.
using BusyObserver = void (*)(int waitedMilliseconds);
void SqlObserveBusyWaits(BusyObserver observer);
